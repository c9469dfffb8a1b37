/*
 * Builds one Error mark from a word and the caret's place. Segments are read forward from the
 * caret's line until the next one would start past the caret; the word is then searched in that
 * segment's text, and the segment's per-byte offsets and rectangles give the mark its place on the
 * page. Nothing reaches the document's results until the whole record has been built.
 */
#include "proof/wrong_word_at_caret.h"

#include <algorithm>

#include "proof/checker_page_table.h"
#include "proof/mark_geometry.h"
#include "proof/page_text_segments.h"

namespace quorvex {

std::optional<MarkRecord> BuildWrongWordAtCaret(const PageMemory& memory, PageFileKind kind, int32_t caret_line_start,
                                                int32_t caret_offset, std::string_view word) {
  if (word.empty() || word.size() >= MarkRecord::kWordBytes) return std::nullopt;
  PageTextSegments reader(memory, kind);
  const int32_t end = static_cast<int32_t>(memory.data_size());
  SegmentRequest request;
  request.across_pages = true;
  request.offset = std::max(caret_line_start, GetHeaderSize(kind));
  TextSegment seg;
  reader.Extract(request, &seg);
  for (;;) {
    // Every step moves forward, so a segment that does not advance cannot hold the walk.
    const int32_t following = seg.next > request.offset ? seg.next : request.offset + 4;
    // A segment that starts exactly at the caret is still entered, because the test is strict.
    // When the data ends first, the last segment read is the one searched.
    if (following > caret_offset || following >= end) break;
    request.offset = following;
    reader.Extract(request, &seg);
  }

  const std::string_view text = seg.text;
  const size_t at = text.find(word);
  if (at == std::string_view::npos) return std::nullopt;
  size_t i = 0, chars = 0;
  while (i < at) {
    i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
    ++chars;
  }
  if (i != at) return std::nullopt;  // the occurrence starts inside a character

  const CheckerPageTable pages = CheckerPageTable::Build(memory, kind);
  MarkRecord m;
  m.valid = 1;
  m.markClass = ClassValue(MarkClass::Error);
  m.flags = 0;
  m.word = std::string(word);
  // The offsets and rectangles are indexed by byte of seg.text, so `at` serves for both without
  // conversion.
  for (size_t k = 0; k < word.size(); ++k) m.pos[k] = seg.offsets[at + k];
  m.segStart = m.stepStart = seg.first;
  m.segEnd = seg.end;
  m.caretX = seg.rects[at].left;
  m.caretY = seg.rects[at].top;
  // When the word's first byte has no positive offset, the segment's start decides the page
  // instead.
  m.page = pages.PageOfOffset(m.pos[0] > 0 ? m.pos[0] : seg.first);
  m.printedPage = pages.PrintedPageOf(m.page);
  const std::span<const PageRect> rects(seg.rects.data() + at, word.size());
  const std::span<const int32_t> offsets(seg.offsets.data() + at, word.size());
  ApplyMarkGeometry(ComputeMarkGeometry(rects, offsets, WrapFields::Leave), WrapFields::Leave, m);
  // Counted in characters, not bytes: after two two-byte characters `at` is 4 and charIndex is 2.
  m.charIndex = static_cast<int32_t>(chars);
  m.sentence = FitField(text, MarkRecord::kSentenceBytes);
  return m;
}

bool MarkWrongWordAtCaret(DocumentMarks& marks, const PageMemory& memory, PageFileKind kind, int32_t caret_line_start,
                          int32_t caret_offset, std::string_view word) {
  if (marks.results_owned_by_run()) return false;
  std::optional<MarkRecord> record = BuildWrongWordAtCaret(memory, kind, caret_line_start, caret_offset, word);
  return record && marks.PutWrongWord(*record);
}

}  // namespace quorvex
