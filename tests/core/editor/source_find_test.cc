// Finding in the source text: the substring search on mixed ASCII and GBK text, case, whole
// words, paragraphs, the find that selects and scrolls, and the sentence cuts of find-all.
#include <gtest/gtest.h>

#include <string>

#include "editor/source_editor.h"
#include "editor/source_find.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

TEST(SourceFind, LetterTests) {
  EXPECT_TRUE(IsAsciiLetter('A') && IsAsciiLetter('z'));
  EXPECT_FALSE(IsAsciiLetter('@') || IsAsciiLetter('[') || IsAsciiLetter('`') || IsAsciiLetter('{') ||
               IsAsciiLetter('1') || IsAsciiLetter(0xC1));
  EXPECT_TRUE(IsFullWidthLetter(0xA3, 0xC1) && IsFullWidthLetter(0xA3, 0xDA) && IsFullWidthLetter(0xA3, 0xE1) &&
              IsFullWidthLetter(0xA3, 0xFA));
  EXPECT_FALSE(IsFullWidthLetter(0xA3, 0xC0) || IsFullWidthLetter(0xA3, 0xDB) || IsFullWidthLetter(0xA3, 0xFB));
  // A Chinese character whose second byte lies in the letter range is no letter.
  EXPECT_FALSE(IsFullWidthLetter(0xB0, 0xE1));
}

