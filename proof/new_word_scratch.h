// The scratch file of a new-word run: the collected words as 32-byte records (the word,
// zero-terminated, the rest zero), in the order met, no header. Each run writes a new file
// of its own in the user's temporary folder; the new-word dialog reads it and deletes it.
// When the folder has no room (or no file can be made there), the words that do not fit are
// kept in memory after those in the file, so that none is lost, and the failure is kept for
// the dialog to report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex {

// What a new-word run collected.
struct CollectedNewWords {
  std::string file;               // the scratch file ("" when none was made)
  std::vector<std::string> kept;  // the words that the file could not take, in order
  Status failure;                 // why the file stopped taking words; ok when it took them all

  // Every word collected, in the order met: the file's records, then the kept words.
  std::vector<std::string> Words() const;
};

class NewWordScratch {
 public:
  static constexpr size_t kRecordBytes = 32;

  NewWordScratch() = default;
  ~NewWordScratch() { Close(); }
  NewWordScratch(const NewWordScratch&) = delete;
  NewWordScratch& operator=(const NewWordScratch&) = delete;

  // Starts a new, empty file with a name of its own in the temporary folder ($TMPDIR, else
  // /tmp), and a new collection. The file of an earlier Create stays for whoever reads it.
  // On failure the words that follow are kept in memory.
  Status Create();
  // Appends one record: the word cut to 31 bytes on a character boundary. Once a write failed
  // (the file is cut back to its whole records) this and every later word is kept in memory
  // instead, and the first failure is returned.
  Status Append(std::string_view word);
  // Closes the file (the records written stay).
  void Close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  CollectedNewWords Collected() const { return {path_, kept_, failure_}; }

  // The words of a scratch file, in order: one per whole 32-byte record, each up to its
  // terminator (an unterminated record gives 31 bytes). Empty when the file is missing.
  static std::vector<std::string> ReadWords(const std::string& path);
  static void Remove(const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
  off_t written_ = 0;  // bytes of whole records in the file
  std::vector<std::string> kept_;
  Status failure_;
};

}  // namespace quorvex
