#include "lexicon/huge_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"

namespace quorvex::lexicon {

void AdviseHugePages(void* p, size_t bytes) {
  constexpr uintptr_t kHuge = uintptr_t{1} << 21;
  const uintptr_t b = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (e > b) ::madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
}

std::vector<std::pair<uintptr_t, uintptr_t>> ReadOnlyMappingsOf(const std::string& path) {
  std::vector<std::pair<uintptr_t, uintptr_t>> out;
  char real[4096];
  if (!::realpath(path.c_str(), real)) return out;
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return out;
  char line[8192];
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long b, e;
    char perms[8];
    int name_at = 0;
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &b, &e, perms, &name_at) < 3 || name_at == 0) continue;
    std::string name(line + name_at);
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
    if (name == real && perms[0] == 'r' && perms[1] == '-') out.emplace_back(b, e);
  }
  std::fclose(maps);
  return out;
}

bool MoveMappingToHugePages(uintptr_t best_b, uintptr_t best_e) {
  const size_t len = best_e > best_b ? best_e - best_b : 0;
  if (len < (size_t{1} << 21)) return false;
  // The bytes are copied into fresh memory placed like the mapping within 2 MB blocks, which
  // then takes the mapping's place in one step (mremap replaces what was there).
  constexpr size_t kHuge = size_t{1} << 21;
  const size_t span = len + kHuge;
  void* fresh = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (fresh == MAP_FAILED) return false;
  const uintptr_t f = reinterpret_cast<uintptr_t>(fresh);
  const uintptr_t start = f + ((best_b - f) & (kHuge - 1));
  AdviseHugePages(reinterpret_cast<void*>(start), len);
  std::memcpy(reinterpret_cast<void*>(start), reinterpret_cast<const void*>(best_b), len);
  ::mprotect(reinterpret_cast<void*>(start), len, PROT_READ);
  void* at = ::mremap(reinterpret_cast<void*>(start), len, len, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void*>(best_b));
  if (at == MAP_FAILED) {
    // Not moved: the library's mapping is still there and whole.
    ::munmap(fresh, span);
    return false;
  }
  // What is left of the fresh memory before and after the moved part.
  if (start > f) ::munmap(fresh, start - f);
  if (f + span > start + len) ::munmap(reinterpret_cast<void*>(start + len), f + span - (start + len));
  return true;
}

Status ReadFileHuge(const std::string& path, std::string* out) {
  out->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st;
  const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bool ok = regular;
  if (regular) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const size_t size = static_cast<size_t>(st.st_size);
    out->reserve(size);
    AdviseHugePages(out->data(), size);
    out->resize(size);
    size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(fd, out->data() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) { ok = false; break; }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    out->resize(got);
    // A file that grew since it was measured is read to its end.
    char more[1 << 16];
    for (ssize_t n; got == size && ok && (n = ::read(fd, more, sizeof more)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) { ok = false; break; }
      out->append(more, static_cast<size_t>(n));
    }
  }
  if (fd >= 0) ::close(fd);
  // Every failure is told the way the plain reader tells it.
  if (!ok) return ReadFileToString(path, out);
  return Status::Ok();
}

}  // namespace quorvex::lexicon
