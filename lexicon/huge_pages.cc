#include "lexicon/huge_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_io.h"

namespace quorvex::lexicon {

void AdviseHugePages(void* p, size_t bytes) {
  constexpr uintptr_t kHuge = uintptr_t{1} << 21;
  const uintptr_t b = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (e > b) ::madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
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
