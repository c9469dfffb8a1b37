// GBK text: character walk, boundaries, case folding and conversion to and from UTF-8.
// All text in the core is GBK bytes; these helpers never alter the bytes they walk.
//
// Two readings of a byte sequence are used:
//  - strict: a lead byte 0x81-0xFE followed by a trail byte 0x40-0x7E or 0x80-0xFE is one
//    two-byte character; any other byte is a one-byte character;
//  - loose ("a byte of 0x80 or more starts a two-byte character"): the rule of the lexicon
//    engine and of several checks, used only where a caller asks for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex::gbk {

inline bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// Length (1 or 2) of the character starting at `pos` under the strict reading; 0 at or past the end.
size_t CharLength(std::string_view text, size_t pos);
// Length under the loose reading: 2 when the byte is 0x80 or more and a next byte exists.
size_t CharLengthLoose(std::string_view text, size_t pos);

// Start of the character after the one at `pos` (strict); text.size() at the end.
inline size_t NextChar(std::string_view text, size_t pos) { return pos + CharLength(text, pos); }
// True when `pos` is a character boundary (strict walk from the start); text.size() is one.
bool IsBoundary(std::string_view text, size_t pos);
// Start of the character that contains byte `pos` (strict walk from the start).
size_t CharStartAt(std::string_view text, size_t pos);
// Start of the character before `pos`, which must be a boundary; 0 at the start.
size_t PrevChar(std::string_view text, size_t pos);
// Number of characters (strict).
size_t CountChars(std::string_view text);
// Byte offset of the character with index `index` (0-based, strict); text.size() past the end.
size_t OffsetOfChar(std::string_view text, size_t index);

// The longest prefix of `text` of at most `max_bytes` bytes that ends on a character boundary.
std::string_view CutToBoundary(std::string_view text, size_t max_bytes);

// Folds A-Z to a-z in one-byte characters only; bytes of two-byte characters are kept.
std::string FoldCase(std::string_view text);
// Folds a-z to A-Z in one-byte characters only.
std::string UpperCase(std::string_view text);

// GBK to UTF-8 for display: every character that has no UTF-8 form (a byte that starts no
// valid pair, an unassigned code) becomes U+FFFD; the input is never changed.
std::string ToUtf8(std::string_view gbk);
// UTF-8 to GBK for text a user typed or pasted: fails, naming the first character that has
// no GBK form, and leaves *out empty.
Status FromUtf8(std::string_view utf8, std::string* out);

}  // namespace quorvex::gbk
