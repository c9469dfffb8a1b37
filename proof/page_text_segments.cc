/*
 * Answers segment and range requests through one reader, attached at construction to the same
 * memory and kind that each later call passes again.
 */
#include "proof/page_text_segments.h"

namespace quorvex {

PageTextSegments::PageTextSegments(const PageMemory& memory, PageFileKind kind) : memory_(memory), kind_(kind) {
  reader_.AttachPage(memory_, kind_);
}

void PageTextSegments::Extract(const SegmentRequest& request, TextSegment* out) {
  reader_.ExtractSegment(memory_, kind_, request, out);
}

std::string PageTextSegments::RangeText(int32_t from, int32_t to) {
  return reader_.GetRangeText(memory_, kind_, from, to);
}

// A static search of the page memory: neither the attached reader nor the file kind takes part.
int32_t PageTextSegments::LineStart(int32_t offset) { return CPageTextReader::FindLineStart(memory_, offset); }

}  // namespace quorvex
