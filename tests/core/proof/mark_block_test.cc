/*
 * Checks the operations that keep a block of marks in position order and its header counters in
 * step with its records. Blocks are built from short mark specs, passed through one operation,
 * then read back as words or first positions together with the error and suspect counts. Some
 * operations change the block in place and others return a new one, so the tests also fix which
 * header fields survive. An absent block, as an empty optional or a null pointer, is a legal input
 * throughout, but the operations answer it differently.
 */
#include "proof/mark_block_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/coding.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::FirstPositions;
using testing::MakeBlock;
using testing::MakeMark;
using testing::MarkSpec;
using testing::Words;

constexpr MarkClass E = MarkClass::Error;
constexpr MarkClass S = MarkClass::Suspect;
// Found has no counter of its own and is counted with the suspects: one F, one E and one S give
// errors 1 and suspects 2.
constexpr MarkClass F = MarkClass::Found;

// The sort is not stable, and the order it leaves among equal keys decides which duplicate
// survives. In the first case compaction walks E C D B A: E is invalid and goes, C stays, D stays
// because its side differs from C's, B repeats D's position and side and goes, and A stays. That
// leaves three suspects.
TEST(MarkBlockSort, ExchangeSortThenCompaction) {
  struct Case {
    const char* name;
    MarkBlock in;
    std::vector<std::string> words;
    uint16_t errors, suspects;
  };
  const Case cases[] = {
      // Sorted by the exchange sort to E C D B A; B then has the position and side of D.
      {"equal keys", MakeBlock({{.first = 30, .word = "A"}, {.first = 10, .word = "B"},
                                {.first = 10, .word = "C", .side = 1}, {.first = 10, .word = "D"},
                                {.first = 5, .word = "E", .valid = 0}}),
       {"C", "D", "A"}, 0, 3},
      {"one invalid record stays", MakeBlock({{.first = 5, .word = "x", .valid = 0}}), {"x"}, 0, 0},
      {"all invalid", MakeBlock({{.first = 5, .valid = 0}, {.first = 3, .valid = 0}}), {}, 0, 0},
      {"same position, other side", MakeBlock({{.first = 10, .word = "p"}, {.first = 10, .word = "s", .side = 1}}),
       {"p", "s"}, 0, 2},
      {"same position and side", MakeBlock({{.first = 10, .word = "x"}, {.first = 10, .word = "y"}}), {"x"}, 0, 1},
      {"recount", MakeBlock({{.first = 3, .cls = F, .word = "f"}, {.first = 2, .cls = E, .word = "e"},
                             {.first = 1, .cls = S, .word = "s"}}),
       {"s", "e", "f"}, 1, 2},
  };
  for (const Case& c : cases) {
    OptionalMarkBlock block = c.in;
    // A start page unlike the default shows that sorting keeps the header and rewrites only the
    // counters.
    block->header.startPage = 9;
    SortAndCompactMarks(block);
    // Even when every record is invalid the block stays present, with no records in it.
    ASSERT_TRUE(block.has_value()) << c.name;
    EXPECT_EQ(Words(*block), c.words) << c.name;
    EXPECT_EQ(block->header.startPage, 9) << c.name;
    // A lone record is left as it is, even an invalid one, so the counters in the table are
    // compared only for blocks with something to sort.
    if (c.in.records.size() >= 2) {
      EXPECT_EQ(block->header.errors, c.errors) << c.name;
      EXPECT_EQ(block->header.suspects, c.suspects) << c.name;
    }
  }
  // Sorting an absent block must not create one.
  OptionalMarkBlock none;
  SortAndCompactMarks(none);
  EXPECT_FALSE(none.has_value());
}

// The two sorted lists are interleaved by first position. At 10 both have a record: x from the run
// stays and y goes, so five records become four, with x as the one error and b, a and c as
// suspects.
TEST(MarkBlockMerge, RunRecordWinsAtAnEqualPosition) {
  MarkBlock run = MakeBlock({{.first = 10, .cls = E, .word = "x"}, {.first = 20, .word = "a"}});
  run.header.startPage = 4;
  MarkBlock earlier = MakeBlock({{.first = 10, .word = "y", .valid = 0}, {.first = 15, .word = "b"},
                                 {.first = 25, .word = "c"}});
  earlier.header.startPage = 8;
  // This tag must not reach the merged block, which gets the standard one, but it does survive in
  // the plain copy made when there is no run block.
  earlier.header.tag = {'X', 'X', 'X', 'X'};

  OptionalMarkBlock merged = MergeMarkBlocks(&run, &earlier);
  ASSERT_TRUE(merged);
  EXPECT_EQ(Words(*merged), (std::vector<std::string>{"x", "b", "a", "c"}));
  EXPECT_EQ(FirstPositions(*merged), (std::vector<int32_t>{10, 15, 20, 25}));
  // The start page comes from the run's block (4), not from the earlier one (8).
  EXPECT_EQ(merged->header.startPage, 4);
  EXPECT_EQ(merged->header.tag, kMarkBlockTag);
  EXPECT_EQ(merged->header.errors, 1);
  EXPECT_EQ(merged->header.suspects, 3);

  // One side absent: an exact copy of the other, header included.
  EXPECT_EQ(MergeMarkBlocks(nullptr, &earlier), OptionalMarkBlock(earlier));
  EXPECT_EQ(MergeMarkBlocks(&run, nullptr), OptionalMarkBlock(run));
  EXPECT_FALSE(MergeMarkBlocks(nullptr, nullptr).has_value());
}

