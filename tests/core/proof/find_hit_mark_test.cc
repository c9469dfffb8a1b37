// A find-in-page hit as a pink mark of the results: a new block, a sorted insertion whose index
// is the new record's, a hit already marked, and results a run fills.
#include "proof/find_hit_mark.h"

#include <gtest/gtest.h>

#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

using testing::MakeBlock;
using testing::MakeMark;

TEST(FindHitMarkTest, NewBlockSortedInsertionAndTheIndexOfTheHit) {
  DocumentMarks marks;
  const MarkRecord hit = MakeMark({.first = 300, .word = "ABC"});
  ASSERT_EQ(PutFindHitMark(marks, hit), 0);
  const MarkBlock* one = marks.results();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->header.tag, kMarkBlockTag);
  EXPECT_EQ(one->header.version, 250);
  EXPECT_EQ(one->header.startPage, 0x70FF);
  EXPECT_EQ(one->header.errors, 0);
  EXPECT_EQ(one->header.suspects, 1);
  EXPECT_EQ(one->count(), 1);

  // Between two records: the index is the new record's, not the last one's.
  ASSERT_TRUE(marks.SetResults(MakeBlock({{100, MarkClass::Error}, {200}, {900}})));
  EXPECT_EQ(PutFindHitMark(marks, hit), 2);
  EXPECT_EQ(marks.results()->count(), 4);
  EXPECT_EQ(marks.results()->records[2].word, "ABC");
  EXPECT_EQ(marks.results()->header.suspects, 3);
  EXPECT_EQ(marks.previous_results(), nullptr);

  // Found again: the record there stays, once.
  EXPECT_EQ(PutFindHitMark(marks, MakeMark({.first = 200, .word = "XY"})), 1);
  EXPECT_EQ(marks.results()->count(), 4);
  EXPECT_EQ(marks.results()->records[1].word, "ab");
}

TEST(FindHitMarkTest, ResultsThatARunFillsStayAsTheyAre) {
  DocumentMarks marks;
  ASSERT_TRUE(marks.SetResults(MakeBlock({{100}})));
  ASSERT_TRUE(marks.InitResultsBlock());
  const MarkBlock before = *marks.results();
  EXPECT_EQ(PutFindHitMark(marks, MakeMark({.first = 50})), std::nullopt);
  EXPECT_EQ(*marks.results(), before);
  ASSERT_NE(marks.previous_results(), nullptr);
}

}  // namespace
}  // namespace quorvex
