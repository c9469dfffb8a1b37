// The new-word dialog's core: which collected words it offers, and how the words the user
// keeps are added to the user lexicon apr\user.lib.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace quorvex {

inline constexpr const char kUserLibFile[] = "apr\\user.lib";

// The words met at least `threshold` times (a threshold of 0 or less counts as 1), counting
// words equal without regard to case (one-byte characters only) as one, each offered once,
// in the order first met.
std::vector<std::string> SelectNewWordCandidates(const std::vector<std::string>& collected, int threshold);

// True when `word` is in `list` without regard to case (one-byte characters only).
bool ListHoldsWord(const std::vector<std::string>& list, const std::string& word);

enum class UserLibAppend {
  Appended,     // the file now holds its old content and the words, each ended by CR LF
  Missing,      // the file does not exist: nothing is written, and it is not created
  Failed,       // it could not be read or written: it is left as it was (see the status)
};

// Adds `words` (GBK) to the user lexicon at `path`: the old content, a CR LF when it did not
// end a line, then each word and CR LF, written as a complete new file renamed over the old
// one, so what the file held is never lost.
UserLibAppend AppendToUserLib(const std::string& path, const std::vector<std::string>& words, Status* status);

}  // namespace quorvex
