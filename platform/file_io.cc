#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>

namespace quorvex {

namespace {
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
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

Status ReadUpTo(const std::string& path, size_t max_bytes, std::string* out) {
  out->clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return IoError("cannot open", path, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) return Status::Error("cannot read " + path + ": it is a folder");
  if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) {
    out->reserve(std::min<size_t>(static_cast<size_t>(st.st_size), max_bytes));
  }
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

Status WriteFileAtomically(const std::string& path, std::string_view data) {
  std::string folder = ".";
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
  std::string temp = path + ".XXXXXX";
  std::string pattern = temp;
  Fd fd(::mkstemp(pattern.data()));
  if (fd.get() < 0) return IoError("cannot create a temporary file beside", path, errno);
  temp = pattern;
  // Keep the permissions of the file being replaced, else the usual 0666 less the umask.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    ::fchmod(fd.get(), st.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd.get(), 0666 & ~mask);
  }
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd.get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::unlink(temp.c_str());
      return IoError("cannot write", path, err);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return IoError("cannot write", path, err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return IoError("cannot replace", path, err);
  }
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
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
