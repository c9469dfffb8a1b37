/*
 * Translates between 0-based page indexes and the numbers a user types, taking the table's last
 * entry as a terminator that is no page.
 */
#include "page/goto_page.h"

#include <algorithm>

namespace quorvex {
namespace {

int PageCount(const std::vector<PageTableEntry>& table) {
  return table.empty() ? 0 : static_cast<int>(table.size()) - 1;
}

}  // namespace

int GotoPageInitialNumber(const std::vector<PageTableEntry>& table, int current_page) {
  if (current_page >= 0 && current_page < PageCount(table) && table[current_page].printed_page >= 0) {
    return table[current_page].printed_page;
  }
  return current_page + 1;
}

std::optional<int> ResolveGotoPage(const std::vector<PageTableEntry>& table, int number, bool true_page) {
  const int count = PageCount(table);
  if (count <= 0) return std::nullopt;
  number = std::max(number, 1);
  if (true_page) {
    for (int page = 0; page < count; ++page) {
      if (table[page].printed_page == number) return page;
    }
    return std::nullopt;
  }
  // With 10 pages, 25 gives min(25, 10) - 1 = 9, the last page; 0 was raised to 1 above and gives
  // page 0.
  return std::min(number, count) - 1;
}

}  // namespace quorvex
