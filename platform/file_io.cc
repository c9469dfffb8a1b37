#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace quorvex {

namespace {

constexpr size_t kWriteBuffer = 1 << 16;
constexpr int kMaxLinks = 40;  // as the kernel's own limit on following links

Status IoError(const char* what, const std::string& path, int err) {
  return Status::Error(std::string(what) + " " + path + ": " + std::strerror(err));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `path` with its symbolic links followed, up to the first name that is no link (which need not
// exist: a dangling link names the file to make).
Status FollowLinks(const std::string& path, const char* what, std::string* out) {
  std::string p = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) break;
      return IoError(what, path, errno);
    }
    if (!S_ISLNK(st.st_mode)) break;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return IoError(what, path, errno);
    if (static_cast<size_t>(n) >= link.size()) return IoError(what, path, ENAMETOOLONG);
    link.resize(static_cast<size_t>(n));
    if (link.empty()) return IoError(what, path, ENOENT);
    p = link[0] == '/' ? link : FolderOfPath(p) + "/" + link;
    if (hops == kMaxLinks) return IoError(what, path, ELOOP);
  }
  *out = p;
  return Status::Ok();
}

// Refuses a target that exists and may not be replaced: no regular file, or read-only (the
// permissions say so for this user, or the file has no write permission bit at all, which is
// the owner's protection even against root). *existing tells whether there is a file.
Status CheckReplaceable(const std::string& target, const char* what, const std::string& path, struct stat* st,
                        bool* existing) {
  *existing = false;
  if (::stat(target.c_str(), st) != 0) {
    if (errno == ENOENT) return Status::Ok();
    return IoError(what, path, errno);
  }
  *existing = true;
  if (S_ISDIR(st->st_mode)) return Status::Error(std::string(what) + " " + path + ": it is a folder");
  if (!S_ISREG(st->st_mode)) return Status::Error(std::string(what) + " " + path + ": it is not a regular file");
  if (::access(target.c_str(), W_OK) != 0) return IoError(what, path, errno);
  if ((st->st_mode & 0222) == 0) return Status::Error(std::string(what) + " " + path + ": it is read-only");
  return Status::Ok();
}

// The hidden temporary name of saves of the file called `name`: short whatever the name's
// length, the same for every save of that name, so a save finds what earlier ones left.
std::string TempPrefix(const std::string& name) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, ".quorvex-%016llx-", static_cast<unsigned long long>(h));
  return buf;
}

constexpr size_t kTempSuffix = 6;  // the XXXXXX of mkostemp

// Removes the temporary files of `prefix` in `folder` that no save holds: a save keeps an
// exclusive lock on its temporary file until it is renamed, so a file that can be locked was
// left by a save that was killed.
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const size_t len = std::strlen(e->d_name);
    if (len != prefix.size() + kTempSuffix || std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    const std::string path = folder + "/" + e->d_name;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) continue;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat named;
    // Only the very file that was locked (not one that took its name since).
    if (::lstat(path.c_str(), &named) == 0 && named.st_ino == st.st_ino && named.st_dev == st.st_dev) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(d);
}

