// One segment of running text read out of the page stream: what every check receives.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace quorvex {

// A box on the page in page units (1/742 inch), relative to the page origin of the file's
// kind, y downwards. The readers give right = left + width and bottom = top + height.
struct PageRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool empty() const { return right <= left || bottom <= top; }
  friend constexpr bool operator==(const PageRect&, const PageRect&) = default;
};

// A sentence-sized piece of running text in which every byte keeps the box of its character
// on the page and the byte offset of its character cell in the page memory, so that a finding
// in the text can be marked on the page. Fixed arrays, so that segments copy by value into
// queues and marks.
//
// Text is GBK: two bytes for a wide character (lead, trail), one for an ASCII character. At
// most kMaxLength (511) bytes are used of the 512-byte field; the bytes past `length` are 0.
// Per text byte i < length:
//  - rects[i]: the character's box; both bytes of a wide character hold the same box; a space
//    the reader inserted between characters holds the box of the character after it; a space
//    that marks a line pattern or a gap in a numbered run has an empty box;
//  - offsets[i]: byte offset of the character's cell in the page memory; an inserted space has
//    the offset of the character after it; line-pattern and numbered-run spaces have -1.
// Entries at and past `length` are empty boxes and -1.
struct TextSegment {
  static constexpr int kFieldSize = 512;
  static constexpr int kMaxLength = 511;

  uint16_t length = 0;                // bytes of text
  char text[kFieldSize] = {};
  PageRect rects[kFieldSize] = {};
  int32_t offsets[kFieldSize];
  int32_t first = 0;    // byte offset of the first character cell taken into the segment (0: none)
  int32_t end = 0;      // byte offset at which reading stopped
  int32_t next = 0;     // byte offset at which the next segment is to start
  int32_t font = 0;     // font number in force at the end
  int32_t width = 0;    // character width and height in force at the end, page units
  int32_t height = 0;
  // End-of-block flag: 1 when the segment closes a sentence (。！？.!?) or a block and the
  // reader was told that the run checks leader order (CPageTextReader::SetEndFlagAllowed).
  int32_t endFlag = 0;

  TextSegment() { std::fill(offsets, offsets + kFieldSize, -1); }
  std::string_view view() const { return std::string_view(text, length); }
};

}  // namespace quorvex
