// Locating a page mark in the source text: the folding and normalisation with its map back to
// text offsets, the phrase cut, the phrase score, the 20 best places and the walk through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/source_editor.h"
#include "editor/source_locate.h"
#include "editor/source_locate_index.h"
#include "platform/gbk.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

TEST(SourceLocateFold, FoldingTable) {
  struct Case {
    uint16_t code;
    bool folds;
    uint16_t to;
  } cases[] = {
      {0xA1A1, true, 0x20},   {0xAAB1, true, '.'},    {0xA3C1, true, 'A'},    {0xA3E1, true, 'a'},
      {0xA3B0, true, '0'},    {0xA3A1, true, '!'},    {0xA3A2, false, 0xA3A2}, {0xA3A8, false, 0xA3A8},
      {0xA3A9, false, 0xA3A9}, {0xA3AC, false, 0xA3AC}, {0xA3DB, false, 0xA3DB}, {0xA3DD, false, 0xA3DD},
      {0xA3FB, false, 0xA3FB}, {0xA3FD, false, 0xA3FD}, {0xA1A3, false, 0xA1A3}, {0xD6D0, false, 0xD6D0},
  };
  for (const Case& c : cases) {
    uint16_t code = c.code;
    EXPECT_EQ(FoldFullWidthCode(code), c.folds) << std::hex << c.code;
    EXPECT_EQ(code, c.to) << std::hex << c.code;
  }
}

TEST(SourceLocateNormalise, DroppedFoldedKeptAndMapped) {
  struct Case {
    std::string source;
    std::string bytes;
    std::vector<TextOffset> map;  // with the entry behind the last kept byte
  } cases[] = {
      {"a b\r\nc", "abc", {0, 2, 5, 6}},
      {Gbk("ＡＢ"), "AB", {0, 2, 4}},
      {Gbk("　x"), " x", {0, 2, 3}},                        // full-width space kept as a space
      {Gbk("中x"), Gbk("中") + "x", {0, 1, 2, 3}},          // a pair maps its two bytes
      {Gbk("a【注】b"), "ab", {0, 7, 8}},                   // a note is left out
      {Gbk("a】b"), Gbk("a】b"), {0, 1, 2, 3, 4}},          // an unpaired 】 is kept
      {Gbk("a【x\r\ny】b"), "ab", {0, 9, 10}},             // the switch carries across paragraphs
      {Gbk("，x"), Gbk("，") + "x", {0, 1, 2, 3}},          // the comma stays a pair
      {"\xA1\xFE" "a", "a", {2, 3}},                        // 0xA1FE is dropped
  };
  for (const Case& c : cases) {
    const NormalisedText n = NormaliseSource(c.source);
    EXPECT_EQ(n.bytes, c.bytes) << c.source;
    EXPECT_EQ(n.map, c.map) << c.source;
    EXPECT_FALSE(n.paragraph_too_long);
  }
  EXPECT_EQ(NormaliseSentence(Gbk("Ａ b\r\n【x】c")), "Abc");
  EXPECT_EQ(NormaliseWord(Gbk("Ａ b\r\n")), Gbk("Ａ") + "b");
}

TEST(SourceLocateNormalise, OverLongParagraphContributesNothing) {
  std::string text = "abc\r\n" + std::string(70000, 'x') + "\r\nyz";
  const NormalisedText n = NormaliseSource(text);
  EXPECT_TRUE(n.paragraph_too_long);
  EXPECT_EQ(n.bytes, "abcyz");
  EXPECT_EQ(n.map[3], static_cast<TextOffset>(text.size() - 2));
}

