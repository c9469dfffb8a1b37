#include "proof/new_word_scratch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/coding.h"
#include "platform/file_io.h"
#include "proof/mark_record.h"

namespace quorvex {

namespace {
std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  if (dir && *dir && IsDirectory(dir)) return dir;
  return "/tmp";
}
}  // namespace

Status NewWordScratch::Create() {
  Close();
  std::string pattern = TempFolder() + "/quorvex-prewords-XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    path_.clear();
    return Status::Error("cannot create the new-word scratch file " + pattern + ": " + std::strerror(errno));
  }
  fd_ = fd;
  path_ = pattern;
  return Status::Ok();
}

Status NewWordScratch::Append(std::string_view word) {
  if (fd_ < 0) return Status::Error("the new-word scratch file is not open");
  char record[kRecordBytes] = {};
  std::string fitted = FitField(word, kRecordBytes);
  std::memcpy(record, fitted.data(), fitted.size());
  size_t done = 0;
  while (done < kRecordBytes) {
    ssize_t n = ::write(fd_, record + done, kRecordBytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Status::Error("cannot write " + path_ + ": " + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
  return Status::Ok();
}

void NewWordScratch::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<std::string> NewWordScratch::ReadWords(const std::string& path) {
  std::vector<std::string> words;
  std::string bytes;
  if (path.empty() || !ReadFileToString(path, &bytes).ok()) return words;
  for (size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
    words.push_back(FitField(GetFixedString(bytes.data() + at, kRecordBytes), kRecordBytes));
  }
  return words;
}

void NewWordScratch::Remove(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace quorvex
