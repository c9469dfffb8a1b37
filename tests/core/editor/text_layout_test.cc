/*
 * Checks how TextLayout divides a TextStore's bytes into paragraphs and display lines, and how its
 * table is kept right after edits. Most tests build a Laid, which loads the text, sets the wrap
 * width and builds the table, then compare line and paragraph starts as absolute offsets. Texts
 * placed around B put pairs and line ends across two storage blocks. The edit tests change the
 * store first and then tell the layout by how many paragraphs and bytes it changed, since the
 * layout takes the new starts from the text already in the store.
 */
#include "editor/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_messages.h"
#include "editor/text_store.h"

namespace quorvex {
namespace {

constexpr int32_t B = TEXT_BLOCK_SIZE;

// A store and its layout over `text`, the table built.
struct Laid {
  // The wrap width is set before the table is built because the line counts depend on it. The
  // build status is kept, not checked, so that a test can expect a failure.
  explicit Laid(const std::string& text, int32_t wrap = 80) : layout(store) {
    EXPECT_TRUE(store.Assign(text).ok());
    layout.SetWrapWidth(wrap);
    status = layout.BuildParagraphTable();
  }
  // Every display line's start, as absolute offsets.
  std::vector<TextOffset> LineStarts() {
    std::vector<TextOffset> starts;
    for (int32_t line = 0; line < layout.GetLineCount(); ++line) {
      starts.push_back(layout.LineStartPos(line).Absolute());
    }
    return starts;
  }
  std::vector<TextOffset> ParagraphStarts() const {
    std::vector<TextOffset> starts;
    for (const CParagraph& p : layout.Paragraphs()) starts.push_back(p.m_start);
    return starts;
  }
  // Declared before the layout, which is constructed from it; members are initialised in this
  // order.
  TextStore store;
  TextLayout layout;
  Status status;
};

TEST(TextLayout, LinesBreakAtTheWrapWidth) {
  const std::string zhong = "\xD6\xD0", wen = "\xCE\xC4", zi = "\xD7\xD6";
  // One unit of wrap is two columns, so wrap 4 gives lines of 8. A TAB runs to the next multiple
  // of 8 columns: at column 5 it takes 3 and fills the line, while at column 9 of 10 it does not
  // fit and moves down. A line end at the end of the text opens one more, empty paragraph.
  struct Case {
    const char* what;
    int32_t wrap;
    std::string text;
    std::vector<TextOffset> paragraphs;
    std::vector<TextOffset> lines;
  } cases[] = {
      {"full line before CR LF leaves an empty line", 4, "abcdefgh\r\n", {0, 10}, {0, 8, 10}},
      {"pair that would take column 8 starts the next line", 4, "abcdefg" + zhong, {0}, {0, 7}},
      {"TAB at column 5 takes 3 columns", 4, "abcde\tX", {0}, {0, 6}},
      {"TAB past the line end starts the next line", 5, "abcdefghi\tX", {0}, {0, 9}},
      {"mixed widths filling the line exactly", 4, "ab" + zhong + wen + zi + "c", {0}, {0, 8}},
      {"mixed widths with a pair left over", 4, "abc" + zhong + wen + zi, {0}, {0, 7}},
      {"full line at the end of the text", 4, "a" + zhong + wen + zi + "b", {0}, {0, 8}},
      {"byte beginning no pair is two columns", 4, "abcdefg\x80h", {0}, {0, 7}},
      {"TAB measured from the line start", 4, "abcdefgh\tX", {0}, {0, 8, 9}},
      {"lone CR ends a paragraph", 80, "ab\rcd", {0, 3}, {0, 3}},
      {"LF alone does not", 80, "ab\ncd", {0}, {0}},
      {"CR LF paragraphs and the empty remainder", 80, "ab\r\ncd\r\n", {0, 4, 8}, {0, 4, 8}},
      {"empty text", 80, "", {0}, {0}},
      {"lead byte before CR keeps the line end", 80, "a\xB0\r\nb", {0, 4}, {0, 4}},
  };
  for (const auto& c : cases) {
    Laid t(c.text, c.wrap);
    ASSERT_TRUE(t.status.ok()) << c.what;
    EXPECT_EQ(t.ParagraphStarts(), c.paragraphs) << c.what;
    EXPECT_EQ(t.LineStarts(), c.lines) << c.what;
    // The index just behind the last line has no position.
    EXPECT_TRUE(t.layout.LineStartPos(t.layout.GetLineCount()).IsNone()) << c.what;
    EXPECT_EQ(t.store.Text(), c.text) << c.what;
  }
}

TEST(TextLayout, LinesAcrossBlockEnds) {
  // 31,999 one-byte characters, a pair across the block end, then more text; wrap 128 gives
  // lines of 256 columns, and offset 31,999 is column 255 of its line.
  std::string text(B - 1, 'a');
  text += "\xB0\xA1";
  text += std::string(300, 'b');
  text += "\r";  // at 32,301
  Laid t(text + "\nz", 128);
  ASSERT_TRUE(t.status.ok());
  const std::vector<TextOffset> lines = t.LineStarts();
  ASSERT_EQ(lines.size(), 128u);
  EXPECT_EQ(lines[124], 124 * 256);
  EXPECT_EQ(lines[125], B - 1) << "the pair across the block end starts a line";
  EXPECT_EQ(lines[126], B - 1 + 256);
  EXPECT_EQ(lines[127], B + 303) << "the paragraph behind the CR LF";
  EXPECT_EQ(t.layout.LineOfPos(t.store.PosAt(B)), 125) << "second byte of the pair";

  // A CR as a block's last byte and its LF as the next block's first are one line end.
  std::string split(B - 1, 'x');
  Laid u(split + "\r\nend", 128);
  EXPECT_EQ(u.ParagraphStarts(), (std::vector<TextOffset>{0, B + 1}));
  // 31,999 = 124 * 256 + 255, so the last line has 255 letters and the line end adds no line.
  EXPECT_EQ(u.layout.Paragraph(0).m_nLineCount, 125);
}

TEST(TextLayout, ParagraphCountsAndCharCount) {
  // The expected counts equal (bytes - 2 * (paragraphs - 1)) / 2, cut towards zero: 10 bytes in 3
  // paragraphs give 6 / 2 = 3. Lone CRs are charged two bytes each, so "\r\r\r" gives (3 - 6) / 2
  // = -1.
  struct Case {
    std::string text;
    int32_t paragraphs;
    TextOffset chars;
  } cases[] = {
      {"", 1, 0},
      {"\r\n", 2, 0},
      {"ab\r\ncd\r\nef", 3, 3},  // 10 bytes in 3 paragraphs
      {"\r\r\r", 4, -1},         // the count assumes CR LF ends
      {"a\nb\nc", 1, 2},
      {"a\n\rb", 2, 1},
      {"a\r\n\r\nb", 3, 1},
      {"\xD6\xD0\xCE\xC4", 1, 2},
  };
  for (const auto& c : cases) {
    Laid t(c.text);
    EXPECT_EQ(t.layout.ParagraphCount(), c.paragraphs) << c.text;
    EXPECT_EQ(t.layout.GetCharCount(), c.chars) << c.text;
  }
}

TEST(TextLayout, StrayLineEndBecomesCrLf) {
  struct Case {
    std::string text;
    std::string after;
    int32_t paragraphs;
  } cases[] = {
      {"AB\x8D\x0A" "CD", "AB\r\nCD", 2},
      {"\x8D\x0A", "\r\n", 2},
      {"\xB0\x8D\x0A" "CD", "\xB0\x8D\x0A" "CD", 1},  // 0x8D as the second byte of a pair is text
      {"AB\x8D" "CD", "AB\x8D" "CD", 1},
  };
  for (const auto& c : cases) {
    Laid t(c.text);
    EXPECT_EQ(t.store.Text(), c.after);
    EXPECT_EQ(t.layout.ParagraphCount(), c.paragraphs);
    // Building the table may rewrite the bytes in the store, but that does not count as a change
    // by the user.
    EXPECT_FALSE(t.store.IsModified());
  }
  // Across a block end.
  std::string text(B - 1, 'a');
  Laid t(text + "\x8D\x0A" "b");
  EXPECT_EQ(t.store.Text(), text + "\r\nb");
  EXPECT_EQ(t.ParagraphStarts(), (std::vector<TextOffset>{0, B + 1}));
}

TEST(TextLayout, Lookups) {
  // wrap 4: paragraph 0 "abcdefghij\r\n" has lines at 0 and 8; paragraph 1 "xy" at 12.
  Laid t("abcdefghij\r\nxy", 4);
  TextLayout& l = t.layout;
  auto at = [&](TextOffset o) { return t.store.PosAt(o); };
  EXPECT_EQ(l.GetLineCount(), 3);
  struct Pos {
    TextOffset offset;
    // The CR and LF at 10 and 11 belong to the line and paragraph they end, and the end of the
    // text, 14, still lies on the last line.
    int32_t line, paragraph;
  } positions[] = {
      {0, 0, 0}, {7, 0, 0}, {8, 1, 0},  // the first byte of a wrapped line is on that line
      {10, 1, 0}, {11, 1, 0}, {12, 2, 1}, {14, 2, 1},
  };
  for (const auto& p : positions) {
    EXPECT_EQ(l.LineOfPos(at(p.offset)), p.line) << p.offset;
    EXPECT_EQ(l.ParagraphIndexOf(at(p.offset)), p.paragraph) << p.offset;
  }
  EXPECT_EQ(l.ParagraphOfLine(0), 0);
  EXPECT_EQ(l.ParagraphOfLine(1), 0);
  EXPECT_EQ(l.ParagraphOfLine(2), 1);
  EXPECT_EQ(l.ParagraphOfLine(3), -1);
  EXPECT_EQ(l.ParagraphOfLine(-1), -1);
  EXPECT_EQ(l.ParagraphIndexOf(CTextPos{}), -1);
  EXPECT_EQ(l.ParagraphStartOf(at(11)), at(0));
  EXPECT_EQ(l.GetParagraphEnd(0), at(12));
  EXPECT_EQ(l.GetParagraphEnd(1), t.store.End());
  EXPECT_EQ(l.ParagraphEndOf(at(13)), t.store.End());
  EXPECT_EQ(l.ParagraphDistance(at(3), at(13)), 1);
  EXPECT_EQ(l.NextLinePos(at(0)), at(8));
  // The flag describes the latest NextLinePos call, so it must be read before the next one: the
  // line at 0 ended by wrapping, the line at 8 at its CR.
  EXPECT_FALSE(l.line_ends_at_cr());
  EXPECT_EQ(l.NextLinePos(at(8)), at(12));
  EXPECT_TRUE(l.line_ends_at_cr());
  EXPECT_TRUE(l.NextLinePos(at(12)).IsNone());

  std::string out;
  ASSERT_TRUE(l.GetParagraphText(&out, 0).ok());
  EXPECT_EQ(out, "abcdefghij\r\n");
  // true gives the paragraph's text before the position, false the rest from the position on, with
  // its line end.
  ASSERT_TRUE(l.GetParagraphTextAround(&out, at(3), true).ok());
  EXPECT_EQ(out, "abc");
  ASSERT_TRUE(l.GetParagraphTextAround(&out, at(3), false).ok());
  EXPECT_EQ(out, "defghij\r\n");
  // The CR LF counts once and the lone CR once; the CR behind the NUL is not reached.
  EXPECT_EQ(TextLayout::CountLineEnds(std::string("a\r\nb\rc\0\r", 8)), 2);

  Laid w("a\xD6\xD0\t\x80z");
  // A TAB counts as one column here, although line breaking would stretch it from column 3 to
  // column 8. A range whose end lies before its start gives 0.
  EXPECT_EQ(w.layout.ColumnCount(w.store.PosAt(0), w.store.PosAt(6)), 1 + 2 + 1 + 2 + 1);
  EXPECT_EQ(w.layout.ColumnCount(w.store.PosAt(3), w.store.PosAt(1)), 0);
}

TEST(TextLayout, ParagraphTextLimit) {
  // With its CR LF the first paragraph has 64,002 bytes and is refused; the second has exactly
  // 64,000 and still fits.
  Laid t(std::string(64000, 'a') + "\r\n" + std::string(63998, 'b') + "\r\n");
  std::string out = "stale";
  const Status status = t.layout.GetParagraphText(&out, 0);
  EXPECT_EQ(status.message(), editor_messages::kRangeTooLong);
  // The old contents are cleared on failure, so a caller cannot take them for the paragraph.
  EXPECT_EQ(out, "");
  ASSERT_TRUE(t.layout.GetParagraphText(&out, 1).ok());
  EXPECT_EQ(out.size(), 64000u);
}

TEST(TextLayout, ParagraphLimit) {
  std::string text;
  // Each CR LF adds a paragraph to the one that an empty text already has, so this makes
  // MAX_PARAGRAPHS - 1.
  for (int i = 0; i < MAX_PARAGRAPHS - 2; ++i) text += "\r\n";
  Laid ok(text);  // 327,599 paragraphs
  ASSERT_TRUE(ok.status.ok());
  EXPECT_EQ(ok.layout.ParagraphCount(), MAX_PARAGRAPHS - 1);
  EXPECT_FALSE(ok.layout.InsertParagraphSlots(5, 1)) << "no room for one more";

  Laid over(text + "\r\n");
  EXPECT_EQ(over.status.message(), editor_messages::kTooManyParagraphs);
  EXPECT_EQ(over.layout.ParagraphCount(), MAX_PARAGRAPHS);
}

TEST(TextLayout, WrapWidthIsClamped) {
  // The width is client / font held between 4 and 128: 640 / 16 = 40 stays, 4000 / 16 = 250
  // becomes 128. A font width of 0 gives 128 instead of a division.
  struct Case {
    int32_t client, font, wrap;
  } cases[] = {{10, 16, 4}, {0, 16, 4}, {640, 16, 40}, {4000, 16, 128}, {640, 0, 128}, {-5, 3, 4}};
  for (const auto& c : cases) EXPECT_EQ(TextLayout::WrapWidthFor(c.client, c.font), c.wrap);
  // The narrowest width still lays out TABs and pairs, one per line at worst.
  Laid t("\t\t\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0", 0);
  EXPECT_EQ(t.layout.wrap_width(), 4);
  // Each TAB fills a whole line of 8 columns, then four pairs fill the third, so the fifth pair
  // starts a line at 10.
  EXPECT_EQ(t.LineStarts(), (std::vector<TextOffset>{0, 1, 2, 10}));
  t.layout.SetWrapWidth(1000);
  EXPECT_EQ(t.layout.wrap_width(), 128);
}

TEST(TextLayout, SlotsAndFollowingParagraphs) {
  // Enter in the middle of "abc|def\r\nxyz": CR LF opened at 3, the paragraph split.
  Laid t("abcdef\r\nxyz");
  ASSERT_TRUE(t.store.OpenGap(t.store.PosAt(3), 2));
  t.store.CopyIn(t.store.PosAt(3), "\r\n");
  // The arguments are the edited paragraph, the change in the number of paragraphs and the change
  // in bytes. Paragraph 1 moves from 8 to 10, and the new one starts at 5.
  ASSERT_TRUE(t.layout.InitFollowPara(0, 1, 2).ok());
  EXPECT_EQ(t.ParagraphStarts(), (std::vector<TextOffset>{0, 5, 10}));
  EXPECT_EQ(t.layout.GetLineCount(), 3);

  // Enter at the very end: a record appended behind the last one.
  const TextOffset end = t.store.GetTextLength();
  ASSERT_TRUE(t.store.OpenGap(t.store.End(), 2));
  t.store.CopyIn(t.store.PosAt(end), "\r\n");
  ASSERT_TRUE(t.layout.InitFollowPara(2, 1, 2).ok());
  EXPECT_EQ(t.ParagraphStarts(), (std::vector<TextOffset>{0, 5, 10, 15}));

  // Backspace at the start of paragraph 1 joins it to paragraph 0.
  ASSERT_TRUE(t.store.CloseGap(t.store.PosAt(3), 2));
  ASSERT_TRUE(t.layout.InitFollowPara(0, -1, -2).ok());
  EXPECT_EQ(t.ParagraphStarts(), (std::vector<TextOffset>{0, 8, 13}));
  EXPECT_EQ(t.store.Text(), "abcdef\r\nxyz\r\n");

  // Merging into the last paragraph has nothing behind it to shift.
  ASSERT_TRUE(t.store.CloseGap(t.store.PosAt(11), 2));
  ASSERT_TRUE(t.layout.InitFollowPara(1, -1, -2).ok());
  EXPECT_EQ(t.ParagraphStarts(), (std::vector<TextOffset>{0, 8}));

  // Paragraphs announced that the text does not hold.
  const Status status = t.layout.InitFollowPara(1, 2, 0);
  EXPECT_EQ(status.message(), editor_messages::kRelayoutInternal);

  TextStore store;
  TextLayout layout(store);
  ASSERT_TRUE(store.Assign("a\r\nb\r\nc").ok());
  ASSERT_TRUE(layout.BuildParagraphTable().ok());
  EXPECT_FALSE(layout.InsertParagraphSlots(-1, 1));
  EXPECT_FALSE(layout.InsertParagraphSlots(4, 1));
  EXPECT_FALSE(layout.InsertParagraphSlots(0, -1));
  EXPECT_TRUE(layout.InsertParagraphSlots(3, 1)) << "appending behind the last record";
  EXPECT_EQ(layout.ParagraphCount(), 4);
  // Only one record exists from index 3 on, so a request for two removes nothing at all.
  layout.RemoveParagraphSlots(3, 2);
  EXPECT_EQ(layout.ParagraphCount(), 4) << "not all of them exist";
  layout.RemoveParagraphSlots(3, 1);
  EXPECT_EQ(layout.ParagraphCount(), 3);
  layout.ShiftParagraphs(1, 99, 10, 1);
  EXPECT_EQ(layout.Paragraph(2).m_start, 16);
  EXPECT_EQ(layout.Paragraph(2).m_nFirstLine, 3);
}

}  // namespace
}  // namespace quorvex
