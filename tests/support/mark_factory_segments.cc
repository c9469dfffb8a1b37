/*
 * Serves segments from a fixed list. The constructor works out offsets, boxes and the next offset
 * of each segment once; Extract then hands out copies and logs the request, and RangeText picks
 * bytes by the same offsets.
 */
#include "tests/support/mark_factory_segments.h"

#include "platform/gbk.h"

namespace quorvex::testing {

std::vector<PageRect> LayOut(const std::string& text, int32_t top, int32_t left) {
  std::vector<PageRect> rects;
  int32_t x = left;
  for (size_t i = 0; i < text.size();) {
    size_t n = gbk::CharLengthLoose(text, i);
    int32_t w = n == 2 ? 108 : 54;
    for (size_t k = 0; k < n; ++k) rects.push_back({x, top, x + w, top + 108});
    x += w;
    i += n;
  }
  return rects;
}

ScriptedSegments::ScriptedSegments(std::vector<ScriptedSegment> segments, int* extract_calls)
    : calls_(extract_calls) {
  for (size_t s = 0; s < segments.size(); ++s) {
    const ScriptedSegment& in = segments[s];
    TextSegment seg;
    seg.text = in.text;
    seg.first = in.first;
    seg.endFlag = in.end_flag;
    seg.font = in.font;
    seg.width = in.char_width;
    seg.height = in.char_height;
    seg.rects = in.rects.empty() ? LayOut(in.text, in.line_top) : in.rects;
    int32_t cell = in.first;
    // With first 100, a two-byte character and then a one-byte one give offsets 100, 100, 104 and
    // an end of 108.
    for (size_t i = 0; i < in.text.size();) {
      size_t n = gbk::CharLengthLoose(in.text, i);
      for (size_t k = 0; k < n; ++k) seg.offsets.push_back(cell);
      cell += 4;
      i += n;
    }
    // Replaces the offsets only; end, and a next derived from it, still come from the cell count.
    if (!in.offsets.empty()) seg.offsets = in.offsets;
    seg.end = cell;
    if (in.next >= 0) seg.next = in.next;
    else if (s + 1 < segments.size()) seg.next = segments[s + 1].first;
    else seg.next = in.text.empty() ? in.first + 4 : cell;
    built_.push_back(seg);
  }
}

void ScriptedSegments::Extract(const SegmentRequest& request, TextSegment* out) {
  if (calls_) ++*calls_;
  requests_.push_back(request);
  for (const TextSegment& seg : built_) {
    // Takes the first match, so the segments have to be given in ascending order.
    if (seg.next > request.offset) {
      *out = seg;
      return;
    }
  }
  out->Clear();
  // Past the last segment, a next 4 further on keeps a caller that follows it moving.
  out->first = out->end = request.offset;
  out->next = request.offset + 4;
}

std::string ScriptedSegments::RangeText(int32_t from, int32_t to) {
  std::string text;
  for (const TextSegment& seg : built_) {
    for (size_t i = 0; i < seg.text.size(); ++i) {
      if (seg.offsets[i] >= from && seg.offsets[i] < to) text += seg.text[i];
    }
  }
  return text;
}

}  // namespace quorvex::testing
