#include "page/goto_page.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Four pages printed 7, none, 9, 9, then the terminator.
const std::vector<PageTableEntry> kTable = {{16, 40, 7}, {40, 80, -1}, {80, 120, 9}, {120, 160, 9}, kPageTableTerminator};

TEST(GotoPage, ResolvesSequenceAndPrintedNumbers) {
  struct Case {
    int number;
    bool true_page;
    std::optional<int> page;
  } cases[] = {
      {1, false, 0}, {3, false, 2}, {0, false, 0}, {-3, false, 0}, {4, false, 3}, {99, false, 3},
      {7, true, 0},  {9, true, 2},  // the first page that carries the number
      {8, true, std::nullopt}, {0, true, std::nullopt},  // 0 counts as 1, which no page carries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << (c.true_page ? " printed" : " sequence"));
    EXPECT_EQ(ResolveGotoPage(kTable, c.number, c.true_page), c.page);
  }
  EXPECT_EQ(ResolveGotoPage({kPageTableTerminator}, 1, false), std::nullopt);
}

TEST(GotoPage, StartsWithThePrintedNumberOrTheSequenceNumber) {
  EXPECT_EQ(GotoPageInitialNumber(kTable, 0), 7);
  EXPECT_EQ(GotoPageInitialNumber(kTable, 1), 2);
  EXPECT_EQ(GotoPageInitialNumber(kTable, 3), 9);
}

}  // namespace
}  // namespace quorvex