TEST(SourceLocateFind, StepsByCharacters) {
  struct Case {
    std::string hay, needle;
    bool match_case;
    size_t at;
  } cases[] = {
      {Gbk("a中"), Gbk("中"), false, 1},
      {Gbk("中文"), "\xD0\xCE", false, std::string::npos},  // would straddle 中 and 文
      {"ABC", "bc", false, 1},
      {"ABC", "bc", true, std::string::npos},
      {Gbk("中A"), "\xD6\xD0" "a", false, 0},
      {"abc", "", false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindForward(c.hay, c.needle, 0, c.match_case), c.at) << c.hay;
}

TEST(SourceLocatePhrase, EndsAfterClosingPunctuation) {
  const std::string text = Gbk("甲乙丙丁，”戊己。庚");
  std::vector<std::string> phrases;
  std::string phrase;
  for (size_t at = 0; at < text.size();) {
    at = CutPhrase(&phrase, text, at);
    phrases.push_back(phrase);
  }
  // The comma comes after 8 bytes; the closing quotation mark is punctuation and stays.
  // The second comes after 4 bytes only, so that phrase runs on to the end.
  EXPECT_EQ(phrases, (std::vector<std::string>{Gbk("甲乙丙丁，”"), Gbk("戊己。庚")}));
  // Within the first 5 bytes a comma does not end the phrase.
  EXPECT_EQ(CutPhrase(&phrase, "ab,cdefg,h", 0), 9u);
  EXPECT_EQ(phrase, "ab,cdefg,");
  std::string long_text(3000, 'x');
  EXPECT_EQ(CutPhrase(&phrase, long_text, 0), kPhraseBytes);
}

TEST(SourceLocateScore, Cases) {
  struct Case {
    std::string sentence, phrase, word;
    int32_t score, start, end;
  } cases[] = {
      {"", "abc", "b", -1, 0, 0},
      {"abcdefgh", "xxABCDEFGHyy", "de", 1000000000, 5, 7},
      {"abcdefgh", "xxabcdefghyy", "zz", 1000000000, 0, 2},
      // windows of 6: "abcdef" "gh"; of 4: "abcd" "efgh"
      {"abcdefgh", "abcdefXX", "cd", 100100, 2, 4},
      {"abcdefgh", "..efgh..", "fg", 100 + 100000, 3, 5},  // "gh" found as the last 6-window
      {"abcdefgh", "nothing", "a", 0, 0, 0},
      // the word placed by its 2-byte windows
      {"abcdefgh", "abcdef", "azcd", 100100, 2, 4},
      {"abcdefgh", "abcdef", "zz", 0, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t s = -5, e = -5;
    EXPECT_EQ(ScorePhrase(c.sentence, c.phrase, c.word, &s, &e), c.score) << c.phrase;
    if (c.score > 0) {
      EXPECT_EQ(s, c.start) << c.phrase;
      EXPECT_EQ(e, c.end) << c.phrase;
    }
  }
}

TEST(SourceLocateCandidates, BestFirstAndStable) {
  CLocateCandidates c;
  c.InsertLocateCandidate(100, 1, 2);
  c.InsertLocateCandidate(300, 3, 4);
  c.InsertLocateCandidate(100, 5, 6);
  c.InsertLocateCandidate(200, 7, 8);
  c.InsertLocateCandidate(300, 9, 10);
  std::vector<TextOffset> starts;
  for (int i = 0; i < 5; ++i) starts.push_back(c[i].m_start);
  EXPECT_EQ(starts, (std::vector<TextOffset>{3, 9, 7, 1, 5}));
  EXPECT_EQ(c[5].m_nScore, 0);
  for (int i = 0; i < 30; ++i) c.InsertLocateCandidate(50, 100 + i, 101 + i);
  EXPECT_EQ(c[19].m_start, 100 + 14) << "the later ones fall off the end";
  c.InsertLocateCandidate(10, 1, 1);
  EXPECT_EQ(c[19].m_start, 114) << "below the 20th: not kept";
}

void Prepare(SourceEditor& e, std::string_view text) {
  e.SetFontMetrics(8, 16);
  e.SetClientSize(40 * 16, 170);
  ASSERT_TRUE(e.SetText(text).ok());
}

MarkRecord Mark(std::string word, std::string sentence) {
  MarkRecord m;
  m.word = std::move(word);
  m.sentence = std::move(sentence);
  return m;
}

TEST(SourceLocator, FindsSentenceAcrossBreaksAndFullWidth) {
  SourceEditor e;
  std::string text;
  for (int i = 0; i < 30; ++i) text += Gbk("无关的一段话。\r\n");
  const TextOffset at = static_cast<TextOffset>(text.size());
  text += Gbk("他说Ｑｕｏｒ\r\nvex 很好用，我们都用它。\r\n");
  for (int i = 0; i < 30; ++i) text += Gbk("无关的一段话。\r\n");
  Prepare(e, text);
  SourceLocator loc;
  const auto r = loc.LocateMarkInSource(e, Mark(Gbk("好用"), Gbk("他说Quorvex很好用，")));
  ASSERT_TRUE(r.selected);
  EXPECT_EQ(loc.candidates()[0].m_nScore, 1000000000);
  const TextOffset word = at + static_cast<TextOffset>(Gbk("他说Ｑｕｏｒ\r\nvex 很").size());
  EXPECT_EQ(e.SelectionStart(), word);
  EXPECT_EQ(e.SelectionEnd(), word + 4);
  EXPECT_EQ(e.caret_pos(), word + 4);
  EXPECT_EQ(e.top_line(), std::max(0, e.layout().LineOfPos(e.store().PosAt(word)) - 3));
}

TEST(SourceLocator, NextLocationWalksAndWraps) {
  SourceEditor e;
  const std::string s = Gbk("甲乙丙丁戊己。");
  Prepare(e, s + "\r\n" + s + "\r\n" + Gbk("别的话。"));
  SourceLocator loc;
  EXPECT_FALSE(loc.OnNextLocation(e)) << "nothing before the first locate";
  loc.LocateMarkInSource(e, Mark(Gbk("丙丁"), s));
  const TextOffset first = 4, second = static_cast<TextOffset>(s.size() + 2 + 4);
  EXPECT_EQ(e.SelectionStart(), first);
  EXPECT_TRUE(loc.OnNextLocation(e));
  EXPECT_EQ(loc.cursor(), 1);
  EXPECT_EQ(e.SelectionStart(), second);
  EXPECT_TRUE(loc.OnNextLocation(e)) << "at the first empty candidate back to the first";
  EXPECT_EQ(loc.cursor(), 0);
  EXPECT_EQ(e.SelectionStart(), first);
}

TEST(SourceLocator, WordAloneAndNoCandidate) {
  SourceEditor e;
  Prepare(e, Gbk("一二三四五六七八九十。权利和义务。"));
  SourceLocator loc;
  loc.LocateMarkInSource(e, Mark(Gbk("义务"), ""));
  EXPECT_EQ(e.SelectionStart(), static_cast<TextOffset>(Gbk("一二三四五六七八九十。权利和").size()));
  EXPECT_EQ(e.SelectionLength(), 4);
  const TextOffset caret = e.caret_pos();
  EXPECT_FALSE(loc.LocateMarkInSource(e, Mark(Gbk("无此"), Gbk("根本没有的句子"))).selected);
  EXPECT_EQ(e.caret_pos(), caret) << "nothing changes without a candidate";
  EXPECT_EQ(loc.candidates()[0].m_nScore, 0);
}

TEST(SourceLocator, KeptTextFollowsEdits) {
  SourceEditor e;
  Prepare(e, Gbk("一二三四五六七八。权利和义务。"));
  SourceLocator loc;
  const MarkRecord m = Mark(Gbk("义务"), Gbk("权利和义务。"));
  loc.LocateMarkInSource(e, m);
  const TextOffset before = e.SelectionStart();
  e.ClearSelection();
  e.SetCaret(0);
  ASSERT_TRUE(e.InsertText("xyz").ok());
  loc.LocateMarkInSource(e, m);
  EXPECT_EQ(e.SelectionStart(), before + 3) << "an edit is seen by the next locate";
  // The same results as a fresh locator.
  SourceLocator fresh;
  fresh.LocateMarkInSource(e, m);
  EXPECT_EQ(fresh.candidates().all(), loc.candidates().all());
}

// The index that SourceLocator scores through gives the candidates of the phrase-by-phrase
// score, in the same order, over texts of mixed ASCII letters of both cases, pairs, full-width
// forms, punctuation and repetitions, for sentences cut from the text and changed a little.
TEST(SourceLocateIndex, SameCandidatesAsPhraseByPhrase) {
  const std::vector<std::string> tokens = {"a", "B", "c", "Ab", " ", "1", ",", ".", "!", Gbk("中"), Gbk("国"),
                                           Gbk("，"), Gbk("。"), Gbk("ＡＢ"), Gbk("ｃ"), Gbk("水车"), Gbk("纸坊"),
                                           "\r\n", Gbk("【注】"), Gbk("；"), "\xAA\xA4", Gbk("人们"), "xY"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int compared = 0, located = 0;
  for (int round = 0; round < 40; ++round) {
    std::string source;
    const int n = 200 + static_cast<int>(next(2000));
    std::vector<std::string> paragraph;
    for (int i = 0; i < 30; ++i) paragraph.push_back(tokens[next(tokens.size())]);
    for (int i = 0; i < n; ++i) source += next(3) == 0 ? paragraph[next(paragraph.size())] : tokens[next(tokens.size())];
    const NormalisedText text = NormaliseSource(source);
    const LocateIndex index = BuildLocateIndex(text.bytes);
    for (int m = 0; m < 12; ++m) {
      // A sentence from the source text, sometimes with a changed character, and a word in it.
      size_t from = next(static_cast<uint32_t>(source.size()));
      while (from > 0 && !gbk::IsBoundary(source, from)) --from;
      std::string sentence = source.substr(from, 4 + next(60));
      if (next(2) == 0 && !sentence.empty()) sentence[next(static_cast<uint32_t>(sentence.size()))] = 'Q';
      std::string word = sentence.substr(next(static_cast<uint32_t>(sentence.size() / 2 + 1)), 2 + next(6));
      if (m % 5 == 4) sentence.clear();  // located by the word alone
      MarkRecord mark;
      mark.word = FitField(word, MarkRecord::kWordBytes);
      mark.sentence = FitField(sentence, MarkRecord::kSentenceBytes);
      CLocateCandidates plain, fast;
      ScoreMarkInText(text, mark, &plain);
      ScoreMarkWithIndex(text, index, mark, &fast);
      EXPECT_EQ(fast.all(), plain.all()) << "round " << round << " mark " << m;
      ++compared;
      located += plain[0].m_nScore > 0;
    }
  }
  EXPECT_EQ(compared, 480);
  EXPECT_GT(located, 200);
}

}  // namespace
}  // namespace quorvex
