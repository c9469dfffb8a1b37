// The report pane's list: blocks of 500, the entry-to-record map with hidden records, moves,
// the click test, scroll ranges and the layout.
#include "proof/report_list.h"

#include <gtest/gtest.h>

#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

using testing::MakeBlock;
using testing::MakeMark;
using testing::MarkSpec;

MarkBlock BlockOf(int n) {
  MarkBlock block = NewMarkBlock();
  for (int i = 0; i < n; ++i) block.records.push_back(MakeMark({.first = 100 + 10 * i}));
  RecountMarks(block);
  return block;
}

TEST(ReportList, BlockArithmetic) {
  struct Case {
    int count, last;
  } cases[] = {{0, 0}, {1, 0}, {500, 0}, {501, 1}, {1000, 1}, {1001, 2}};
  for (const Case& c : cases) EXPECT_EQ(LastReportBlock(c.count), c.last) << c.count;
  EXPECT_EQ(ReportBlockOf(499), 0);
  EXPECT_EQ(ReportBlockOf(500), 1);
  EXPECT_EQ(ReportBlockOf(-3), 0);
}

TEST(ReportList, MovesAcrossBlocksAndRoundTheList) {
  MarkBlock five_hundred = BlockOf(500);
  MarkBlock five_hundred_one = BlockOf(501);
  struct Case {
    const MarkBlock* block;
    int from;
    EntryMove move;
    int step;
    int to;
  } cases[] = {
      {&five_hundred, 499, EntryMove::kNext, 1, 0},     // one block: wraps in block 0
      {&five_hundred, 0, EntryMove::kPrev, 1, 499},
      {&five_hundred, 10, EntryMove::kNext, 1, 11},
      {&five_hundred, 495, EntryMove::kPageDown, 10, 0},  // past the end lands on the first
      {&five_hundred, 3, EntryMove::kPageUp, 10, 499},    // before the start on the last
      {&five_hundred_one, 0, EntryMove::kPrev, 1, 500},   // block 0 back to the last block
      {&five_hundred_one, 500, EntryMove::kNext, 1, 0},   // the last block on to block 0
      {&five_hundred_one, 499, EntryMove::kNext, 1, 500},
      {&five_hundred_one, 500, EntryMove::kPrev, 1, 499},
      {&five_hundred_one, 495, EntryMove::kPageDown, 10, 500},  // next block at its first
      {&five_hundred_one, 123, EntryMove::kFirst, 1, 0},
      {&five_hundred_one, 123, EntryMove::kLast, 1, 500},
  };
  for (const Case& c : cases) {
    std::optional<int> to = MoveEntry(*c.block, c.from, c.move, c.step);
    ASSERT_TRUE(to.has_value()) << c.from;
    EXPECT_EQ(*to, c.to) << "from " << c.from << " move " << static_cast<int>(c.move);
  }
  EXPECT_FALSE(MoveEntry(NewMarkBlock(), 0, EntryMove::kNext).has_value());
}

