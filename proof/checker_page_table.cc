/*
 * Walks page memory once to build two tables, page starts and printed numbers, and answers lookups
 * from them. Build fills both at PageEnd cells, so printed entry i belongs to the page that begins
 * at start i; the starts run on past the printed table. A mark's offset goes through PageOfOffset,
 * and the index that gives goes to PrintedPageOf.
 */
#include "proof/checker_page_table.h"

#include <algorithm>

#include "page/cell_walker.h"
#include "page/page_op.h"
#include "proof/mark_record.h"

namespace quorvex {

CheckerPageTable CheckerPageTable::Build(const PageMemory& memory, PageFileKind kind) {
  std::vector<int32_t> starts{0};
  std::vector<int32_t> printed;
  int32_t number = kNoPrintedPage;
  CellWalker walker(memory, kind, Stepping::kDrawing);
  const size_t first = static_cast<size_t>(GetHeaderSize(kind)) / 2;
  for (Cell c = walker.At(first); !c.at_end(); c = walker.Next(c)) {
    if (!c.is_command()) continue;
    const int32_t offset = static_cast<int32_t>(c.byte_offset());
    if (c.op() == OpWord(PageOp::PrintedPageNumber)) {
      number = c.arg();
    } else if (c.op() == OpWord(PageOp::PageEnd)) {
      starts.push_back(offset);
      printed.push_back(number);
      // Reset so that a page without its own number does not inherit this one.
      number = kNoPrintedPage;
    } else if (c.op() == OpWord(PageOp::DataEnd)) {
      starts.push_back(offset);
      break;
    }
  }
  return CheckerPageTable(std::move(starts), std::move(printed));
}

int32_t CheckerPageTable::PageOfOffset(int32_t offset) const {
  if (starts_.empty()) return -1;
  const int32_t last = page_count() - 1;
  if (offset < starts_.front()) return last;
  // Starts ascend, so the first i with start i+1 above the offset is found by bisection.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  // With starts 0, 400, 900, 1000, offset 500 stops the search at 900 (index 2) and gives page 1.
  return static_cast<int32_t>(it - starts_.begin()) - 1;
}

int32_t CheckerPageTable::PrintedPageOf(int32_t page) const {
  if (printed_.empty()) return 1;
  if (page < 0 || page >= printed_count()) return kNoPrintedPage;
  return printed_[page];
}

}  // namespace quorvex