Status ReadUpTo(const std::string& path, size_t max_bytes, std::string* out) {
  out->clear();
  // Non-blocking, so that opening a FIFO does not wait for a writer; only regular files go on.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return IoError("cannot open", path, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return IoError("cannot read", path, errno);
  if (S_ISDIR(st.st_mode)) return Status::Error("cannot read " + path + ": it is a folder");
  if (!S_ISREG(st.st_mode)) return Status::Error("cannot read " + path + ": it is not a regular file");
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  if (st.st_size > 0) out->reserve(std::min<size_t>(static_cast<size_t>(st.st_size), max_bytes));
  char buf[1 << 16];
  while (out->size() < max_bytes) {
    size_t want = std::min(sizeof buf, max_bytes - out->size());
    ssize_t n = ::read(fd.get(), buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError("cannot read", path, errno);
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  return Status::Ok();
}

}  // namespace

Status ReadFileToString(const std::string& path, std::string* out) {
  return ReadUpTo(path, static_cast<size_t>(-1), out);
}

Status ReadFilePrefix(const std::string& path, size_t max_bytes, std::string* out) {
  return ReadUpTo(path, max_bytes, out);
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

Status AtomicFileWriter::Fail(Status status) {
  Abandon();
  failure_ = status;
  return status;
}

void AtomicFileWriter::Abandon() {
  if (fd_ >= 0) {
    ::unlink(temp_.c_str());
    ::close(fd_);
  }
  fd_ = -1;
  buffer_.clear();
}

Status AtomicFileWriter::Open(const std::string& path) {
  Abandon();
  path_ = path;
  failure_ = Status::Ok();
  target_.clear();
  if (Status s = FollowLinks(path, "cannot write", &target_); !s.ok()) return failure_ = s;
  struct stat old;
  bool existing = false;
  if (Status s = CheckReplaceable(target_, "cannot write", path, &old, &existing); !s.ok()) return failure_ = s;

  const std::string folder = FolderOfPath(target_);
  const std::string prefix = TempPrefix(NameOfPath(target_));
  RemoveLeftovers(folder, prefix);
  std::string pattern = folder + "/" + prefix + std::string(kTempSuffix, 'X');
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return failure_ = IoError("cannot create a temporary file beside", path, errno);
  fd_ = fd;
  temp_ = pattern;
  // Held until the rename, so that another save of this file does not take it for a leftover.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  if (existing) {
    // The owner and group where this process may keep them (root saving someone's file).
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)::fchown(fd_, old.st_uid, old.st_gid);
    ::fchmod(fd_, old.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  buffer_.reserve(kWriteBuffer);
  return Status::Ok();
}

Status AtomicFileWriter::WriteOut(const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(IoError("cannot write", path_, errno));
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return Status::Ok();
}

Status AtomicFileWriter::Flush() {
  Status s = WriteOut(buffer_.data(), buffer_.size());
  buffer_.clear();
  return s;
}

Status AtomicFileWriter::Write(std::string_view bytes) {
  if (!failure_.ok()) return failure_;
  if (fd_ < 0) return Status::Error("cannot write " + path_ + ": it was not opened for writing");
  if (buffer_.size() + bytes.size() > kWriteBuffer) {
    if (Status s = Flush(); !s.ok()) return s;
  }
  if (bytes.size() >= kWriteBuffer) return WriteOut(bytes.data(), bytes.size());
  buffer_.append(bytes.data(), bytes.size());
  return Status::Ok();
}

Status AtomicFileWriter::Commit() {
  if (!failure_.ok()) return failure_;
  if (fd_ < 0) return Status::Error("cannot write " + path_ + ": it was not opened for writing");
  if (Status s = Flush(); !s.ok()) return s;
  if (::fsync(fd_) != 0) return Fail(IoError("cannot write", path_, errno));
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(IoError("cannot replace", path_, errno));
  const int fd = fd_;
  fd_ = -1;
  ::close(fd);
  Fd dir(::open(FolderOfPath(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return Status::Ok();
}

Status WriteFileAtomically(const std::string& path, std::string_view data) {
  AtomicFileWriter writer;
  if (Status s = writer.Open(path); !s.ok()) return s;
  if (Status s = writer.Write(data); !s.ok()) return s;
  return writer.Commit();
}

Status RemoveFile(const std::string& path) {
  std::string target;
  if (Status s = FollowLinks(path, "cannot delete", &target); !s.ok()) return s;
  struct stat st;
  bool existing = false;
  if (Status s = CheckReplaceable(target, "cannot delete", path, &st, &existing); !s.ok()) return s;
  if (!existing) return Status::Ok();
  if (::unlink(target.c_str()) != 0 && errno != ENOENT) return IoError("cannot delete", path, errno);
  return Status::Ok();
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace quorvex
