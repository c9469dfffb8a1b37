// Helpers of the text reader tests: reading a page memory whole, and the characters that
// segments took, with the spaces the reader inserted taken out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_reader.h"

namespace quorvex {

// Reads segments from the header until next reaches the data size (at most `limit`), each
// with the reading options of `how` (its offset is the one reached).
inline std::vector<TextSegment> ReadSegments(CPageTextReader& reader, const PageMemory& memory,
                                             PageFileKind kind, SegmentRequest how = {}, size_t limit = 100000) {
  std::vector<TextSegment> out;
  const int32_t data_size = static_cast<int32_t>(memory.data_size());
  how.offset = 0;
  while (how.offset < data_size && out.size() < limit) {
    out.push_back(reader.ExtractSegment(memory, kind, how));
    how.offset = out.back().next;
  }
  EXPECT_LT(out.size(), limit) << "reading did not come to an end";
  return out;
}

struct TakenChar {
  int32_t offset;
  std::string bytes;
  PageRect box;
};

// The characters of the segments in order: per run of bytes with one cell offset, its last
// character (the bytes before it are spaces the reader put before that character). With
// `cut_at_end`, bytes whose cells lie at or behind the segment's end are left out: in
// punctuation mode a segment may show characters behind its end, which the next one reads.
inline std::vector<TakenChar> TakenChars(const std::vector<TextSegment>& segs, bool cut_at_end) {
  std::vector<TakenChar> out;
  for (const TextSegment& s : segs) {
    int i = 0;
    const int length = static_cast<int>(s.length());
    while (i < length) {
      const int32_t off = s.offsets[i];
      int j = i;
      while (j < length && s.offsets[j] == off) ++j;
      if (off >= 0 && !(cut_at_end && off >= s.end)) {
        const bool wide = j - i >= 2 && static_cast<unsigned char>(s.text[j - 2]) >= 0x80;
        const int n = wide ? 2 : 1;
        out.push_back({off, s.text.substr(static_cast<size_t>(j - n), static_cast<size_t>(n)), s.rects[j - 1]});
      }
      i = j;
    }
  }
  return out;
}

}  // namespace quorvex
