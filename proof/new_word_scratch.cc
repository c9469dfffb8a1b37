/*
 * Collects words in a temporary file of fixed 32-byte records and switches to memory once the file
 * fails. Create must come before Append; it starts a new collection and clears the earlier
 * failure. From the first failure on, each word goes to kept_, so the file's records followed by
 * the kept words give the order met. Close gives up only the descriptor, and the file stays until
 * Remove.
 */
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

std::vector<std::string> CollectedNewWords::Words() const {
  std::vector<std::string> words = NewWordScratch::ReadWords(file);
  words.insert(words.end(), kept.begin(), kept.end());
  return words;
}

Status NewWordScratch::Create() {
  Close();
  path_.clear();
  written_ = 0;
  kept_.clear();
  failure_ = Status::Ok();
  std::string pattern = TempFolder() + "/quorvex-prewords-XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    failure_ = Status::Error("cannot create the new-word scratch file " + pattern + ": " + std::strerror(errno));
    return failure_;
  }
  fd_ = fd;
  // mkostemp has replaced the X's in pattern with the real name. path_ is set only on success, so
  // an empty path means that no file was made.
  path_ = pattern;
  return Status::Ok();
}

Status NewWordScratch::Append(std::string_view word) {
  std::string fitted = FitField(word, kRecordBytes);
  // The file is not tried again even if room returns: a later word written there would be read
  // before the words already kept.
  if (!failure_.ok()) {
    kept_.push_back(std::move(fitted));
    return failure_;
  }
  if (fd_ < 0) return Status::Error("the new-word scratch file is not open");
  char record[kRecordBytes] = {};
  // The cut leaves at most 31 bytes and the buffer starts zeroed, so a terminator always follows
  // the word.
  std::memcpy(record, fitted.data(), fitted.size());
  size_t done = 0;
  while (done < kRecordBytes) {
    // A write may take fewer bytes than asked; the loop goes on from where it stopped.
    ssize_t n = ::write(fd_, record + done, kRecordBytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      const int err = n < 0 ? errno : ENOSPC;
      // A part of a record would misalign whatever follows; the file keeps whole records.
      if (done > 0 && ::ftruncate(fd_, written_) == 0) ::lseek(fd_, written_, SEEK_SET);
      failure_ = Status::Error("cannot write the new-word scratch file " + path_ + ": " + std::strerror(err));
      kept_.push_back(std::move(fitted));
      return failure_;
    }
    done += static_cast<size_t>(n);
  }
  // Advanced only after a whole record, so it is the length to cut back to: 64 after two records.
  written_ += static_cast<off_t>(kRecordBytes);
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
  // A partial record at the end is ignored: 70 bytes give the records at 0 and 32.
  for (size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
    words.push_back(FitField(GetFixedString(bytes.data() + at, kRecordBytes), kRecordBytes));
  }
  return words;
}

void NewWordScratch::Remove(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace quorvex
