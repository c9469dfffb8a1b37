// The list-driven searches of the checker: measurement symbols, batch find's FindListWords and
// the one-segment slices of NextFindMark, over scripted segments.
#include <gtest/gtest.h>

#include "platform/gbk.h"
#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/gbk_text.h"
#include "tests/support/mark_factory_segments.h"

namespace quorvex {
namespace {

using testing::Gbk;
using testing::ScriptedSegment;
using testing::ScriptedSegments;

struct FindRun {
  FindRun(CheckKind kind, std::vector<ScriptedSegment> script, std::vector<std::string> symbols,
          std::vector<std::string> keywords = {}, bool find_all_mark = true)
      : memory(std::string(1024, '\0')) {
    CProofChecker::Services services;
    services.segments = std::make_unique<ScriptedSegments>(std::move(script));
    services.lexicon = &lexicon;
    services.settings.checkKind = static_cast<uint16_t>(kind);
    services.settings.findAllMark = find_all_mark;
    services.symbols = std::move(symbols);
    services.keywords = std::move(keywords);
    checker = std::make_unique<CProofChecker>(memory, 0, 0, std::move(services));
    checker->ResetMarkQueue();
  }
  // Every mark of the run as NextMark (measurement symbols) or NextFindMark hands them out.
  std::vector<MarkRecord> Marks(bool find) {
    std::vector<MarkRecord> out;
    for (int guard = 0; guard < 10000; ++guard) {
      MarkRecord m = find ? checker->NextFindMark() : checker->NextMark();
      if (m.markClass < 0) break;
      if (m.markClass > 0) out.push_back(m);
    }
    return out;
  }
  PageMemory memory;
  testing::FakeLexicon lexicon;
  std::unique_ptr<CProofChecker> checker;
};

// Byte positions (in the segment text) of the marks of one segment starting at offset 100.
std::vector<int> SymbolHits(const std::string& text, const std::vector<std::string>& symbols) {
  FindRun run(CheckKind::MeasurementSymbols, {{.text = text, .first = 100}}, symbols);
  std::vector<int> at;
  for (const MarkRecord& m : run.Marks(false)) {
    // One cell per character: the cell of the hit's first byte gives its character index.
    EXPECT_EQ(m.markClass, ClassValue(MarkClass::Suspect));
    at.push_back(static_cast<int>(gbk::OffsetOfChar(text, static_cast<size_t>(m.charIndex))));
  }
  return at;
}

TEST(MeasurementSymbols, StandsAsASymbolOfItsOwn) {
  const std::vector<std::string> kg = {"kg"};
  const std::string jia = Gbk("甲");
  struct Case {
    std::string text;
    std::vector<int> at;
  } cases[] = {
      {"kg 5", {}},                 // the very start of the text
      {" kg", {1}},                 // after a blank
      {jia + "kg", {2}},            // after a Chinese character
      {"(kg", {1}},                 // "(" is below 0x2C
      {"5kg", {}}, {"akg", {}}, {",kg", {}}, {".kg", {}},  // digit, letter, "," and "."
      {Gbk("，") + "kg", {}}, {Gbk("。") + "kg", {}}, {Gbk("！") + "kg", {}},  // clause punctuation
      {Gbk("、") + "kg", {2}},      // not clause punctuation
      {" kgs", {}},                 // a lower-case letter after it
      {" kgA", {1}}, {" kg.", {1}},
      {" kg kg", {1}},              // the first occurrence alone is examined
      {"5kg kg", {}},               // ... even when a later one would be marked
      {"\xB0kg kg", {}},            // the first occurrence is inside a two-byte character
  };
  for (const Case& c : cases) EXPECT_EQ(SymbolHits(c.text, kg), c.at) << c.text;

  // A two-byte symbol: after a digit it is not marked, after a blank it is.
  const std::string celsius = Gbk("℃");
  EXPECT_EQ(SymbolHits("25" + celsius, {celsius}), std::vector<int>{});
  EXPECT_EQ(SymbolHits("25 " + celsius, {celsius}), std::vector<int>{3});
}

TEST(MeasurementSymbols, EachSymbolOnceInListOrderWithTheMarkFields) {
  const std::string text = Gbk("重") + " km " + "kg";  // 甲 km kg
  FindRun run(CheckKind::MeasurementSymbols, {{.text = text, .first = 100}, {.text = " kg", .first = 500}},
              {"kg", "km", ""});
  const std::vector<MarkRecord> marks = run.Marks(false);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].word, "kg");
  EXPECT_EQ(marks[1].word, "km");
  EXPECT_EQ(marks[2].word, "kg");
  const MarkRecord& km = marks[1];
  EXPECT_EQ(km.valid, 1);
  EXPECT_EQ(km.charIndex, 2);
  EXPECT_EQ(km.pos[0], 100 + 2 * 4);  // the third character's cell
  EXPECT_EQ(km.pos[1], 100 + 3 * 4);
  EXPECT_EQ(km.segStart, 100);
  EXPECT_EQ(km.stepStart, 100);
  EXPECT_EQ(km.sentence, text);
  EXPECT_EQ(km.flags, 0);
  // The boxes of "km": 重 is 108 wide, the blank 54, each letter 54.
  EXPECT_EQ(km.rect.left, 100 + 108 + 54);
  EXPECT_EQ(km.rect.right, 100 + 108 + 54 + 108);
  EXPECT_EQ(km.caretX, km.rect.left);
  EXPECT_EQ(marks[2].segStart, 500);
}

