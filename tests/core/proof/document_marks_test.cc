#include "proof/document_marks.h"

#include <gtest/gtest.h>

#include "platform/coding.h"
#include "platform/file_io.h"
#include "proof/chk_file.h"
#include "tests/support/mark_factory.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::FirstPositions;
using testing::MakeBlock;
using testing::MakeMark;
using testing::Words;

constexpr MarkClass E = MarkClass::Error;
constexpr MarkClass S = MarkClass::Suspect;

// A kind-0 page memory with Baseline cells at 64 and 200.
PageMemory Memory() {
  std::string m(400, '\0');
  for (int w = 0; w < 8; w += 2) EncodeU16(&m[2 * w], 0x8003);
  EncodeU16(&m[64], 0x8001);
  EncodeU16(&m[200], 0x8001);
  return PageMemory(m);
}

TEST(DocumentMarksRun, AppendCountsAndGrowsFiftyAtATime) {
  DocumentMarks marks;
  ASSERT_TRUE(marks.InitResultsBlock());
  EXPECT_FALSE(marks.previous_results());
  ASSERT_TRUE(marks.results());
  EXPECT_EQ(marks.results()->count(), 0);
  EXPECT_EQ(marks.run_mark_capacity(), 50);
  for (int i = 0; i < 49; ++i) marks.AppendRunRecord(MakeMark({.first = i, .cls = i % 2 ? E : S}));
  EXPECT_EQ(marks.run_mark_capacity(), 50);
  marks.AppendRunRecord(MakeMark({.first = 49, .cls = MarkClass::Found}));  // counts in neither
  EXPECT_EQ(marks.run_mark_capacity(), 100);
  EXPECT_EQ(marks.run_mark_count(), 50);
  EXPECT_EQ(marks.results()->count(), 50);
  EXPECT_EQ(marks.results()->header.errors, 24);
  EXPECT_EQ(marks.results()->header.suspects, 25);
}

TEST(DocumentMarksRun, CloseMergesWithTheEarlierResultsAndSetsLineStarts) {
  DocumentMarks marks;
  ASSERT_TRUE(marks.SetResults(MakeBlock({{.first = 10, .word = "old"}, {.first = 50, .word = "z"},
                                          {.first = 300, .word = "kept", .valid = 0}})));
  ASSERT_TRUE(marks.InitResultsBlock());
  ASSERT_TRUE(marks.previous_results());
  marks.AppendRunRecord(MakeMark({.first = 250, .cls = E, .word = "b", .seg_start = 240}));
  marks.AppendRunRecord(MakeMark({.first = 10, .cls = E, .word = "new", .seg_start = 100}));
  marks.AppendRunRecord(MakeMark({.first = 10, .cls = E, .word = "dup", .seg_start = 100}));
  const PageMemory memory = Memory();
  marks.CloseResultsRun(memory, 0);
  EXPECT_FALSE(marks.run_active());
  EXPECT_FALSE(marks.previous_results());
  ASSERT_TRUE(marks.results());
  // The run's records sorted and compacted, merged so that the earlier "old" at 10 is gone;
  // the earlier deactivated record stays with valid 0.
  EXPECT_EQ(Words(*marks.results()), (std::vector<std::string>{"new", "z", "b", "kept"}));
  EXPECT_EQ(marks.results()->records[3].valid, 0);
  EXPECT_EQ(marks.results()->records[0].lineStart, 64);
  EXPECT_EQ(marks.results()->records[2].lineStart, 200);
  EXPECT_EQ(marks.results()->header.errors, 2);
}

