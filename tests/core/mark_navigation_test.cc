// Walking, covering, clearing and recolouring marks from the page caret, and the popup's place.
#include "proof/mark_navigation.h"

#include <gtest/gtest.h>

#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

using testing::FirstPositions;
using testing::MakeBlock;
using testing::MarkSpec;

TEST(MarkNavigation, CoverRules) {
  // "ab" at 10: positions 10 and 11; a one-byte word covers its first position only.
  MarkBlock block = MakeBlock({{.first = 10},
                               {.first = 20, .word = "a"},
                               {.first = 30, .side = 1},
                               {.first = 40, .valid = 0},
                               {.first = 50, .word = "x", .valid = 0}});
  // The found field is the index of the covering record, and {} means that none covers the caret.
  // With "ab" at 10, carets 10 and 11 give record 0 and caret 12 gives none, so the end of a word
  // is not part of it.
  struct Case {
    int32_t caret;
    CaretRule rule;
    std::optional<int> found;
  } cases[] = {
      {10, CaretRule::kSuggestion, 0},  {11, CaretRule::kSuggestion, 0},
      {12, CaretRule::kSuggestion, {}}, {20, CaretRule::kSuggestion, 1},
      {21, CaretRule::kSuggestion, {}}, {30, CaretRule::kPageSideAny, {}},  // source side never
      {40, CaretRule::kSuggestion, {}}, {40, CaretRule::kPageSideAny, 3},   // deactivated
      {50, CaretRule::kSuggestion, 4},  // a one-byte word of any validity
  };
  for (const Case& c : cases) EXPECT_EQ(FindRecordAtCaret(block, c.caret, c.rule), c.found) << c.caret;
}

// Record 1 has valid 0 and record 2 is on the source side, so the menu walk from 10 passes both
// and lands on 3. A mark that starts at the caret is not its own target, which is why 40 has no
// next and 10 no previous.
TEST(MarkNavigation, MenuWalkSkipsHiddenAndSourceRecords) {
  MarkBlock block = MakeBlock({{.first = 10}, {.first = 20, .valid = 0}, {.first = 30, .side = 1}, {.first = 40}});
  EXPECT_EQ(NextMarkTarget(block, 10), 3);
  EXPECT_EQ(PrevMarkTarget(block, 40), 0);
  EXPECT_FALSE(NextMarkTarget(block, 40));
  EXPECT_FALSE(PrevMarkTarget(block, 10));
  // The popup's own walk stops at every record.
  EXPECT_EQ(PopupNextTarget(block, 10), 1);
  EXPECT_EQ(PopupPrevTarget(block, 40), 2);
  EXPECT_FALSE(PopupNextTarget(block, 40));
}

// A block of one record has its own rule: the record is a target on either side of the caret, even
// with valid 0. Only the caret standing on it, here 10, leaves none.
TEST(MarkNavigation, SingleRecordRule) {
  MarkBlock before = MakeBlock({{.first = 10, .valid = 0}});
  EXPECT_EQ(NextMarkTarget(before, 50), 0);  // lies before the caret: 下一处 goes there
  EXPECT_EQ(PrevMarkTarget(before, 5), 0);
  EXPECT_FALSE(NextMarkTarget(before, 10));
  FirstMarkTarget first = FindFirstMarkTarget(before, 10, false);
  EXPECT_FALSE(first.index);
  EXPECT_TRUE(first.message);  // one record: the message whatever was asked
  EXPECT_EQ(FindFirstMarkTarget(before, 50, false).index, 0);
  // With two records the special case is off: a caret on record 0 still gets it as the first
  // target, and the message at caret 30 follows the third argument.
  MarkBlock two = MakeBlock({{.first = 10}, {.first = 20}});
  EXPECT_EQ(FindFirstMarkTarget(two, 10, false).index, 0);
  EXPECT_FALSE(FindFirstMarkTarget(two, 30, false).message);
  EXPECT_TRUE(FindFirstMarkTarget(two, 30, true).message);
}