// Positions of the hits NextFindMark hands out.
std::vector<int32_t> FindAll(std::vector<ScriptedSegment> script, std::vector<std::string> keywords) {
  FindRun run(CheckKind::BatchFind, std::move(script), {}, std::move(keywords));
  std::vector<int32_t> pos;
  for (const MarkRecord& m : run.Marks(true)) pos.push_back(m.pos[0]);
  return pos;
}

TEST(FindListWords, MarksEveryOccurrenceOnACharacterBoundary) {
  const std::string jy = Gbk("甲乙"), bing = Gbk("丙");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> keywords;
    std::vector<int32_t> pos;  // offsets of the hits (one cell per character from 100)
  } cases[] = {
      {"three times", jy + bing + jy + jy, {jy}, {100, 112, 120}},
      {"every keyword in list order", bing + jy + bing, {bing, jy}, {100, 112, 104}},
      {"overlapping occurrences are not found twice", "aaaa", {"aa"}, {100, 108}},
      // The first occurrence starts inside the two-byte character that "\xB0" opens; the search
      // goes on and finds the one on a boundary after it.
      {"after an occurrence off the boundary", "\xB0" + jy + " " + jy, {jy}, {112}},
      {"no keywords", jy, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindAll({{.text = c.text, .first = 100}}, c.keywords), c.pos) << c.name;
  }
}

TEST(FindListWords, HitsOfOneSegmentGoOutOneCallEach) {
  const std::string jy = Gbk("甲乙");
  // One segment with three hits, an empty one, one without a hit: three calls hand out the
  // three hits, then each segment takes one call.
  FindRun run(CheckKind::BatchFind,
              {{.text = jy + jy + jy, .first = 100}, {.text = "", .first = 200}, {.text = "x", .first = 300}}, {},
              {jy});
  std::vector<std::pair<int, int32_t>> calls;  // class and pos[0] (hits) or stepStart
  for (int i = 0; i < 5; ++i) {
    const MarkRecord m = run.checker->NextFindMark();
    calls.emplace_back(m.markClass, m.markClass > 0 ? m.pos[0] : m.stepStart);
  }
  EXPECT_EQ(calls, (std::vector<std::pair<int, int32_t>>{{2, 100}, {2, 108}, {2, 116}, {0, 200}, {0, 300}}));
  EXPECT_EQ(run.checker->cur_pos(), 304);
}

TEST(FindListWords, KeepsFortyHitsAndCutsLongWords) {
  EXPECT_EQ(FindAll({{.text = std::string(100, 'a'), .first = 100}}, {"a"}).size(), 40u);

  std::string hanzi, mixed = "a";
  for (int i = 0; i < 35; ++i) hanzi += Gbk("甲"), mixed += Gbk("甲");
  for (const auto& [keyword, bytes] : {std::pair{hanzi, 62u}, std::pair{mixed, 63u}}) {
    FindRun run(CheckKind::BatchFind, {{.text = " " + keyword, .first = 100}}, {}, {keyword});
    const std::vector<MarkRecord> marks = run.Marks(true);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].word, keyword.substr(0, bytes));
    EXPECT_TRUE(gbk::IsBoundary(marks[0].word, marks[0].word.size()));
  }
}

TEST(NextFindMark, SetsTheStepFieldsOfTheRecordItReturns) {
  const std::string text = "  " + Gbk("甲乙") + "x" + Gbk("甲乙");
  for (bool mark : {true, false}) {
    FindRun run(CheckKind::FindAllInPage, {{.text = text, .first = 100}}, {}, {Gbk("甲乙")}, mark);
    const MarkRecord first = run.checker->NextFindMark();
    EXPECT_EQ(first.markClass, ClassValue(MarkClass::Suspect));
    EXPECT_EQ(first.valid, mark ? 1 : 0);
    EXPECT_EQ(first.stepStart, 100);
    EXPECT_EQ(first.flags, 0);
    // The caret goes to the segment's first byte that is not a blank (the third character).
    EXPECT_EQ(first.caretX, 100 + 2 * 54);
    EXPECT_EQ(first.pos[0], 108);
    const MarkRecord second = run.checker->NextFindMark();  // from the queue, as stored
    EXPECT_EQ(second.pos[0], 120);
    EXPECT_EQ(second.valid, 1);
    EXPECT_EQ(run.checker->NextFindMark().markClass, 0);
  }
}

}  // namespace
}  // namespace quorvex