TEST(DocumentMarksRun, BatchFindAndFindAllClose) {
  const PageMemory memory = Memory();
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 20, .word = "earlier"}}));
  ASSERT_TRUE(marks.InitResultsBlock());
  marks.AppendRunRecord(MakeMark({.first = 5, .word = "hit"}));
  marks.CloseBatchFindRun(false, memory, 0);
  EXPECT_EQ(Words(*marks.results()), std::vector<std::string>{"earlier"});

  ASSERT_TRUE(marks.InitResultsBlock());
  marks.AppendRunRecord(MakeMark({.first = 5, .word = "hit"}));
  marks.CloseBatchFindRun(true, memory, 0);
  EXPECT_EQ(Words(*marks.results()), (std::vector<std::string>{"hit", "earlier"}));

  // Find-all: page hits counted by their class and stored as Found, sorted at the page pass's
  // end; the source pass appends after them and is not sorted.
  ASSERT_TRUE(marks.InitFindMarksBlock(true));
  marks.AppendRunRecord(MakeMark({.first = 90, .cls = S}));
  marks.AppendRunRecord(MakeMark({.first = 80, .cls = S}));
  marks.CloseFindAllPageRun(memory, 0);
  ASSERT_TRUE(marks.InitFindMarksBlock(false));
  EXPECT_EQ(marks.run_mark_count(), 2);
  marks.AppendRunRecord(MakeMark({.first = 7, .cls = S, .side = 1}));
  marks.CloseFindAllSourceRun();
  EXPECT_EQ(FirstPositions(*marks.find_marks()), (std::vector<int32_t>{80, 90, 7}));
  for (const MarkRecord& r : marks.find_marks()->records) EXPECT_EQ(r.markClass, 10);
  // Two recounted at the page pass's end, one counted by the Suspect class its step gave.
  EXPECT_EQ(marks.find_marks()->header.suspects, 3);

  // Find marks cleared between the passes: the source pass starts a new block.
  ASSERT_TRUE(marks.InitFindMarksBlock(true));
  marks.CloseFindAllPageRun(memory, 0);
  ASSERT_TRUE(marks.SetFindMarks(std::nullopt));
  ASSERT_TRUE(marks.InitFindMarksBlock(false));
  marks.AppendRunRecord(MakeMark({.first = 3, .side = 1}));
  marks.CloseFindAllSourceRun();
  EXPECT_EQ(FirstPositions(*marks.find_marks()), std::vector<int32_t>{3});
}

TEST(DocumentMarksRun, NothingElseChangesABlockARunOwns) {
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 10, .word = "ab"}}));
  ASSERT_TRUE(marks.InitResultsBlock());
  marks.AppendRunRecord(MakeMark({.first = 5, .word = "ab"}));
  const MarkBlock* during = marks.results();

  EXPECT_FALSE(marks.SetResults(std::nullopt));                 // clear all marks
  EXPECT_EQ(marks.EditResults(), nullptr);                      // toggle, clear one, deactivate
  EXPECT_FALSE(marks.PutWrongWord(MakeMark({.first = 7, .cls = E})));
  EXPECT_FALSE(marks.DropPreviousResults());
  EXPECT_FALSE(marks.LoadCheckResults("/nowhere/x.s2"));
  EXPECT_FALSE(marks.InitResultsBlock());                       // a second run
  EXPECT_FALSE(marks.InitFindMarksBlock(true));
  EXPECT_EQ(marks.results(), during);
  EXPECT_EQ(marks.results()->count(), 1);
  ASSERT_TRUE(marks.previous_results());
  EXPECT_EQ(marks.previous_results()->count(), 1);
  // The find marks are not the run's: they stay editable.
  EXPECT_TRUE(marks.SetFindMarks(MakeBlock({{.first = 1}})));
  EXPECT_NE(marks.EditFindMarks(), nullptr);

  // Saving now writes what the run's close would give, never the half-built block alone.
  quorvex::testing::TempDir temp;
  const std::string page = temp.File("b.s2");
  ASSERT_TRUE(marks.SaveCheckResults(page).ok());
  OptionalMarkBlock saved = LoadCheckResultsFile(ChkPathFor(page));
  ASSERT_TRUE(saved);
  EXPECT_EQ(FirstPositions(*saved), (std::vector<int32_t>{5, 10}));
  EXPECT_EQ(marks.results()->count(), 1);  // the run's block itself is untouched

  marks.CloseResultsRun(PageMemory(), 0);
  EXPECT_TRUE(marks.SetResults(std::nullopt));
  EXPECT_FALSE(marks.results());
}