// The result is always a new block with recounted marks, even when nothing was added. Position
// alone decides a refusal: the mark at 20 is turned away although its word is new, and the
// counters stay at 0 and 2.
TEST(MarkBlockInsert, SortedInsertionRefusesATakenPosition) {
  struct Case {
    MarkSpec add;
    std::vector<int32_t> positions;
    uint16_t errors, suspects;
  };
  const Case cases[] = {
      {{.first = 15}, {10, 15, 20}, 0, 3},
      {{.first = 20, .word = "new"}, {10, 20}, 0, 2},  // refused: a copy without it
      {{.first = 30, .cls = E}, {10, 20, 30}, 1, 2},
      {{.first = 5}, {5, 10, 20}, 0, 3},
  };
  for (const Case& c : cases) {
    MarkBlock block = MakeBlock({{.first = 10}, {.first = 20}});
    block.header.startPage = 6;
    // Insertion keeps the start page of the source block but writes the standard tag over whatever
    // was there.
    block.header.tag = {'o', 'l', 'd', '!'};
    OptionalMarkBlock out = InsertMarkSorted(&block, MakeMark(c.add));
    ASSERT_TRUE(out);
    EXPECT_EQ(FirstPositions(*out), c.positions) << c.add.first;
    EXPECT_EQ(out->header.errors, c.errors) << c.add.first;
    EXPECT_EQ(out->header.suspects, c.suspects) << c.add.first;
    EXPECT_EQ(out->header.startPage, 6);
    EXPECT_EQ(out->header.tag, kMarkBlockTag);
  }
  // Without a block there is nothing to insert into, and none is made; PutWrongWordRecord, tested
  // below, does create one.
  EXPECT_FALSE(InsertMarkSorted(nullptr, MakeMark({})).has_value());
}

// Both operations match the whole word without regard to letter case and on either side, so "Ab"
// and "aB" each hit the first two records.
TEST(MarkBlockWords, RemovalRebuildsAndDeactivationKeepsCounters) {
  OptionalMarkBlock block = MakeBlock({{.first = 1, .cls = E, .word = "ab"}, {.first = 2, .word = "AB", .side = 1},
                                       {.first = 3, .word = "cd"}});
  MarkBlock copy = *block;
  // Deactivation only clears valid. The records keep their places, so indexes into the block still
  // hold, and the counters go on including them.
  DeactivateMarksOfWord(&copy, "Ab");
  EXPECT_EQ(copy.records[0].valid, 0);
  EXPECT_EQ(copy.records[1].valid, 0);
  EXPECT_EQ(copy.records[2].valid, 1);
  EXPECT_EQ(copy.header, block->header);

  // Removal works on the untouched original: it drops the two records and recounts, leaving only
  // "cd" as a suspect.
  RemoveMarksOfWord(block, "aB");
  ASSERT_TRUE(block);
  EXPECT_EQ(Words(*block), std::vector<std::string>{"cd"});
  EXPECT_EQ(block->header.errors, 0);
  EXPECT_EQ(block->header.suspects, 1);

  OptionalMarkBlock none;
  RemoveMarksOfWord(none, "x");
  DeactivateMarksOfWord(nullptr, "x");
  EXPECT_FALSE(none);
}

// An Error (1) becomes a Suspect (2) and the other way round, with one count moving between the
// counters: errors 1 and suspects 2 become 0 and 3, then return. An index outside the records is
// refused with false.
TEST(MarkBlockClass, ToggleMovesOneCountAndTwiceRestores) {
  MarkBlock block = MakeBlock({{.first = 1, .cls = E}, {.first = 2, .cls = S}, {.first = 3, .cls = F}});
  const MarkBlockHeader before = block.header;  // errors 1, suspects 2
  ASSERT_TRUE(ToggleMarkClass(block, 0));
  EXPECT_EQ(block.records[0].markClass, 2);
  EXPECT_EQ(block.header.errors, 0);
  EXPECT_EQ(block.header.suspects, 3);
  ASSERT_TRUE(ToggleMarkClass(block, 0));
  EXPECT_EQ(block.header, before);
  ASSERT_TRUE(ToggleMarkClass(block, 2));  // a find hit becomes an Error
  EXPECT_EQ(block.records[2].markClass, 1);
  EXPECT_FALSE(ToggleMarkClass(block, 3));
  EXPECT_FALSE(ToggleMarkClass(block, -1));
  // Counters of an outside block that disagree with its records never wrap below zero.
  MarkBlock odd = MakeBlock({{.first = 1, .cls = E}});
  // The record is still an Error, so toggling it would take one from a count that is already 0.
  odd.header.errors = 0;
  ToggleMarkClass(odd, 0);
  EXPECT_EQ(odd.header.errors, 0);
}