TEST(MarkNavigation, ClearCurrentKeepsThePreviousEntryAndRecounts) {
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 10, .cls = MarkClass::Error}, {.first = 20}, {.first = 30, .cls = MarkClass::Found}}));
  marks.SetReportSel(2, false);
  // Caret 21 is the second position of the word at 20, and the call returns where that word
  // begins. Record 1 goes, so the selection moves from 2 to the entry before the removed one, 1 -
  // 1 = 0. Of the two left, the Found record counts as a suspect.
  EXPECT_EQ(ClearCurrentMark(marks, 21), 20);
  EXPECT_EQ(FirstPositions(*marks.results()), (std::vector<int32_t>{10, 30}));
  EXPECT_EQ(marks.report_sel, 0);
  EXPECT_EQ(marks.results()->header.errors, 1);
  EXPECT_EQ(marks.results()->header.suspects, 1);
  EXPECT_FALSE(ClearCurrentMark(marks, 25));
  // Record 0 has no entry before it, so the selection stays at 0 instead of becoming -1.
  EXPECT_EQ(ClearCurrentMark(marks, 10), 10);
  EXPECT_EQ(marks.report_sel, 0);
  EXPECT_EQ(marks.results()->header.errors, 0);
}

TEST(MarkNavigation, ToggleTwiceRestoresClassAndCounts) {
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 10}, {.first = 20, .cls = MarkClass::Error}}));
  // A copy is needed because the toggles change the counts in the block itself.
  const MarkBlockHeader before = marks.results()->header;
  EXPECT_EQ(ToggleMarkAtCaret(marks, 20), 1);
  EXPECT_EQ(marks.report_sel, 1);
  EXPECT_EQ(marks.results()->records[1].markClass, ClassValue(MarkClass::Suspect));
  EXPECT_EQ(marks.results()->header.errors, 0);
  EXPECT_EQ(marks.results()->header.suspects, 2);
  EXPECT_EQ(ToggleMarkAtCaret(marks, 21), 1);
  EXPECT_EQ(marks.results()->header, before);
  EXPECT_FALSE(ToggleMarkAtCaret(marks, 15));
}

TEST(MarkNavigation, ClearByColour) {
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 10}, {.first = 20, .cls = MarkClass::Error}, {.first = 30}}));
  marks.results();
  ASSERT_TRUE(ClearMarksOfColour(marks, /*keep_errors=*/true));  // 清除粉色标记
  EXPECT_EQ(FirstPositions(*marks.results()), (std::vector<int32_t>{20}));
  EXPECT_EQ(marks.results()->header.errors, 1);
  EXPECT_EQ(marks.results()->header.suspects, 0);
  // 清除红色标记 on a block without errors keeps every record, all counted as suspects.
  marks.SetResults(MakeBlock({{.first = 10}, {.first = 30, .cls = MarkClass::Found}}));
  ASSERT_TRUE(ClearMarksOfColour(marks, false));
  EXPECT_EQ(marks.results()->count(), 2);
  EXPECT_EQ(marks.results()->header.suspects, 2);
  // This drops the block itself and not just its records, so the clear by colour that follows has
  // nothing to work on and returns false.
  EXPECT_TRUE(ClearAllMarks(marks));
  EXPECT_FALSE(marks.results());
  EXPECT_FALSE(ClearMarksOfColour(marks, false));
}

TEST(MarkNavigation, ClearsRefusedWhileARunOwnsTheResults) {
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 10}}));
  ASSERT_TRUE(marks.InitResultsBlock());
  // The run's record starts at 10 so that the calls at caret 10 have a mark to hit. Their refusal
  // then comes from the run and not from an empty spot.
  marks.AppendRunRecord(testing::MakeMark({.first = 10}));
  EXPECT_FALSE(ClearAllMarks(marks));
  EXPECT_FALSE(ClearMarksOfColour(marks, true));
  EXPECT_FALSE(ClearCurrentMark(marks, 10));
  EXPECT_FALSE(ToggleMarkAtCaret(marks, 10));
  // One record, not two: InitResultsBlock began a block without the mark set before it, and the
  // refused calls left the appended one alone.
  EXPECT_EQ(marks.results()->count(), 1);
}