TEST(DocumentMarksSource, ShiftMovesOnlyValidSourceSidePositions) {
  struct Case {
    int32_t from, delta;
    std::vector<int32_t> positions;  // of the 4-byte source mark at 100
    bool moved;
  };
  const Case cases[] = {
      {50, 2, {102, 103, 104, 105}, true},
      {102, 2, {100, 101, 104, 105}, true},
      {200, 2, {100, 101, 102, 103}, false},
      {100, -3, {97, 98, 99, 100}, true},
  };
  for (const Case& c : cases) {
    DocumentMarks marks;
    marks.SetResults(MakeBlock({{.first = 100, .word = "abcd", .side = 1}, {.first = 100, .word = "abcd"},
                                {.first = 100, .word = "abcd", .side = 1, .valid = 0}}));
    marks.SetFindMarks(MakeBlock({{.first = 100, .word = "abcd", .side = 1}}));
    marks.ShiftSourceMarks(c.from, c.delta);
    const MarkRecord& src = marks.results()->records[0];
    EXPECT_EQ(std::vector<int32_t>(src.pos.begin(), src.pos.begin() + 4), c.positions) << c.from;
    EXPECT_EQ(std::vector<int32_t>(marks.find_marks()->records[0].pos.begin(),
                                   marks.find_marks()->records[0].pos.begin() + 4),
              c.positions);
    EXPECT_EQ(marks.results()->records[1].pos[0], 100);  // page side
    EXPECT_EQ(marks.results()->records[2].pos[0], 100);  // invalid
    EXPECT_EQ(marks.results()->records[0].pos[4], 0);    // beyond the word
    EXPECT_EQ(marks.marks_moved, c.moved) << c.from;
  }
  // Only find marks moved: the results' flag stays.
  DocumentMarks marks;
  marks.SetFindMarks(MakeBlock({{.first = 100, .side = 1}}));
  marks.ShiftSourceMarks(0, 1);
  EXPECT_FALSE(marks.marks_moved);
  // Positions from an outside file at the edge of the range do not wrap.
  marks.SetResults(MakeBlock({{.first = 0x7FFFFFF0, .word = "a", .side = 1}}));
  marks.ShiftSourceMarks(0, 0x100);
  EXPECT_EQ(marks.results()->records[0].pos[0], 0x7FFFFFFF);
}

TEST(DocumentMarksSource, SourceClassAndPageCounts) {
  DocumentMarks marks;
  EXPECT_EQ(marks.GetSourceMarkClass(5), 0);
  EXPECT_EQ(marks.CountPageMarks(3), 0);
  marks.SetResults(MakeBlock({{.first = 10, .cls = E, .word = "ab", .side = 1}, {.first = 11, .cls = S, .word = "ab"},
                              {.first = 30, .cls = E, .word = "ab", .side = 1, .valid = 0}}));
  marks.SetFindMarks(MakeBlock({{.first = 30, .cls = MarkClass::Found, .word = "ab", .side = 1}}));
  const std::pair<int32_t, int> cases[] = {{10, 1}, {11, 1}, {12, 0}, {30, 10}, {31, 10}, {9, 0}};
  for (auto [pos, cls] : cases) EXPECT_EQ(marks.GetSourceMarkClass(pos), cls) << pos;
  const std::pair<int, int> counts[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {99, 1}, {-4, 0}};
  for (auto [n, expected] : counts) EXPECT_EQ(marks.CountPageMarks(n), expected) << n;
}

TEST(DocumentMarksFile, SaveAndLoadBesideThePageFile) {
  quorvex::testing::TempDir temp;
  const std::string page = temp.File("book/ch1.s2");
  temp.MakeDir("book");
  DocumentMarks marks;
  marks.SetResults(MakeBlock({{.first = 10, .cls = E}}));
  ASSERT_TRUE(marks.SaveCheckResults(page).ok());
  EXPECT_TRUE(FileExists(temp.File("book/ch1.chk")));
  DocumentMarks reopened;
  ASSERT_TRUE(reopened.LoadCheckResults(page));
  ASSERT_TRUE(reopened.results());
  EXPECT_EQ(*reopened.results(), *marks.results());
  // After "clear all marks" a save deletes the file.
  reopened.SetResults(std::nullopt);
  ASSERT_TRUE(reopened.SaveCheckResults(page).ok());
  EXPECT_FALSE(FileExists(temp.File("book/ch1.chk")));
  ASSERT_TRUE(reopened.LoadCheckResults(page));
  EXPECT_FALSE(reopened.results());
}

}  // namespace
}  // namespace quorvex
