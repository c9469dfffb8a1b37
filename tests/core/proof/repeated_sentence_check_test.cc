/*
 * Checks that sentences occurring more than once are marked, and that they are compared by a
 * signature of length, byte sum and weighted sum. Scripted segments go through the whole checker,
 * while the signature is also computed directly to pin its arithmetic.
 */
#include <gtest/gtest.h>

#include "tests/support/checker_run.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::CheckerRun;
using testing::Gbk;
using testing::ScriptedSegment;

std::vector<ScriptedSegment> Script(const std::vector<std::string>& texts) {
  std::vector<ScriptedSegment> s;
  for (size_t i = 0; i < texts.size(); ++i) s.push_back({.text = texts[i], .first = 100 + 400 * static_cast<int32_t>(i)});
  return s;
}

// (segment index, word) of each mark.
std::vector<std::pair<int, std::string>> RunRepeats(const std::vector<std::string>& texts) {
  CheckerRun run(CheckKind::RepeatedSentences, Script(texts));
  std::vector<std::pair<int, std::string>> out;
  for (const MarkRecord& m : run.Marks()) {
    EXPECT_EQ(m.markClass, 2);
    out.emplace_back((m.segStart - 100) / 400, m.word);
  }
  return out;
}

TEST(RepeatedSentenceCheck, Repeats) {
  const std::string a = Gbk("今天的天气很好。"), b = Gbk("明天会下雨吗？"), shortie = Gbk("好的。");
  using V = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    // The first occurrence is marked once its repeat turns up, and a third one adds just its own
    // mark.
    V marks;
  } cases[] = {
      {"no repeat", {a, b}, {}},
      {"three times: first and second at the second, the third alone", {a, b, a, a}, {{0, a}, {2, a}, {3, a}}},
      {"short segments are never compared", {shortie, shortie}, {}},
      {"the word starts after leading blanks", {"  " + a, "  " + a}, {{0, a}, {1, a}}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunRepeats(c.texts), c.marks) << c.name;
}

TEST(RepeatedSentenceCheck, EqualSignaturesCountAsRepeats) {
  // Swapping bytes 0 and 16 keeps length, byte sum and weighted sum (equal weights).
  std::string x = "abcdefghijklmnopqrstuvwxyz";
  std::string y = x;
  std::swap(y[0], y[16]);
  ASSERT_NE(x, y);
  TextSegment sx, sy;
  sx.text = x, sy.text = y;
  // Offsets run parallel to the text, one per byte, and the signature takes its first and last
  // offset from them.
  sx.offsets.assign(x.size(), 0), sy.offsets.assign(y.size(), 0);
  const SentenceSignature gx = CProofChecker::ComputeSignature(sx), gy = CProofChecker::ComputeSignature(sy);
  EXPECT_EQ(gx.weightedSum, gy.weightedSum);
  // The texts differ, yet both are marked: equal signatures are enough, with no comparison of the
  // text itself.
  EXPECT_EQ(RunRepeats({x, y}).size(), 2u);
}

TEST(RepeatedSentenceCheck, SignatureOfSignedBytes) {
  TextSegment s;
  s.text = std::string("\xB0\xA1", 2) + "A";  // -80, -95, 65
  s.offsets = {10, 10, 14};
  const SentenceSignature g = CProofChecker::ComputeSignature(s);
  // Bytes count as signed, with weights 1, 3 and 5 here: -80 - 285 + 325 = -40. The plain sum -110
  // wraps to 65426 in 16 bits.
  EXPECT_EQ(g.weightedSum, -80 * 1 + -95 * 3 + 65 * 5);
  EXPECT_EQ(g.byteSum, static_cast<uint16_t>(-80 - 95 + 65));
  EXPECT_EQ(g.length, 3);
  EXPECT_EQ(g.firstOffset, 10);
  EXPECT_EQ(g.lastOffset, 14);
}

TEST(RepeatedSentenceCheck, LongSentenceWordCutOnACharacter) {
  std::string longer = "x";
  for (int i = 0; i < 40; ++i) longer += Gbk("字");
  const auto marks = RunRepeats({longer, longer});
  ASSERT_EQ(marks.size(), 2u);
  // The sentence has 81 bytes; one more character would bring the word to 65.
  EXPECT_EQ(marks[0].second.size(), 63u);  // "x" and 31 characters; the next starts at 63
  CheckerRun run(CheckKind::RepeatedSentences, Script({longer, longer}));
  for (const MarkRecord& m : run.Marks()) {
    EXPECT_EQ(m.pos[0], m.segStart);
    // Byte 62 is the second half of the 31st Chinese character, which sits 31 cells after the x.
    EXPECT_EQ(m.pos[62], m.segStart + 4 * 31);
  }
}

TEST(RepeatedSentenceCheck, TableHoldsFirstEntriesOnly) {
  const std::string a = Gbk("今天的天气很好。"), b = Gbk("明天会下雨吗？");
  CheckerRun run(CheckKind::RepeatedSentences, Script({a, b, a, a, b}));
  // Run for its effect on the table; the marks themselves are not needed.
  run.Marks();
  EXPECT_EQ(run.checker->signature_count(), 2);
}

}  // namespace
}  // namespace quorvex
