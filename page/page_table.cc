/*
 * Builds the page table in one walk over the cells. The last entry is the page still open: it
 * starts with the word count as its end, takes each printed number met, and gets its real end when
 * a closing cell turns up.
 */
#include "page/page_table.h"

#include <algorithm>
#include <cstdint>

#include "page/cell_walker.h"

namespace quorvex {

std::vector<PageTableEntry> BuildPageTable(const PageMemory& memory, PageFileKind kind) {
  // Word indexes are int32 in the table; LoadPageFile refuses files too large for them.
  const int32_t words = static_cast<int32_t>(std::min<size_t>(memory.word_count(), INT32_MAX));
  auto bounded = [words](size_t index) {
    return static_cast<int32_t>(std::min<size_t>(index, static_cast<size_t>(words)));
  };
  std::vector<PageTableEntry> table;
  table.reserve(static_cast<size_t>(CountPageEndWords(memory, memory.word_count())) + 1);
  table.push_back({bounded(memory.first_cell_word()), words, -1});

  CellWalker walker(memory, kind, Stepping::kDrawing);
  for (Cell cell = walker.At(memory.first_cell_word()); !cell.at_end(); cell = walker.Next(cell)) {
    if (cell.is(PageOp::PrintedPageNumber)) {
      table.back().printed_page = cell.arg();
    } else if (cell.is(PageOp::PageEnd)) {
      table.back().end = bounded(cell.index);
      // With a PageEnd at word 40 and `after` 42, a DataEnd at 42 ends the table with this page;
      // otherwise a new page opens at 42.
      size_t after = cell.next();
      if (after < memory.word_count() && memory.Word(after) == OpWord(PageOp::DataEnd)) break;
      table.push_back({bounded(after), words, -1});
    } else if (cell.is(PageOp::DataEnd)) {
      table.back().end = bounded(cell.index);
      break;
    }
  }
  table.push_back(kPageTableTerminator);
  return table;
}

}  // namespace quorvex
