// The checker's own page tables: where each page starts (as byte offsets in page memory) and
// the printed page number of each page. They follow the checker's rules, not the document's
// page table: page start i+1 is the offset of the PageEnd cell that ends page i, a DataEnd
// cell adds its own offset as a last start, and a page without a printed number has 0x70FF.
// The page and printed page of every mark and .chk record come from here.
#pragma once

#include <cstdint>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"

namespace quorvex {

class CheckerPageTable {
 public:
  CheckerPageTable() { starts_.push_back(0); }
  // Tables given directly (tests). `starts` ascending, beginning with 0.
  CheckerPageTable(std::vector<int32_t> starts, std::vector<int32_t> printed)
      : starts_(std::move(starts)), printed_(std::move(printed)) {}

  // Walks the cells of `memory` from the header size of `kind` with the one cell walker: a
  // PrintedPageNumber cell sets the number of the page being walked (the last one counts), a
  // PageEnd cell adds its offset as the next page start and the number to the printed table,
  // a DataEnd cell adds its offset as a page start and ends the walk.
  static CheckerPageTable Build(const PageMemory& memory, PageFileKind kind);

  // The page index i whose start is not above `offset` while start i+1 is; an offset at or
  // beyond the last start gives the last index (entries - 1), and so does one below every
  // start (a negative offset).
  int32_t PageOfOffset(int32_t offset) const;
  // The printed page number of a page index: 1 when the table is empty (no PageEnd cell);
  // 0x70FF for an index outside it or a page without a number. Never negative.
  int32_t PrintedPageOf(int32_t page) const;

  const std::vector<int32_t>& page_starts() const { return starts_; }
  const std::vector<int32_t>& printed_pages() const { return printed_; }
  int32_t page_count() const { return static_cast<int32_t>(starts_.size()); }
  int32_t printed_count() const { return static_cast<int32_t>(printed_.size()); }
  void Free() {
    starts_.clear();
    printed_.clear();
  }

 private:
  std::vector<int32_t> starts_;
  std::vector<int32_t> printed_;
};

}  // namespace quorvex
