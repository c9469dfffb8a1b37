// Where the checks take their running text from: one TextSegment (page/text_segment.h) per
// request, from the page-stream text reader on a document's page memory
// (proof/page_text_segments.h) or from a scripted source in tests.
#pragma once

#include <cstdint>
#include <string>

#include "page/text_segment.h"

namespace quorvex {

// Source of segments over one page memory. Each checker owns its own source.
class SegmentSource {
 public:
  virtual ~SegmentSource() = default;
  // Fills *out (cleared first) with the segment that starts at (or holds) request.offset; an
  // empty text when there is none. Postcondition: rects and offsets have text.size() entries
  // and text.size() <= TextSegment::kMaxLength.
  virtual void Extract(const SegmentRequest& request, TextSegment* out) = 0;
  // Plain text of the characters whose cells lie in [from, to) (report lines).
  virtual std::string RangeText(int32_t from, int32_t to) = 0;
  // Offset of the Baseline cell that starts the line holding `offset` (a source without
  // lines: the offset itself).
  virtual int32_t LineStart(int32_t offset) { return offset; }
};

}  // namespace quorvex
