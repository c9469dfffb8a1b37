// The add-word dialog's logic: the words it offers for the text at the page caret, and the file
// a word goes to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// The candidates for `text` (GBK, the text at the page caret), by its first byte:
//  - below 0xB0: the run of ASCII letters at its start, possibly empty, as the one candidate;
//  - 0xB0 or above: its prefixes of 2 up to 7 characters, as long as each further character
//    also starts with a byte of 0xB0 or above (a byte of 0x80 or more starts a two-byte
//    character, any other byte is one character). A lead byte without a byte after it ends the
//    text. The one-character prefix is never offered.
// Empty for an empty text.
std::vector<std::string> AddWordCandidates(std::string_view text);

// The file a word of `mode` goes to: "apr\user.cuo" when mode is not 0 (a wrong word), else
// "apr\user.lib" (a new word); relative to the program folder.
const char* AddWordFile(int mode);

// The longest word the dialog takes, in GBK bytes.
inline constexpr size_t kMaxAddWordBytes = 63;

}  // namespace quorvex
