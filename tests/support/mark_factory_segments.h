// A scripted segment source for checker tests: segments given as text, each character in a
// cell of its own (cell offsets first, first + 4, ...; both bytes of a two-byte character share
// the cell and its box), boxes laid out left to right on one line per segment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "proof/segment_source.h"

namespace quorvex::testing {

struct ScriptedSegment {
  std::string text;           // GBK; "" for an empty segment
  int32_t first = 0;          // offset of the first cell
  int32_t next = -1;          // -1: the next segment's first, or after the last cell
  int32_t line_top = 200;     // top of the boxes
  int32_t end_flag = 0;
  int32_t font = 0;
  int32_t char_width = 108;
  int32_t char_height = 108;
  std::vector<PageRect> rects = {};  // explicit boxes, one per byte (empty: laid out)
  std::vector<int32_t> offsets = {};  // explicit cell offsets, one per byte (empty: one cell per character)
};

class ScriptedSegments : public SegmentSource {
 public:
  explicit ScriptedSegments(std::vector<ScriptedSegment> segments, int* extract_calls = nullptr);

  // The segment whose range [first, next) holds the offset, or the first one after it; an
  // empty segment with next = offset + 4 past the last one.
  void Extract(const SegmentRequest& request, TextSegment* out) override;
  std::string RangeText(int32_t from, int32_t to) override;

  // The laid-out segment i, as Extract gives it.
  const TextSegment& segment(size_t i) const { return built_[i]; }
  const std::vector<SegmentRequest>& requests() const { return requests_; }

 private:
  std::vector<TextSegment> built_;
  std::vector<SegmentRequest> requests_;
  int* calls_;
};

// The boxes of a text laid out from x = 100 on one line: 108 units per two-byte character and
// 54 per one-byte character, 108 high.
std::vector<PageRect> LayOut(const std::string& text, int32_t top, int32_t left = 100);

}  // namespace quorvex::testing
