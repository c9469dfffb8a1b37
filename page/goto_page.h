// Go to page: the page a number entered in the go-to-page dialog names, by its sequence or by
// its printed page number.
#pragma once

#include <optional>
#include <vector>

#include "page/page_table.h"

namespace quorvex {

// The number the dialog starts with: the printed number of `current_page`, or its sequence
// number (current + 1) when it has none.
int GotoPageInitialNumber(const std::vector<PageTableEntry>& table, int current_page);

// The 0-based page `number` names. A number below 1 counts as 1. By printed number
// (`true_page`): the first page that carries it, nullopt when none does. By sequence: page
// number - 1, or the last page when the number exceeds the page count. nullopt when the table
// has no page.
std::optional<int> ResolveGotoPage(const std::vector<PageTableEntry>& table, int number, bool true_page);

// The message and caption of a printed page that no page carries.
inline constexpr const char kNoSuchPrintedPageText[] = "输入的页码不在实际页码范围内!";
inline constexpr const char kNoSuchPrintedPageCaption[] = "错误页码";

}  // namespace quorvex
