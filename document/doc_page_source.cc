/*
 * Turns the document's mark blocks into the PageMark lists that the page view draws. One copying
 * loop serves both forms, filtered to a single page or covering the whole block, and the two span
 * getters refill a member vector before handing out a view of it.
 */
#include "document/doc_page_source.h"

#include <algorithm>

namespace quorvex {

namespace {

std::vector<PageMark> MarksOf(const MarkBlock* block, const int* page) {
  std::vector<PageMark> out;
  if (!block) return out;
  for (const MarkRecord& r : block->records) {
    if (page && r.page != *page) continue;
    PageMark m;
    m.valid = r.valid != 0;
    m.source_side = r.sourceSide != 0;
    m.page = r.page;
    m.mark_class = r.markClass;
    // A word shorter than the position array uses just the front of it: 6 bytes give 6 offsets,
    // while 70 bytes give 64.
    const size_t n = std::min(r.word.size(), MarkRecord::kPositions);
    m.byte_offsets.assign(r.pos.begin(), r.pos.begin() + static_cast<std::ptrdiff_t>(n));
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

std::vector<PageMark> PageMarksOf(const MarkBlock* block, int page) { return MarksOf(block, &page); }

std::vector<PageMark> AllPageMarksOf(const MarkBlock* block) { return MarksOf(block, nullptr); }

std::vector<PageMark> DocPageSource::AllResultMarks() const { return AllPageMarksOf(doc_.marks().results()); }

const PageMemory* DocPageSource::page_memory() const {
  // A document that opened no page file has no page memory to draw.
  return doc_.page_table().empty() ? nullptr : &doc_.page_memory();
}

std::span<const PageMark> DocPageSource::result_marks() const {
  // The span views results_, so a later call invalidates spans handed out before.
  results_ = PageMarksOf(doc_.marks().results(), doc_.current_page());
  return results_;
}

std::span<const PageMark> DocPageSource::find_marks() const {
  finds_ = PageMarksOf(doc_.marks().find_marks(), doc_.current_page());
  return finds_;
}

}  // namespace quorvex
