/*
 * Picks the collected words that occur often enough to be offered, and adds chosen words to the
 * user lexicon file. Selection and lookup both compare case-folded keys, while the words
 * themselves keep their spelling.
 */
#include "proof/new_words.h"

#include <unordered_map>

#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {

std::vector<std::string> SelectNewWordCandidates(const std::vector<std::string>& collected, int threshold) {
  const int t = threshold <= 0 ? 1 : threshold;
  std::unordered_map<std::string, int> counts;
  // Counting needs a pass of its own, since a word's first occurrence can be listed only when its
  // total is known. With threshold 2, "Abc", "x", "abc" gives just "Abc", the spelling met first.
  for (const std::string& w : collected) ++counts[gbk::FoldCase(w)];
  std::vector<std::string> out;
  std::unordered_map<std::string, bool> listed;
  for (const std::string& w : collected) {
    const std::string key = gbk::FoldCase(w);
    if (counts[key] < t || listed[key]) continue;
    listed[key] = true;
    out.push_back(w);
  }
  return out;
}

bool ListHoldsWord(const std::vector<std::string>& list, const std::string& word) {
  const std::string key = gbk::FoldCase(word);
  for (const std::string& w : list) {
    if (gbk::FoldCase(w) == key) return true;
  }
  return false;
}

UserLibAppend AppendToUserLib(const std::string& path, const std::vector<std::string>& words, Status* status) {
  *status = Status::Ok();
  if (!FileExists(path)) return UserLibAppend::Missing;
  std::string content;
  Status read = ReadFileToString(path, &content);
  if (!read.ok()) {
    *status = read;
    return UserLibAppend::Failed;
  }
  // A last line without its end would run into the first new word.
  if (!content.empty() && content.back() != '\n') content += "\r\n";
  for (const std::string& w : words) {
    content += w;
    content += "\r\n";
  }
  // Old and new content go out in one write, so a failure leaves no half-added list.
  Status written = WriteFileAtomically(path, content);
  if (!written.ok()) {
    *status = written;
    return UserLibAppend::Failed;
  }
  return UserLibAppend::Appended;
}

}  // namespace quorvex
