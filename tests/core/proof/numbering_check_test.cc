/*
 * Checks caption numbering at three levels: reading a number from a byte range, reading a caption
 * with one or two numbers, and running the whole checker over scripted lines to see which captions
 * it marks. Lengths and offsets count GBK bytes, two to a Chinese character.
 */
#include <gtest/gtest.h>

#include "tests/support/checker_run.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::CheckerRun;
using testing::Gbk;
using testing::ScriptedSegment;

TEST(NumberingCheck, ParseNumber) {
  struct Case {
    std::string text;
    size_t from, to;
    int32_t value;
    // Counts the bytes skipped before the digits too, and is set even when the value is 0:
    // 图1234567 has one digit too many and gives 0 with 2 + 7 = 9.
    size_t length;
  } cases[] = {
      {Gbk("图12"), 0, 10, 12, 4},
      {Gbk("图１２"), 0, 10, 12, 6},
      {Gbk("图3-4"), 0, 3, 3, 3},
      {Gbk("图123456"), 0, 10, 123456, 8},
      {Gbk("图1234567"), 0, 20, 0, 9},
      {Gbk("图12345678"), 0, 20, 0, 10},
      {Gbk("图"), 0, 10, 0, 2},
      {"-7x", 0, 10, 7, 2},
  };
  for (const Case& c : cases) {
    size_t len = 99;
    EXPECT_EQ(CProofChecker::ParseNumber(c.text, c.from, c.to, &len), c.value) << c.text;
    EXPECT_EQ(len, c.length) << c.text;
  }
}

TEST(NumberingCheck, ParseCaption) {
  struct Case {
    int type;
    std::string text;
    bool found;
    int32_t n, m;
    // The end lies past the last digit, not past a closing bracket: 式（3） gives 2 + 2 + 1 = 5. The
    // plain form's start skips its blank, while the in-line form starts at 0 and needs two
    // numbers.
    size_t start, end;
  } cases[] = {
      {2, Gbk("图1 流程"), true, 1, 0, 0, 3},
      {3, Gbk("表2-1 数据"), true, 2, 1, 0, 5},
      {3, Gbk("表2—3"), true, 2, 3, 0, 6},
      {3, Gbk("表2ˉ3"), true, 2, 3, 0, 6},
      {4, Gbk("式（3）"), true, 3, 0, 0, 5},
      {2, Gbk("见图1"), false, 0, 0, 0, 0},
      {2, Gbk(" 图4 一个"), true, 4, 0, 1, 4},  // one blank: the plain form
      {2, Gbk("  图1-2 两个"), true, 1, 2, 0, 7},  // blanks: the in-line form
      {2, Gbk("  图4 两个"), false, 0, 0, 0, 0},
      {3, Gbk("图1"), false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Caption cap;
    const bool found = CProofChecker::ParseCaption(c.type, c.text, &cap);
    EXPECT_EQ(found, c.found) << c.text;
    if (!found || !c.found) continue;
    EXPECT_EQ(cap.first, c.n) << c.text;
    EXPECT_EQ(cap.second, c.m) << c.text;
    EXPECT_EQ(cap.start, c.start) << c.text;
    EXPECT_EQ(cap.end, c.end) << c.text;
  }
}

std::vector<std::string> Marked(const std::vector<std::string>& lines) {
  std::vector<ScriptedSegment> s;
  // One line per segment, each on its own line of the page.
  for (size_t i = 0; i < lines.size(); ++i)
    s.push_back({.text = lines[i], .first = 100 + 400 * static_cast<int32_t>(i), .line_top = 200 + 300 * static_cast<int32_t>(i)});
  CheckerRun run(CheckKind::Numbering, s);
  std::vector<std::string> out;
  for (const MarkRecord& m : run.Marks()) {
    EXPECT_EQ(m.flags, MarkFlags::SequenceNumberWrong);
    EXPECT_EQ(m.markClass, 2);
    out.push_back(m.word);
  }
  return out;
}

TEST(NumberingCheck, Sequences) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    V lines;
    // A wrong number becomes the new reference, so 图5 passes after the marked 图4. The first
    // caption of a type need not be 1, as 式（2） shows.
    V marks;
  } cases[] = {
      {"图1 图2 图4 图5: 图4", {Gbk("图1 甲"), Gbk("图2 乙"), Gbk("图4 丙"), Gbk("图5 丁")}, {Gbk("图4")}},
      {"表2-1 表2-2 表3-1 right", {Gbk("表2-1 甲"), Gbk("表2-2 乙"), Gbk("表3-1 丙")}, {}},
      {"表2-1 表2-3", {Gbk("表2-1 甲"), Gbk("表2-3 乙")}, {Gbk("表2-3")}},
      {"表3-2 after 表2-2", {Gbk("表2-1 甲"), Gbk("表2-2 乙"), Gbk("表3-2 丙")}, {Gbk("表3-2")}},
      {"a sentence is no caption", {Gbk("图1 甲"), Gbk("图3所示。")}, {}},
      {"a line ending in a comma may be one", {Gbk("图1 甲"), Gbk("图3甲，")}, {Gbk("图3")}},
      {"too many digits: no number", {Gbk("图12345678 甲")}, {}},
      {"types count apart", {Gbk("图1 甲"), Gbk("表1 乙"), Gbk("式（2）"), Gbk("图2 丙")}, {}},
      {"formula out of sequence", {Gbk("式（1）"), Gbk("式（3）")}, {Gbk("式（3")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Marked(c.lines), c.marks) << c.name;
}

TEST(NumberingCheck, CaptionInRunningTextIgnored) {
  // The second segment goes on the line of the first, right after its last character.
  std::vector<ScriptedSegment> s = {{.text = Gbk("图1 甲"), .first = 100, .line_top = 200},
                                    {.text = Gbk("图5 乙"), .first = 500, .line_top = 200}};
  // The left edge 100 plus two half-width characters of 54 and two full-width ones of 108 gives
  // 424, where the first text ends. On its own line, 图5 after 图1 would break the sequence.
  s[1].rects = testing::LayOut(s[1].text, 200, 100 + 54 * 2 + 108 * 2);
  CheckerRun run(CheckKind::Numbering, s);
  EXPECT_TRUE(run.Marks().empty());
}

}  // namespace
}  // namespace quorvex