// A record's line start is the last Baseline cell at or before its segment start.
TEST(MarkBlockLines, SectionStartsFromBaselineCells) {
  testing::PageBuilder builder(0);
  const size_t first = builder.Baseline(400);
  builder.Text(500, "甲乙");
  // A rule whose operand cells begin with the Baseline word: not line starts.
  builder.Command(0x8006, 0, {{0x8001, 5}, {0x8001, 6}});
  const size_t second = builder.Baseline(600);
  builder.Text(500, "丙");
  const size_t third = builder.Baseline(800);
  builder.Text(500, "丁");
  builder.PageEnd();
  builder.DataEnd();
  const PageMemory memory(builder.Build().bytes);
  // The builder's positions are doubled to get the byte offsets that the search returns.
  const int32_t b1 = static_cast<int32_t>(2 * first), b2 = static_cast<int32_t>(2 * second),
                b3 = static_cast<int32_t>(2 * third);
  EXPECT_EQ(FindSectionOffsets(memory, 0), (std::vector<int32_t>{b1, b2, b3}));

  struct Case {
    int32_t seg_start, line_start;
  };
  // A segment starting exactly on a Baseline cell belongs to that line, while 4 bytes before the
  // second cell still belongs to the first. Before the first cell there is no line, which gives
  // kNoLineStart.
  const Case cases[] = {{b2 + 4, b2}, {b3 + 8, b3}, {b2, b2}, {b1, b1}, {b2 - 4, b1}, {b1 - 4, kNoLineStart}};
  for (const Case& c : cases) {
    MarkBlock block = MakeBlock({{.first = 1, .seg_start = c.seg_start}});
    AssignSectionStarts(memory, 0, &block);
    EXPECT_EQ(block.records[0].lineStart, c.line_start) << c.seg_start;
  }
  // No Baseline cell: nothing changes.
  MarkBlock block = MakeBlock({{.first = 1, .seg_start = 300}});
  // A value of its own tells a field left alone from one set to kNoLineStart.
  block.records[0].lineStart = 12;
  AssignSectionStarts(PageMemory(std::string(64, '\0')), 0, &block);
  EXPECT_EQ(block.records[0].lineStart, 12);
}

// A record at the same position with the same word, in either letter case, is replaced whatever
// its class, so a suspect turns into an error and the counters follow. Another word at that
// position does not block the new record, which goes in after it: ab at 10 lands in slot 1, behind
// cd.
TEST(MarkBlockWrongWord, DefinedWordReplacesOrGoesInOrder) {
  struct Case {
    const char* name;
    std::vector<MarkSpec> before;
    MarkSpec word;
    int slot;
    std::vector<std::string> words;
    uint16_t errors, suspects;
  };
  const Case cases[] = {
      {"no block", {}, {.first = 10, .cls = E, .word = "ab"}, 0, {"ab"}, 1, 0},
      {"same place twice", {{.first = 10, .cls = E, .word = "AB"}}, {.first = 10, .cls = E, .word = "ab"}, 0,
       {"ab"}, 1, 0},
      {"over a suspect", {{.first = 10, .cls = S, .word = "ab"}}, {.first = 10, .cls = E, .word = "ab"}, 0,
       {"ab"}, 1, 0},
      {"same place, other word", {{.first = 10, .word = "cd"}, {.first = 20, .word = "ef"}},
       {.first = 10, .cls = E, .word = "ab"}, 1, {"cd", "ab", "ef"}, 1, 2},
      {"before a later one", {{.first = 5, .word = "cd"}, {.first = 20, .word = "ef"}},
       {.first = 10, .cls = E, .word = "ab"}, 1, {"cd", "ab", "ef"}, 1, 2},
      {"at the end", {{.first = 5, .word = "cd"}}, {.first = 10, .cls = E, .word = "ab"}, 1, {"cd", "ab"}, 1, 1},
  };
  for (const Case& c : cases) {
    OptionalMarkBlock block;
    // With no earlier marks the optional stays empty, so the call itself has to create the block.
    if (!c.before.empty()) {
      block = NewMarkBlock();
      for (const MarkSpec& s : c.before) block->records.push_back(MakeMark(s));
      // Pushing records directly leaves the header counters behind, hence the recount before the
      // call.
      RecountMarks(*block);
    }
    // The return value is the index at which the record now stands, whether it replaced another or
    // was inserted.
    EXPECT_EQ(PutWrongWordRecord(block, MakeMark(c.word)), c.slot) << c.name;
    ASSERT_TRUE(block) << c.name;
    EXPECT_EQ(Words(*block), c.words) << c.name;
    EXPECT_EQ(block->header.errors, c.errors) << c.name;
    EXPECT_EQ(block->header.suspects, c.suspects) << c.name;
  }
}

}  // namespace
}  // namespace quorvex
