/*
 * Checks that mark counts and the error ratio come from the valid records of a block and the
 * character counts passed in, including the cases with no characters and no block.
 */
#include "proof/error_statistics.h"

#include <gtest/gtest.h>

#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

TEST(ErrorStatistics, CountsValidRecordsByClassAgainstTheCharacters) {
  MarkBlock block = testing::MakeBlock({{.first = 0, .cls = MarkClass::Error},
                                        {.first = 2, .cls = MarkClass::Error},
                                        {.first = 4, .cls = MarkClass::Error},
                                        {.first = 6, .cls = MarkClass::Suspect},
                                        {.first = 8, .cls = MarkClass::Suspect},
                                        {.first = 10, .cls = MarkClass::Error, .valid = 0}});
  const ErrorStatistics s = ComputeErrorStatistics(&block, CharCounts{1000, 900, 100});
  EXPECT_EQ(s.errors, 3);
  EXPECT_EQ(s.suspects, 2);
  EXPECT_EQ(s.total_marks, 5);  // the deactivated record is not counted
  EXPECT_EQ(s.chinese_chars, 900);
  EXPECT_EQ(s.english_chars, 100);
  EXPECT_EQ(s.total_chars, 1000);
  // Errors and suspects both count, over all characters: (3 + 2) / 1000 = 0.0050. Errors alone
  // would give 0.0030, and the deactivated record would raise it to 0.0060.
  EXPECT_EQ(s.ratio, "0.0050");

  // No characters, no results.
  EXPECT_EQ(ComputeErrorStatistics(&block, CharCounts{}).ratio, "0.0000");
  // A null block is accepted and counts as one without marks.
  const ErrorStatistics none = ComputeErrorStatistics(nullptr, CharCounts{10, 10, 0});
  EXPECT_EQ(none.total_marks, 0);
  EXPECT_EQ(none.ratio, "0.0000");
}

}  // namespace
}  // namespace quorvex
