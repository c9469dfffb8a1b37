#include "proof/page_text_segments.h"

#include <algorithm>

namespace quorvex {

PageTextSegments::PageTextSegments(const PageMemory& memory, PageFileKind kind) : memory_(memory), kind_(kind) {
  reader_.AttachPage(memory_, kind_);
}

void PageTextSegments::Convert(const TextSegment& in, CheckSegment* out) {
  const size_t n = std::min<size_t>(in.length, TextSegment::kMaxLength);
  out->text.assign(in.text, n);
  out->rects.resize(n);
  out->offsets.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const PageRect& r = in.rects[i];
    out->rects[i] = MarkRect{r.left, r.top, r.right, r.bottom};
    out->offsets[i] = in.offsets[i];
  }
  out->first = in.first;
  out->end = in.end;
  out->next = in.next;
  out->endFlag = in.endFlag;
  out->font = in.font;
  out->charWidth = in.width;
  out->charHeight = in.height;
}

void PageTextSegments::Extract(const SegmentRequest& request, CheckSegment* out) {
  reader_.SetEndFlagAllowed(request.leader_order);
  const TextSegment segment =
      reader_.ExtractSegment(memory_, kind_, request.offset, request.across_pages, request.punctuation,
                             request.mode, request.title, request.numbering);
  Convert(segment, out);
}

std::string PageTextSegments::RangeText(int32_t from, int32_t to) {
  return reader_.GetRangeText(memory_, kind_, from, to);
}

int32_t PageTextSegments::LineStart(int32_t offset) { return CPageTextReader::FindLineStart(memory_, offset); }

}  // namespace quorvex