// Deactivated and source-side records are not listed: the map, the click and the moves go to
// the records shown.
TEST(ReportList, HiddenRecordsNeverShiftEntries) {
  MarkBlock block = MakeBlock({{.first = 10},
                               {.first = 20, .valid = 0},
                               {.first = 30, .side = 1},
                               {.first = 40, .cls = MarkClass::Error},
                               {.first = 50, .cls = MarkClass::Found, .side = 1}});
  std::optional<ReportListing> listing = BuildReportListing(&block, 3000, 4000, 0, true);
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->records, (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(listing->rows(), 9);
  EXPECT_EQ(listing->RecordAtRow(3), 3);  // the second entry's first row
  EXPECT_EQ(listing->RecordAtRow(8), 4);
  EXPECT_FALSE(listing->RecordAtRow(9));
  EXPECT_EQ(listing->EntryOfRecord(3), 1);
  EXPECT_FALSE(listing->EntryOfRecord(1));
  // Numbers are those of the records in the block.
  EXPECT_EQ(listing->text.rows[3].Text().substr(0, 2), "4.");
  EXPECT_EQ(MoveEntry(block, 0, EntryMove::kNext), 3);
  EXPECT_EQ(MoveEntry(block, 3, EntryMove::kPrev), 0);
  EXPECT_EQ(MoveEntry(block, 1, EntryMove::kNext), 3);  // from a hidden record
  EXPECT_EQ(MoveEntry(block, 1, EntryMove::kPrev), 0);
  EXPECT_EQ(MoveEntry(block, 4, EntryMove::kNext), 0);
  // The block is not changed (its start page stays).
  EXPECT_EQ(block.header.startPage, kNoPrintedPage);
}

TEST(ReportList, ListingOfNothingShown) {
  MarkBlock hidden = MakeBlock({{.first = 10, .valid = 0}});
  EXPECT_FALSE(BuildReportListing(&hidden, 3000, 4000, 0, true));
  EXPECT_FALSE(BuildReportListing(nullptr, 3000, 4000, 0, true));
  MarkBlock one = BlockOf(3);
  EXPECT_FALSE(BuildReportListing(&one, 3000, 4000, 1, true));
  EXPECT_FALSE(MoveEntry(hidden, 0, EntryMove::kNext));
}

TEST(ReportList, ClickRowAndFirstRow) {
  // With the list scrolled to row 4, a click 30 pixels below the top is row 6: entry 2.
  EXPECT_EQ(RowAtListPoint(30, 4), 6);
  EXPECT_EQ(RowAtListPoint(30, 4) / kReportRowsPerEntry, 2);
  EXPECT_EQ(RowAtListPoint(-1, 4), 3);
  EXPECT_EQ(FirstRowForEntry(0), 0);
  EXPECT_EQ(FirstRowForEntry(1), 0);
  EXPECT_EQ(FirstRowForEntry(5), 12);
}

TEST(ReportList, ScrollRanges) {
  ReportScrollRanges r = ComputeReportScrollRanges(30, 100, 350, 140);
  EXPECT_EQ(r.h_max, 50);
  EXPECT_EQ(r.visible_rows, 10);
  EXPECT_EQ(r.v_max, 20);
  r = ComputeReportScrollRanges(3, 10, 350, 140);
  EXPECT_EQ(r.h_max, 1);
  EXPECT_EQ(r.v_max, 1);
}

TEST(ReportList, LayoutOfBothModesAndStrip) {
  ReportPaneLayout report = LayoutReportPane(800, 300, false, 16);
  EXPECT_EQ(report.list, (Rect{5, 28, 775, 276}));
  EXPECT_EQ(report.v_bar, (Rect{775, 28, 791, 276}));
  EXPECT_EQ(report.tabs, (Rect{5, 276, 129, 292}));
  EXPECT_EQ(report.h_bar, (Rect{129, 276, 775, 292}));
  EXPECT_TRUE(report.tools_shown);
  EXPECT_EQ(report.strip.left, report.next_block.right + 6);
  EXPECT_EQ(LayoutReportPane(800, 300, false, 16, false).list.top, 42);
  ReportPaneLayout find = LayoutReportPane(800, 300, true, 16);
  EXPECT_EQ(find.list, (Rect{5, 5, 775, 276}));
  EXPECT_EQ(find.tabs, (Rect{5, 276, 125, 292}));
  EXPECT_FALSE(find.tools_shown);
  struct Case {
    int dx, cell;
  } cells[] = {{-1, -1}, {0, 0}, {22, 0}, {23, 1}, {274, 11}, {275, -1}};
  for (const Case& c : cells) EXPECT_EQ(StripCellAt(c.dx, 275), c.cell) << c.dx;
  EXPECT_STREQ(StripCellHint(3), "最后一个错误");
  EXPECT_STREQ(StripCellHint(4), "复制校对建议");
  EXPECT_STREQ(StripCellHint(12), "");
}

TEST(ReportList, PoliciesOfThePaneAndTheWindow) {
  // A block button: the pane makes the block's first record current, the window its second
  // (its first when the block holds one record).
  EXPECT_EQ(BlockButtonEntry(1, 1200, kReportPanePolicy), 500);
  EXPECT_EQ(BlockButtonEntry(1, 1200, kReportWindowPolicy), 501);
  EXPECT_EQ(BlockButtonEntry(1, 501, kReportWindowPolicy), 500);
  EXPECT_TRUE(kReportWindowPolicy.beep_on_wrap);
  EXPECT_FALSE(kReportPanePolicy.beep_on_wrap);
  EXPECT_FALSE(kReportWindowPolicy.page_follows);
  // The window's strip of ten cells, 224 pixels wide.
  EXPECT_EQ(StripCellAt(223, 224, kReportWindowPolicy.strip_cells), 9);
  EXPECT_EQ(StripCellAt(22, 224, kReportWindowPolicy.strip_cells), 0);

  MarkBlock block = MakeBlock({{.first = 10}, {.first = 20}, {.first = 30}});
  struct Case {
    int from;
    EntryMove move;
    int to;
    bool wrapped;
  } cases[] = {{0, EntryMove::kPrev, 2, true},  {2, EntryMove::kNext, 0, true}, {1, EntryMove::kNext, 2, false},
               {1, EntryMove::kPrev, 0, false}, {2, EntryMove::kFirst, 0, false}};
  for (const Case& c : cases) {
    const std::optional<EntryStep> step = StepEntry(block, c.from, c.move);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->record, c.to) << c.from;
    EXPECT_EQ(step->wrapped, c.wrapped) << c.from;
  }
}

}  // namespace
}  // namespace quorvex
