// One segment of running text read out of the page stream, and the request that reads it:
// what every check receives, from the page-stream text reader or from a scripted source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_rect.h"

namespace quorvex {

// Segment modes of a request.
enum SegmentMode : int {
  kSegmentText = 0,             // running text: checks of every kind
  kSegmentContentsPrePass = 1,  // the contents pre-pass: ends at every page end
  kSegmentContents = 2,         // the contents check: one contents line per segment
  kSegmentTitles = 3,           // the title check
};

// How to read one segment.
struct SegmentRequest {
  int32_t offset = 0;          // byte offset in the page memory the segment is to hold
  bool across_pages = false;   // a PageEnd does not end the segment (except in the contents
                               // pre-pass), and out-of-line regions are read in place
  bool punctuation = false;    // punctuation is checked: the segment takes in the closing marks
                               // behind its sentence end, up to the next opener or wide character
  int mode = kSegmentText;     // a SegmentMode; in the contents and title modes . ! ? ！ ？ end
                               // no sentence
  bool title = false;          // the title check (a skipped region is not read back)
  bool numbering = false;      // the numbering check: no move back to the line start; a line 32
                               // units or more from the previous one ends the segment
  bool leader_order = false;   // the run checks leader order: segments may carry the end flag
};

// A sentence-sized piece of running text in which every byte keeps the box of its character
// on the page and the byte offset of its character cell in the page memory, so that a finding
// in the text can be marked on the page.
//
// Text is GBK: two bytes for a wide character (lead, trail), one for an ASCII character; at
// most kMaxLength bytes. Per text byte i, rects[i] and offsets[i]:
//  - rects[i]: the character's box; both bytes of a wide character hold the same box; a space
//    the reader inserted between characters holds the box of the character after it; a space
//    that marks a line pattern or a gap in a numbered run has an empty box;
//  - offsets[i]: byte offset of the character's cell in the page memory; an inserted space has
//    the offset of the character after it; line-pattern and numbered-run spaces have -1.
struct TextSegment {
  static constexpr size_t kMaxLength = 511;

  std::string text;
  std::vector<PageRect> rects;   // one per byte of text
  std::vector<int32_t> offsets;  // one per byte of text
  int32_t first = 0;    // byte offset of the first character cell taken into the segment (0: none)
  int32_t end = 0;      // byte offset at which reading stopped
  int32_t next = 0;     // byte offset at which the next segment is to start
  int32_t font = 0;     // font number in force at the end
  int32_t width = 0;    // character width and height in force at the end, page units
  int32_t height = 0;
  // End-of-block flag: 1 when the segment closes a sentence (。！？.!?) or a block and the
  // request said that the run checks leader order.
  int32_t endFlag = 0;

  size_t length() const { return text.size(); }
  bool empty() const { return text.empty(); }
  std::string_view view() const { return text; }
  // Empty, keeping the buffers' capacity.
  void Clear() {
    text.clear();
    rects.clear();
    offsets.clear();
    first = end = next = font = width = height = endFlag = 0;
  }
};

}  // namespace quorvex
