// Finding in the source text: the substring search on GBK text with its match-case and
// whole-word rules (FindForward, FindInText), the find that selects the next occurrence and
// scrolls it into view (FindText), and the cuts of the sentence around a find-all hit
// (CutContextBefore, CutContextAfter).
//
// Every scan steps by the length of the character at the scan position (a byte of 0x80 or more
// with a byte behind it starts a pair), so "中" is found in "a中" and no hit straddles two
// characters. Offsets are absolute byte offsets of the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/text_block.h"

namespace quorvex {

class SourceEditor;

// ASCII letters A to Z and a to z.
bool IsAsciiLetter(unsigned char byte);
// Ａ to Ｚ and ａ to ｚ: first byte 0xA3, second 0xC1 to 0xDA or 0xE1 to 0xFA.
bool IsFullWidthLetter(unsigned char first, unsigned char second);

// Forward substring search from byte `from` of `hay` (a character boundary). Without
// `match_case` only the ASCII letters compare without case. npos when there is none; an empty
// needle is found at `from`.
size_t FindForward(std::string_view hay, std::string_view needle, size_t from, bool match_case);

// What a find gives: a hit at `at`, the end of the text without one, or nothing for an empty
// pattern.
struct FindResult {
  enum class Kind { kHit, kEnd, kEmptyPattern };
  Kind kind = Kind::kEnd;
  TextOffset at = -1;
  bool hit() const { return kind == Kind::kHit; }
};

// The first occurrence of `pattern` at or after `start` (a character boundary) in `text`, the
// whole text with its paragraphs (a CR, a LF or CR LF ends one; an occurrence never runs across
// one). With `whole_word` an occurrence counts only when neither the character before it in
// its paragraph nor the character behind it is a letter (IsAsciiLetter, IsFullWidthLetter); a
// rejected occurrence lets the search go on behind its first character. A NUL ends the text.
FindResult FindInText(std::string_view text, TextOffset start, std::string_view pattern, bool match_case,
                      bool whole_word);

// FindText: searches from `start`, or without one from the caret, or with a selection from its
// extent, to the end of the text. A hit is selected (the caret at its end) and its line
// scrolled 3 lines below the top (at least line 0).
FindResult FindText(SourceEditor& editor, std::optional<TextOffset> start, std::string_view pattern, bool match_case,
                    bool whole_word);

// The sentence of a find-all hit is cut at the characters of the sentence-punctuation table.
inline constexpr size_t kContextBeforeWindow = 432;
inline constexpr size_t kContextAfterWindow = 512;
inline constexpr size_t kSentenceBytes = 511;

// CutContextBefore: of the text from the hit's paragraph start up to the hit, the bytes behind
// its last sentence-punctuation character, or without one the bytes from
// max(0, length + word length - 432) on, moved on to a character boundary. `*char_index` is
// the number of characters kept.
std::string CutContextBefore(std::string_view before, std::string_view word, int32_t* char_index);
// CutContextAfter: of the text from the hit to its paragraph's end, the bytes up to and with
// the first sentence-punctuation character behind the word; without one, when it is longer than
// 512 - 2 × char_index bytes, its first that many bytes (none when that is 0 or less), cut on a
// character boundary.
std::string CutContextAfter(std::string_view from_hit, std::string_view word, int32_t char_index);

}  // namespace quorvex
