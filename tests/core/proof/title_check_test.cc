/*
 * Runs the title check over scripted headings and compares the word and flags of each mark that
 * the flush delivers.
 */
#include <gtest/gtest.h>

#include "tests/support/checker_run.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::CheckerRun;
using testing::Gbk;
using testing::ScriptedSegment;

struct Heading {
  const char* text;
  int32_t font, height;
};

std::vector<std::pair<std::string, int32_t>> RunTitles(const std::vector<Heading>& headings) {
  std::vector<ScriptedSegment> s;
  for (size_t i = 0; i < headings.size(); ++i)
    s.push_back({.text = Gbk(headings[i].text), .first = 100 + 1000 * static_cast<int32_t>(i),
                 .font = headings[i].font, .char_height = headings[i].height});
  std::vector<MarkRecord> table;
  CheckerRun run(CheckKind::Titles, s, {}, &table);
  // The run itself reports no marks; they come out at the flush, which therefore has to follow it.
  EXPECT_TRUE(run.Marks().empty());
  OptionalMarkBlock results;
  run.checker->FlushTitleMarks(results);
  std::vector<std::pair<std::string, int32_t>> out;
  if (results)
    for (const MarkRecord& m : results->records) out.emplace_back(m.word, m.flags);
  return out;
}

TEST(TitleCheck, OddHeadingsOfALevel) {
  using V = std::vector<std::pair<std::string, int32_t>>;
  // Three headings use font 1, so only the fourth, in font 2, is marked, with flags 4.
  EXPECT_EQ(RunTitles({{"第一章 甲", 1, 108}, {"第二章 乙", 1, 108}, {"第三章 丙", 1, 108}, {"第四章 丁", 2, 108}}),
            (V{{Gbk("第四章 丁"), 4}}));
  // Heights 108 and 120 occur once each, so neither prevails and both headings get 0x10.
  EXPECT_EQ(RunTitles({{"第一章 甲", 1, 108}, {"第二章 乙", 1, 120}}),
            (V{{Gbk("第一章 甲"), 0x10}, {Gbk("第二章 乙"), 0x10}}));
  // A lone heading has nothing to differ from.
  EXPECT_EQ(RunTitles({{"第一章 甲", 1, 108}}), V{});
  // Levels are compared apart; running text and contents lines are no headings.
  EXPECT_EQ(RunTitles({{"第一章 甲", 1, 108}, {"1.2 概述", 3, 90}, {"今天天气好。", 5, 50},
                       {"第二章 乙 12………", 7, 80}, {"第三章 丙", 1, 108}}),
            V{});
}

}  // namespace
}  // namespace quorvex
