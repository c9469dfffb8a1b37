// The checks' view of running text: one segment with, per byte, its box on the page and the
// byte offset of its cell, and where the segment came from. Filled by a SegmentSource (the
// page-stream text reader on a document's page memory, or a scripted source in tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "proof/mark_record.h"

namespace quorvex {

struct CheckSegment {
  static constexpr size_t kMaxTextBytes = 511;

  std::string text;              // GBK, at most kMaxTextBytes
  std::vector<MarkRect> rects;   // one per byte of text, page units
  std::vector<int32_t> offsets;  // one per byte: byte offset of its cell in page memory, -1 none
  int32_t first = 0;             // offset of the first character cell taken into the segment
  int32_t end = 0;               // offset where reading stopped
  int32_t next = 0;              // offset where the next segment starts
  int32_t endFlag = 0;           // 1: the segment closes a sentence or block (leader order)
  int32_t font = 0;              // font number in force at the segment's end
  int32_t charWidth = 0;         // character width and height in force there, page units
  int32_t charHeight = 0;

  size_t length() const { return text.size(); }
  bool empty() const { return text.empty(); }
  void Clear() {
    text.clear();
    rects.clear();
    offsets.clear();
    first = end = next = endFlag = 0;
    font = charWidth = charHeight = 0;
  }
};

// The reading options of one extraction (those of the page-stream reader).
struct SegmentRequest {
  int32_t offset = 0;
  bool across_pages = false;  // read across page ends (finding the segment that holds an offset)
  bool punctuation = false;   // punctuation is being checked
  int mode = 0;               // 0 running text, 1 contents pre-pass, 2 contents, 3 titles
  bool title = false;
  bool numbering = false;
  bool leader_order = false;  // the run checks leader order: segments may carry the end flag
};

// Source of segments over one page memory. Each checker owns its own source.
class SegmentSource {
 public:
  virtual ~SegmentSource() = default;
  // The segment that starts at (or holds) request.offset; an empty text when there is none.
  // Postcondition: rects and offsets have text.size() entries and text.size() <= 511.
  virtual void Extract(const SegmentRequest& request, CheckSegment* out) = 0;
  // Plain text of the characters whose cells lie in [from, to) (report lines).
  virtual std::string RangeText(int32_t from, int32_t to) = 0;
  // Offset of the Baseline cell that starts the line holding `offset` (a source without
  // lines: the offset itself).
  virtual int32_t LineStart(int32_t offset) { return offset; }
};

}  // namespace quorvex