// FindInText over one text: where the first hit lies (-1: none).
TEST(SourceFind, FindTable) {
  struct Case {
    const char* name;
    std::string text, pattern;
    bool match_case, whole_word;
    TextOffset start, at;
  } cases[] = {
      {"ascii before a pair", "a" + Gbk("中"), Gbk("中"), false, false, 0, 1},
      {"no hit across two characters", "a" + Gbk("啊啊"), Gbk("“"), false, false, 0, -1},
      {"no hit on a second byte", Gbk("啊中"), "\xA1\xD6", false, false, 0, -1},
      {"ascii among pairs", Gbk("甲") + "x" + Gbk("乙") + "ab", "ab", false, false, 0, 5},
      {"without case", "ABC", "abc", false, false, 0, 0},
      {"with case", "ABC", "abc", true, false, 0, -1},
      {"with case found", "xabc", "abc", true, false, 0, 1},
      {"full width never folded", Gbk("ＡＢＣ"), "abc", false, false, 0, -1},
      {"full width without case", Gbk("ａｂｃ"), Gbk("ＡＢＣ"), false, false, 0, -1},
      {"from the start on", "abc abc", "abc", false, false, 1, 4},
      {"whole word inside a word", "concatenate", "cat", false, true, 0, -1},
      {"whole word before a comma", "cat" + Gbk("，"), "cat", false, true, 0, 0},
      {"whole word before a space", "cat dog", "cat", false, true, 0, 0},
      {"whole word after a rejected one", "concatenate cat", "cat", false, true, 0, 12},
      {"whole word full-width letter behind", "cat" + Gbk("Ａ"), "cat", false, true, 0, -1},
      {"whole word full-width letter before", Gbk("ａ") + "cat", "cat", false, true, 0, -1},
      {"whole word Chinese around", Gbk("啊") + "cat" + Gbk("啊"), "cat", false, true, 0, 2},
      {"whole word at a paragraph start", "x\r\ncat", "cat", false, true, 0, 3},
      {"whole word, letter before the start", "xcat", "cat", false, true, 1, -1},
      {"next paragraph", Gbk("甲") + "\r\n" + Gbk("乙甲"), Gbk("甲"), false, false, 1, 6},
      {"lone CR and LF end paragraphs", "ab\rcd\nef", "ef", false, false, 0, 6},
      {"never across a line end", "ab\r\ncd", "b\r\nc", false, false, 0, -1},
      {"pattern longer than the text", "ab", "abc", false, false, 0, -1},
      {"start at the end", "abc", "c", false, false, 3, -1},
      {"a NUL ends the text", std::string("ab\0cd", 5), "cd", false, false, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FindResult r = FindInText(c.text, c.start, c.pattern, c.match_case, c.whole_word);
    EXPECT_EQ(r.hit(), c.at >= 0);
    EXPECT_EQ(r.at, c.at);
  }
  EXPECT_EQ(FindInText("abc", 0, "", false, false).kind, FindResult::Kind::kEmptyPattern);
  // A paragraph of any length is searched whole (a text with LF line ends only is one).
  const std::string long_paragraph = std::string(70000, '.') + "cat\nx";
  EXPECT_EQ(FindInText(long_paragraph, 5, "cat", false, true).at, 70000);
}

TEST(SourceFind, FindTextSelectsFromTheCaretOrTheSelection) {
  SourceEditor e;
  e.SetFontMetrics(8, 16);
  e.SetClientSize(640, 170);  // 10 lines
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "cat cat\r\n";
  for (int i = 0; i < 40; ++i) text += "more\r\n";
  ASSERT_TRUE(e.SetText(text).ok());
  const TextOffset first = static_cast<TextOffset>(text.find("cat"));
  FindResult r = FindText(e, std::nullopt, "CAT", false, false);
  ASSERT_TRUE(r.hit());
  EXPECT_EQ(r.at, first);
  EXPECT_EQ(e.SelectionStart(), first);
  EXPECT_EQ(e.SelectionLength(), 3);
  EXPECT_EQ(e.caret_pos(), first + 3);
  EXPECT_EQ(e.top_line(), 40 - 3) << "the hit's line 3 lines below the top";
  // From the selection's extent: the second one, then the end.
  r = FindText(e, std::nullopt, "cat", false, false);
  EXPECT_EQ(r.at, first + 4);
  r = FindText(e, std::nullopt, "cat", false, false);
  EXPECT_EQ(r.kind, FindResult::Kind::kEnd);
  EXPECT_EQ(e.SelectionStart(), first + 4) << "the selection stays where the search left it";
  EXPECT_EQ(FindText(e, 0, "", false, false).kind, FindResult::Kind::kEmptyPattern);
  EXPECT_EQ(FindText(e, 0, "line 1", false, false).at, 8);
}

TEST(SourceFind, ContextCuts) {
  int32_t index = -1;
  // Behind the last sentence punctuation of the text before the hit.
  EXPECT_EQ(CutContextBefore(Gbk("甲，乙。丙丁"), Gbk("戊"), &index), Gbk("丙丁"));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(CutContextBefore(Gbk("甲乙。"), Gbk("戊"), &index), "");
  EXPECT_EQ(index, 0) << "a hit right behind the full stop";
  EXPECT_EQ(CutContextBefore("ab, cd", "x", &index), " cd");
  EXPECT_EQ(index, 3);
  // Without punctuation: the last 432 - word bytes, moved on to a character boundary.
  std::string pairs = "a";
  for (int i = 0; i < 300; ++i) pairs += Gbk("中");
  const std::string cut = CutContextBefore(pairs, "x", &index);
  EXPECT_EQ(cut.size(), 430u) << "601 + 1 - 432 = 170 is a second byte: the cut moves to 171";
  EXPECT_EQ(index, 215);
  EXPECT_EQ(cut, pairs.substr(pairs.size() - 430));

  // After: up to and with the first punctuation behind the word.
  EXPECT_EQ(CutContextAfter(Gbk("戊，己。"), Gbk("戊"), 0), Gbk("戊，"));
  EXPECT_EQ(CutContextAfter(Gbk("，己。"), Gbk("，"), 0), Gbk("，己。")) << "the word's own comma does not end it";
  EXPECT_EQ(CutContextAfter(Gbk("戊己"), Gbk("戊"), 0), Gbk("戊己"));
  std::string after;
  for (int i = 0; i < 400; ++i) after += Gbk("中");
  EXPECT_EQ(CutContextAfter(after, Gbk("中"), 0).size(), 512u);
  EXPECT_EQ(CutContextAfter(after, Gbk("中"), 5).size(), 502u);
  EXPECT_EQ(CutContextAfter("x" + after, "x", 5).size(), 501u) << "cut on a character boundary";
  EXPECT_EQ(CutContextAfter(after, Gbk("中"), 256), "");
  EXPECT_EQ(CutContextAfter(after, Gbk("中"), 300), "");
}

}  // namespace
}  // namespace quorvex
