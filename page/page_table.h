// The page table: where each page of the page stream starts and ends, and its printed page
// number, built by one linear scan at load.
#pragma once

#include <cstdint>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"

namespace quorvex {

// One page. Bounds are word indexes into the page memory; the page is the items in
// [start, end). start <= end always holds (an empty page has start == end).
struct PageTableEntry {
  int32_t start = 0;         // word index of the page's first cell
  int32_t end = 0;           // word index of its PageEnd or DataEnd cell, or L / 2
  int32_t printed_page = -1; // argument of the page's last PrintedPageNumber; -1 when none
  bool operator==(const PageTableEntry&) const = default;
};

// The terminator that follows the last page: callers searching by printed page number stop
// at the first entry whose start is 0.
constexpr PageTableEntry kPageTableTerminator{0, 0, -1};

// The page table of `memory`: one entry per page, then the terminator. The scan starts at
// memory.first_cell_word() and steps by the drawing counts of the walker (so an operand cell
// that looks like a PageEnd never splits a page); a PageEnd closes a page and, unless a
// DataEnd follows it directly, opens the next one; a DataEnd, the data end or a command cut
// off by the data end stops the scan. A page that nothing closes ends at L / 2; a file that
// ends with PageEnd and no DataEnd gets an empty last page. The page count is size() - 1.
//
// The table grows as pages are found, so a walk that a 0x809A word tail has put between
// cells (where CountPageEndWords does not see its PageEnds) still gets an entry per page.
// Starts are bounded by L / 2: a file shorter than its header gives one empty page.
std::vector<PageTableEntry> BuildPageTable(const PageMemory& memory, PageFileKind kind);

}  // namespace quorvex
