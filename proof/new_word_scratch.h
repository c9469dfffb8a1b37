// The scratch file of a new-word run: the collected words as 32-byte records (the word,
// zero-terminated, the rest zero), in the order met, no header. Each run writes a new file
// of its own in the user's temporary folder; the new-word dialog reads it and deletes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex {

class NewWordScratch {
 public:
  static constexpr size_t kRecordBytes = 32;

  NewWordScratch() = default;
  ~NewWordScratch() { Close(); }
  NewWordScratch(const NewWordScratch&) = delete;
  NewWordScratch& operator=(const NewWordScratch&) = delete;

  // Starts a new, empty file with a name of its own in the temporary folder ($TMPDIR, else
  // /tmp). The file of an earlier Create stays for whoever reads it.
  Status Create();
  // Appends one record: the word cut to 31 bytes on a character boundary.
  Status Append(std::string_view word);
  // Closes the file (the records written stay).
  void Close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // The words of a scratch file, in order: one per whole 32-byte record, each up to its
  // terminator (an unterminated record gives 31 bytes). Empty when the file is missing.
  static std::vector<std::string> ReadWords(const std::string& path);
  static void Remove(const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace quorvex
