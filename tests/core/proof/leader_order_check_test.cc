/*
 * Runs the leader order check over scripted segments and compares the marks with a table. The
 * tests go through RunLeaders, which builds a checker, gathers its marks and reduces each to word,
 * first suggestion and segment number. The list order is the required one: a name found out of
 * order gets a mark whose suggestion names the other leader.
 */
#include <gtest/gtest.h>

#include "tests/support/checker_run.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::CheckerRun;
using testing::Gbk;
using testing::ScriptedSegment;

struct Found {
  std::string word;
  std::string sugg;
  int segment;
  bool operator==(const Found&) const = default;
};

// Relies on segments starting at 100, 500, 900 and so on: a mark with segStart 500 gives (500 -
// 100) / 400 = 1.
std::vector<Found> RunLeaders(const std::vector<ScriptedSegment>& s, const std::vector<std::string>& leaders,
                       CheckKind kind = CheckKind::LeaderOrder) {
  CheckerRun run(kind, s, leaders);
  std::vector<Found> out;
  for (const MarkRecord& m : run.Marks()) out.push_back({m.word, m.sugg[0], (m.segStart - 100) / 400});
  return out;
}

// Across segments the later name is marked; within one segment the earlier is. A segment's
// end_flag makes the check forget the names before it.
TEST(LeaderOrderCheck, Orders) {
  const std::string jia = Gbk("甲"), yi = Gbk("乙"), bing = Gbk("丙");
  const std::string before_yi = Gbk("应在<乙>之前"), after_jia = Gbk("应在<甲>之后");
  const std::vector<std::string> list = {jia, yi};
  auto seg = [](std::string t, int i, int end_flag = 0) {
    return ScriptedSegment{.text = t, .first = 100 + 400 * i, .end_flag = end_flag};
  };
  struct Case {
    const char* name;
    std::vector<ScriptedSegment> s;
    std::vector<std::string> leaders;
    std::vector<Found> marks;
  } cases[] = {
      {"in order", {seg(jia + yi, 0)}, list, {}},
      {"乙 then 甲 in a later segment", {seg(yi + bing, 0), seg(bing + jia, 1)}, list, {{jia, before_yi, 1}}},
      {"乙 before 甲 in one segment", {seg(yi + jia, 0)}, list, {{yi, after_jia, 0}}},
      {"a block end starts over", {seg(yi, 0, 1), seg(jia, 1)}, list, {}},
      {"no list", {seg(yi + jia, 0)}, {}, {}},
      {"blank lines name nobody", {seg(yi + "  " + jia, 0)}, {"  ", yi, jia}, {}},
      {"off a character boundary", {seg("\xB0" + yi + jia, 0)}, list, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLeaders(c.s, c.leaders), c.marks) << c.name;
}

// Each name is 80 bytes. Cutting at 63 would split a two-byte character, so the word keeps 62.
TEST(LeaderOrderCheck, LongNamesFitTheFields) {
  std::string a, b;
  for (int i = 0; i < 40; ++i) a += Gbk("甲"), b += Gbk("乙");
  const auto marks = RunLeaders({{.text = b + a, .first = 100}}, {a, b});
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].word, b.substr(0, 62));
  EXPECT_LE(marks[0].sugg.size(), 63u);
  EXPECT_TRUE(gbk::IsBoundary(marks[0].sugg, marks[0].sugg.size()));
}

}  // namespace
}  // namespace quorvex