TEST(MarkNavigation, ReportSelIsKeptInTheListedBlock) {
  DocumentMarks marks;
  marks.SetReportSel(5, false);
  EXPECT_EQ(marks.report_sel, 0);
  marks.SetResults(MakeBlock({{.first = 10}, {.first = 20}}));
  struct Case {
    int asked, kept;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {1000, 1}};
  // The selection is held within 0 to count - 1, here 0 to 1, so 1000 becomes 1.
  for (const Case& c : cases) {
    marks.SetReportSel(c.asked, false);
    EXPECT_EQ(marks.report_sel, c.kept) << c.asked;
  }
  marks.SetReportSel(1, true);  // no find marks
  EXPECT_EQ(marks.report_sel, 0);
}

TEST(MarkNavigation, DeactivatedWordIsSkippedByTheMenuWalk) {
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 10, .word = "ab"}, {.first = 20, .word = "cd"}, {.first = 30, .word = "AB"}}));
  // Words match without regard to ASCII case, so "ab" also turns off "AB" at 30. The records stay
  // in the block with their indices, hence the popup walk below can still stop at 2.
  EXPECT_TRUE(DeactivateWord(marks, "ab"));
  EXPECT_EQ(marks.results()->records[0].valid, 0);
  EXPECT_EQ(marks.results()->records[2].valid, 0);
  EXPECT_EQ(NextMarkTarget(*marks.results(), 20), std::nullopt);
  EXPECT_EQ(PopupNextTarget(*marks.results(), 20), 2);
  EXPECT_FALSE(DeactivateWord(marks, ""));
}

TEST(MarkNavigation, PopupCornerAndLeaderLine) {
  const Rect visible{0, 0, 1000, 800};
  // The popup goes to the screen corner opposite the mark, 40 from the edges: for quadrant 1 that
  // is x = 1920 - 300 - 40 = 1580 and y = 1080 - 200 - 40 = 840. The last mark has its top left
  // corner on the middle (500, 400) and its body beyond, so that corner decides and a tie counts
  // as upper left.
  struct Case {
    PageRect mark;
    int quadrant;
    Point top_left;
  } cases[] = {
      {{100, 100, 200, 120}, 1, {1920 - 300 - 40, 1080 - 200 - 40}},
      {{600, 100, 700, 120}, 2, {40, 1080 - 200 - 40}},
      {{100, 500, 200, 520}, 3, {1920 - 300 - 40, 40}},
      {{600, 500, 700, 520}, 4, {40, 40}},
      {{500, 400, 600, 420}, 1, {1920 - 300 - 40, 1080 - 200 - 40}},  // on the middle: upper left
  };
  for (const Case& c : cases) {
    PopupPlace place = CalcPopupPosition(visible, c.mark, 1920, 1080, 300, 200);
    EXPECT_EQ(place.quadrant, c.quadrant) << c.mark.left;
    EXPECT_EQ(place.screen_top_left, c.top_left) << c.mark.left;
  }
  const Rect mark{10, 20, 30, 40}, popup{100, 200, 300, 400};
  // The line joins the facing corners of the two rectangles. In quadrant 1 it runs from the mark's
  // bottom right to the popup's top left; in quadrant 2 it starts at the popup instead, and in 3
  // and 4 it ends at the mark.
  std::optional<Line> line = LeaderLine(mark, popup, 1);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->from, (Point{30, 40}));
  EXPECT_EQ(line->to, (Point{100, 200}));
  EXPECT_EQ(LeaderLine(mark, popup, 2)->from, (Point{300, 200}));
  EXPECT_EQ(LeaderLine(mark, popup, 3)->to, (Point{30, 20}));
  EXPECT_EQ(LeaderLine(mark, popup, 4)->to, (Point{10, 20}));
  EXPECT_FALSE(LeaderLine(mark, popup, 0));
  EXPECT_FALSE(LeaderLine(mark, popup, 5));
}

}  // namespace
}  // namespace quorvex
