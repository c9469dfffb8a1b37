/*
 * Cuts an editor setting into words at blanks, tabs and newlines; quotes and backslashes stay
 * ordinary characters.
 */
#include "platform/launcher.h"

namespace quorvex {

std::vector<std::string> SplitEditorCommand(std::string_view setting) {
  std::vector<std::string> words;
  std::string word;
  for (char c : setting) {
    if (c == ' ' || c == '\t' || c == '\n') {
      // Leading or repeated separators add no empty word.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // A last word with no separator after it.
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace quorvex
