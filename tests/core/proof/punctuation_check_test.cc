/*
 * Feeds scripted GBK segments to the checker and compares the punctuation marks it hands out,
 * first through the NextMark loop and then by calling the segment check and the bracket counter
 * directly. Bracket state lives in the checker and carries over from one segment to the next,
 * while forbidden pairs are looked for inside one segment. ResetMarkQueue comes before the checks
 * and clears that state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/mark_factory_segments.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::FakeLexicon;
using testing::ScriptedSegment;
using testing::ScriptedSegments;

const std::string kOpen = "\xA3\xA8", kClose = "\xA3\xA9";  // （ ）
const std::string kLq = "\xA1\xB0", kRq = "\xA1\xB1";        // “ ”
const std::string kLb = "\xA1\xB6", kRb = "\xA1\xB7";        // 《 》
const std::string kComma = "\xA3\xAC", kStop = "\xA1\xA3", kColon = "\xA3\xBA";
const std::string kJia = "\xBC\xD7", kYi = "\xD2\xD2";
const std::string kOneW = "\xA3\xB1", kThreeW = "\xA3\xB3", kFiveW = "\xA3\xB5";  // １ ３ ５

// The text under test comes from the scripted segments, so the page memory can hold nothing but
// zeros.
PageMemory Blank() { return PageMemory(std::string(4096, '\0')); }

struct Found {
  std::string word;
  // Counts characters, not bytes: in kJia + kClose the closer is at 1, although its first byte is
  // at 2.
  int32_t char_index;
  int32_t segment;  // index of the segment the mark belongs to
  bool operator==(const Found&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "{" << ::testing::PrintToString(f.word) << " @" << f.char_index << " seg" << f.segment << "}";
}

// Runs the punctuation kind over the segments (one run) and lists every mark handed out.
std::vector<Found> RunPunctuation(const std::vector<std::string>& texts, FakeLexicon& lexicon) {
  std::vector<ScriptedSegment> script;
  // Starts lie 200 apart, room for 50 characters at 4 per cell, so the segment index can be worked
  // back from a mark's segStart: 300 gives (300 - 100) / 200 = 1.
  for (size_t i = 0; i < texts.size(); ++i) script.push_back({.text = texts[i], .first = 100 + 200 * static_cast<int32_t>(i)});
  PageMemory memory = Blank();
  CProofChecker::Services services;
  services.segments = std::make_unique<ScriptedSegments>(script);
  services.lexicon = &lexicon;
  services.settings.checkKind = static_cast<uint16_t>(CheckKind::Punctuation);
  CProofChecker checker(memory, 0, 0, std::move(services));
  checker.ResetMarkQueue();
  std::vector<Found> out;
  // The cap keeps a checker that never reports its end from hanging the test. A negative class
  // ends the run, while class 0 carries no mark and the loop asks again.
  for (int guard = 0; guard < 1000; ++guard) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass == 0) continue;
    EXPECT_EQ(m.markClass, 1);
    out.push_back({m.word, m.charIndex, (m.segStart - 100) / 200});
  }
  return out;
}

TEST(PunctuationCheck, EachRule) {
  struct Case {
    const char* name;
    std::vector<std::string> segments;
    std::vector<Found> marks;
    std::string forbidden_pair = "";
  };
  // A second opener marks the one before it, so three in a row mark 0 and 1, and the mark keeps
  // the segment of that earlier opener even when the second is found in a later one. An opener
  // still open at the end of the run is not marked. A digit excuses a full-width closer as a list
  // number, but not an ASCII one. Two rules that reject the same character give two equal marks,
  // which are not merged.
  const Case cases[] = {
      {"second opener marks the first", {kOpen + kJia + kOpen + kYi + kClose}, {{kOpen, 0, 0}}},
      {"three openers mark the first two", {kOpen + kOpen + kOpen}, {{kOpen, 0, 0}, {kOpen, 1, 0}}},
      {"closer without opener", {kJia + kClose}, {{kClose, 1, 0}}},
      {"list number 1）", {"1" + kClose}, {}},
      {"list number １）", {kOneW + kClose}, {}},
      {"ASCII closer after a digit", {"1)"}, {{")", 1, 0}}},
      {"quotes balance", {kLq + kJia + kRq}, {}},
      {"book title marks balance", {kLb + kJia + kRb}, {}},
      {"lone closing quote", {kRq}, {{kRq, 0, 0}}},
      {"colon between digits", {"10:30"}, {{":", 2, 0}}},
      {"full-width colon between full-width digits", {kThreeW + kColon + kFiveW}, {{kColon, 1, 0}}},
      {"stop between digits", {"3" + kStop + "5"}, {{kStop, 1, 0}}},
      {"colon after a character", {kJia + kColon + "5"}, {}},
      {"forbidden pair marks the second", {kComma + kStop}, {{kStop, 1, 0}}},
      {"a character between breaks the pair", {kComma + kJia + kStop}, {}},
      {"closer rejected twice", {kComma + kClose}, {{kClose, 1, 0}, {kClose, 1, 0}}, kComma + kClose},
      {"opener and closer in later segments", {kOpen + kJia, kYi + kClose}, {}},
      {"open at the end of the run", {kOpen + kJia}, {}},
      {"pairs do not cross segments", {kJia + kComma, kStop + kJia}, {}},
      {"second opener in a later segment", {kOpen + kJia, kOpen + kYi}, {{kOpen, 0, 0}}},
  };
  for (const Case& c : cases) {
    // A new lexicon for each case keeps a forbidden pair from reaching the cases after it.
    FakeLexicon lexicon;
    if (!c.forbidden_pair.empty()) lexicon.ForbidPair(c.forbidden_pair);
    EXPECT_EQ(RunPunctuation(c.segments, lexicon), c.marks) << c.name;
  }
}

TEST(PunctuationCheck, MarkFieldsOfOneCharacter) {
  FakeLexicon lexicon;
  const std::string text = "ab" + kJia + kClose;
  ScriptedSegments* source = nullptr;
  auto owned = std::make_unique<ScriptedSegments>(std::vector<ScriptedSegment>{{.text = text, .first = 100}});
  // Ownership moves into the checker below, so this pointer is kept to read the segment's
  // rectangles and end. It is valid as long as the checker holds the source.
  source = owned.get();
  PageMemory memory = Blank();
  CProofChecker::Services services;
  services.segments = std::move(owned);
  services.lexicon = &lexicon;
  CProofChecker checker(memory, 0, 0, std::move(services));
  checker.ResetMarkQueue();
  const TextSegment& seg = source->segment(0);
  MarkRecord m = checker.CheckPunctuation(seg);
  ASSERT_EQ(checker.queue().count(), 1);
  EXPECT_EQ(m.word, kClose);
  EXPECT_EQ(m.valid, 1);
  EXPECT_EQ(m.markClass, 1);
  EXPECT_EQ(m.flags, 0);
  EXPECT_EQ(m.charIndex, 3);
  // Positions run by byte of the word: both bytes of the closer share the cell at 100 + 3 * 4, and
  // the entry after them is 0.
  EXPECT_EQ(m.pos[0], 112);  // the fourth cell
  EXPECT_EQ(m.pos[1], 112);
  EXPECT_EQ(m.pos[2], 0);
  // Rectangles are indexed by byte: a and b take 0 and 1, the Chinese character 2 and 3, so the
  // closer starts at 4 although its charIndex is 3.
  EXPECT_EQ(m.rect, seg.rects[4]);
  EXPECT_EQ(m.caretX, seg.rects[4].left);
  EXPECT_EQ(m.caretY, seg.rects[4].top);
  EXPECT_EQ(m.segStart, 100);
  EXPECT_EQ(m.segEnd, seg.end);
  EXPECT_EQ(m.stepStart, 100);
  EXPECT_EQ(m.sentence, text);
  EXPECT_EQ(m.wrapPage, -1);
  EXPECT_EQ(m.wrapRect, PageRect());
  EXPECT_EQ(m.printedPage, 1);  // a page memory without PageEnd cells
}

TEST(PunctuationCheck, BalanceCountersStayZeroOrOne) {
  FakeLexicon lexicon;
  PageMemory memory = Blank();
  CProofChecker::Services services;
  services.segments = std::make_unique<ScriptedSegments>(std::vector<ScriptedSegment>{});
  services.lexicon = &lexicon;
  CProofChecker checker(memory, 0, 0, std::move(services));
  checker.ResetMarkQueue();
  struct Step {
    CharValue c;
    int result, balance0;
  };
  // A result of -1 means nothing to mark. The repeated opener returns 0 but leaves the counter at
  // 1, so one closer balances both and the next closer is reported with 13. The ASCII bracket has
  // a counter of its own and leaves pair 0 alone.
  const Step steps[] = {{0xA3A9, 13, 0}, {0xA3A8, -1, 1}, {0xA3A8, 0, 1}, {0xA3A9, -1, 0},
                        {0xA3A9, 13, 0}, {'a', -1, 0},    {0x28, -1, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(checker.UpdateBracketBalance(s.c), s.result) << s.c;
    EXPECT_EQ(checker.balance(0), s.balance0) << s.c;
  }
  EXPECT_EQ(checker.balance(11), 1);  // "(" opened pair 11
  checker.ResetMarkQueue();
  EXPECT_EQ(checker.balance(11), 0);
  // The offset is where the character ends, and a two-byte character comes back as one value with
  // its lead byte high.
  EXPECT_EQ(CProofChecker::CharBefore("a\xBC\xD7", 3), 0xBCD7);
  EXPECT_EQ(CProofChecker::CharBefore("a\xBC\xD7", 1), 'a');
  EXPECT_EQ(CProofChecker::CharBefore("a", 0), 0);
  EXPECT_EQ(CProofChecker::CharAt("a\xBC", 1), 0xBC);  // a lone lead byte at the end
  EXPECT_EQ(CProofChecker::CharAt("a", 5), 0);
}

}  // namespace
}  // namespace quorvex
