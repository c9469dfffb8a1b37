/*
 * Runs the proof checker's wrong-word check against a scripted lexicon instead of a real one. Each
 * test gives a Checker one text segment, lets the check run, then looks at the returned record,
 * the mark queue or what the fake lexicon received. Findings count in characters while offsets,
 * rects and mark positions are kept per byte, so the tables mix one-byte and two-byte characters.
 * The lexicon must be scripted before the check runs and must outlive the Checker, which is given
 * only its address.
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

// The bytes are spelled out so that the strings are GBK whatever the encoding of this source. Each
// one is two bytes long.
const std::string kJia = "\xBC\xD7", kYi = "\xD2\xD2", kBing = "\xB1\xFB";  // 甲 乙 丙

// Sets up a checker with an emptied mark queue, ready for a direct CheckWrongWords call. memory is
// declared before checker, so it is built first and destroyed last.
struct Checker {
  PageMemory memory;
  // Borrowed: ownership goes to the checker with its services, so use this only while checker
  // lives.
  ScriptedSegments* source;
  std::unique_ptr<CProofChecker> checker;
  Checker(FakeLexicon& lexicon, std::vector<ScriptedSegment> script, PageMemory mem = PageMemory(std::string(4096, '\0')),
          CheckerSettings settings = {})
      : memory(std::move(mem)) {
    auto owned = std::make_unique<ScriptedSegments>(std::move(script));
    // Taken before the move below, which leaves owned null.
    source = owned.get();
    CProofChecker::Services services;
    services.segments = std::move(owned);
    services.lexicon = &lexicon;
    services.settings = settings;
    checker = std::make_unique<CProofChecker>(memory, 0, 0, std::move(services));
    checker->ResetMarkQueue();
  }
  const TextSegment& seg(size_t i = 0) const { return source->segment(i); }
};

// char_pos counts characters, not bytes: in "ab" followed by 甲乙, 乙 is at 3 although its first byte
// is 4.
lexicon::Finding Finding(int char_pos, std::string word, int cls = 2) {
  lexicon::Finding f;
  f.char_pos = char_pos;
  f.word = std::move(word);
  f.mark_class = cls;
  return f;
}

// The limit applies to the bytes left once a trailing CR LF is cut: two are held back, three are
// sent. 甲 with CR LF has four bytes but only two after the cut, so nothing is sent.
TEST(WrongWordCheck, ShortTextsNeverReachTheLexicon) {
  struct Case {
    std::string text;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {kJia, {}},
      {kJia + "\r\n", {}},
      {"ab", {}},
      {kJia + kYi + "\r\n", {kJia + kYi}},  // 4 bytes left after the cut
      {kJia + kYi + kBing + "\r\n", {kJia + kYi + kBing}},
      {"abc", {"abc"}},
  };
  for (const Case& c : cases) {
    FakeLexicon lexicon;
    Checker k(lexicon, {{.text = c.text, .first = 100}});
    // No finding is scripted, so the class is 0 even for texts that were sent. Only the list of
    // checked texts tells the cases apart.
    EXPECT_EQ(k.checker->CheckWrongWords(k.seg()).markClass, 0);
    EXPECT_EQ(lexicon.checked_texts(), c.sent) << ::testing::PrintToString(c.text);
  }
}

TEST(WrongWordCheck, FindingBecomesAMarkOverItsOwnBytes) {
  struct Case {
    const char* name;
    std::string text;
    lexicon::Finding finding;
    size_t byte;           // where the word starts in the text
    std::string word;      // the mark's word: the text's own bytes
  };
  const Case cases[] = {
      {"after one-byte characters", "ab" + kJia + kYi + kYi + kBing, Finding(3, kYi + kYi), 4, kYi + kYi},
      {"at the start", kJia + kYi + kBing, Finding(0, kJia), 0, kJia},
      {"text's own letters", "x abc y", Finding(2, "ABC"), 2, "abc"},
      {"last character", kJia + kYi + "z", Finding(2, "z"), 4, "z"},
  };
  for (const Case& c : cases) {
    FakeLexicon lexicon;
    lexicon::Finding f = c.finding;
    // The gaps are deliberate: "fifth" must stay in slot 4 and not move up behind "best".
    f.suggestions = {"best", "", "", "", "fifth"};
    lexicon.Script(c.text, {f});
    Checker k(lexicon, {{.text = c.text, .first = 100}});
    MarkRecord m = k.checker->CheckWrongWords(k.seg());
    ASSERT_EQ(k.checker->queue().count(), 1) << c.name;
    EXPECT_EQ(m.word, c.word) << c.name;
    EXPECT_EQ(m.charIndex, c.finding.char_pos) << c.name;
    EXPECT_EQ(m.markClass, 2) << c.name;
    EXPECT_EQ(m.valid, 1);
    EXPECT_EQ(m.flags, 0);
    // One position per byte, so a two-byte character takes two entries. The entry after the last
    // byte must be 0.
    for (size_t i = 0; i < c.word.size(); ++i) EXPECT_EQ(m.pos[i], k.seg().offsets[c.byte + i]) << c.name;
    EXPECT_EQ(m.pos[c.word.size()], 0) << c.name;
    EXPECT_EQ(m.sugg[0], "best");
    EXPECT_EQ(m.sugg[4], "fifth");
    EXPECT_EQ(m.segStart, 100);
    EXPECT_EQ(m.segEnd, k.seg().end);
    EXPECT_EQ(m.sentence, c.text);
    // The rect runs from the left edge of the word's first byte to the right edge of its last.
    EXPECT_EQ(m.rect.left, k.seg().rects[c.byte].left) << c.name;
    EXPECT_EQ(m.rect.right, k.seg().rects[c.byte + c.word.size() - 1].right) << c.name;
    EXPECT_EQ(m.wrapPage, -1);
  }
}

TEST(WrongWordCheck, WordsThatWrapOrRunOntoTheNextPage) {
  // Two characters: the second on the next line, or in a cell on the next page.
  const PageRect a{300, 200, 408, 308}, next_line{100, 320, 208, 428}, same_line{408, 200, 516, 308};
  // Six bytes, so the tables below hold six rects and six offsets, the same value twice for each
  // character. The word is bytes 2 to 5.
  const std::string text = kJia + kYi + kBing;
  const std::string word = kYi + kBing;
  // PageEnd at 400: cells from 400 on are page 1, printed 0x70FF.
  std::vector<uint16_t> words = {0x8003, 1000, 0x8003, 1400, 0x8003, 0, 0x8003, 0};
  // 200 words are 400 bytes, which puts the PageEnd between 乙 at 392 and 丙 at 404 in the last
  // case.
  words.resize(200, 0);
  words.push_back(0x8004);
  words.push_back(0);
  std::string bytes = testing::WordBytes(words);
  bytes.resize(4096, '\0');
  struct Case {
    const char* name;
    std::vector<PageRect> rects;
    std::vector<int32_t> offsets;
    PageRect rect;
    int32_t wrap_page;
    PageRect wrap_rect;
  };
  const Case cases[] = {
      {"one line", {a, a, a, a, same_line, same_line}, {380, 380, 384, 384, 388, 388}, {300, 200, 516, 308}, -1, {}},
      {"next line", {a, a, a, a, next_line, next_line}, {380, 380, 384, 384, 388, 388}, a, -1, next_line},
      {"next page", {a, a, a, a, same_line, same_line}, {380, 380, 392, 392, 404, 404}, a, 1, same_line},
  };
  for (const Case& c : cases) {
    FakeLexicon lexicon;
    lexicon.AddWord(word, 1);
    Checker k(lexicon, {{.text = text, .first = 380, .rects = c.rects, .offsets = c.offsets}}, PageMemory(bytes));
    MarkRecord m = k.checker->CheckWrongWords(k.seg());
    ASSERT_EQ(m.word, word) << c.name;
    EXPECT_EQ(m.rect, c.rect) << c.name;
    // In the last case the two rects lie side by side, so only the offsets can show that the word
    // runs onto page 1.
    EXPECT_EQ(m.wrapPage, c.wrap_page) << c.name;
    EXPECT_EQ(m.wrapRect, c.wrap_rect) << c.name;
    EXPECT_EQ(m.page, 0) << c.name;
  }
}

TEST(WrongWordCheck, FindingsThatDoNotFitMakeNoMark) {
  const std::string text = kJia + kYi + "ab";  // 4 characters, 6 bytes
  struct Case {
    const char* name;
    lexicon::Finding finding;
  };
  const Case cases[] = {
      {"past the end", Finding(4, "a")},
      {"far past the end", Finding(1 << 30, "a")},
      {"negative position", Finding(-1, "a")},
      {"longer than the rest", Finding(3, "bcd")},
      {"longer than the text", Finding(0, std::string(40, 'x'))},
      {"empty word", Finding(1, "")},
      {"unknown class", Finding(2, "a", 7)},
  };
  for (const Case& c : cases) {
    FakeLexicon lexicon;
    // The good finding comes second, which shows that a rejected one is skipped without ending the
    // loop.
    lexicon.Script(text, {c.finding, Finding(2, "a", 1)});
    Checker k(lexicon, {{.text = text, .first = 100}});
    MarkRecord m = k.checker->CheckWrongWords(k.seg());
    EXPECT_EQ(k.checker->queue().count(), 1) << c.name;  // only the good finding
    EXPECT_EQ(m.word, "a") << c.name;
    EXPECT_EQ(m.charIndex, 2) << c.name;
  }
  // More findings than the queue holds: the first 40 are kept.
  std::string long_text;
  std::vector<lexicon::Finding> many;
  for (int i = 0; i < 60; ++i) {
    long_text += "a";
    many.push_back(Finding(i, "a"));
  }
  FakeLexicon lexicon;
  lexicon.Script(long_text, many);
  Checker k(lexicon, {{.text = long_text, .first = 100}});
  k.checker->CheckWrongWords(k.seg());
  EXPECT_EQ(k.checker->queue().count(), 40);
  // Findings 40 to 59 are dropped and do not push out earlier ones.
  EXPECT_EQ(k.checker->queue().at(39).charIndex, 39);
}

TEST(WrongWordCheck, OptionsGoToTheLexicon) {
  FakeLexicon lexicon;
  CheckerSettings settings;
  settings.lexicon.chkEng = true;
  settings.lexicon.checkSpeed = 2;
  settings.lexicon.profType = 21;
  settings.lexicon.userLib = "c:\\x\\apr\\user.xxx";
  Checker k(lexicon, {{.text = kJia + kYi + kBing, .first = 100}}, PageMemory(std::string(4096, '\0')), settings);
  // Goes through NextMark, not CheckWrongWords directly, so the settings are followed along the
  // path that hands out marks.
  k.checker->NextMark();
  EXPECT_TRUE(lexicon.last_options().chkEng);
  EXPECT_EQ(lexicon.last_options().checkSpeed, 2);
  EXPECT_EQ(lexicon.last_options().profType, 21);
  EXPECT_EQ(lexicon.last_options().userLib, "c:\\x\\apr\\user.xxx");
}

}  // namespace
}  // namespace quorvex
