// The source editor's caret in the cell model: hit tests, the caret keys at line and block
// ends, scrolling, and the line text the drawing takes.
#include <gtest/gtest.h>

#include <string>

#include "editor/source_editor.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

// An editor with cells of 8 pixels, lines 17 pixels apart, and a wrap width of `wrap`.
void Prepare(SourceEditor& e, std::string_view text, int32_t wrap = 40, int32_t lines = 10) {
  e.SetFontMetrics(8, 16);
  e.SetClientSize(wrap * 16, lines * 17);
  ASSERT_TRUE(e.SetText(text).ok());
}

TEST(EditorCaret, HitTestGoesBeforeTheCharacterUnderThePoint) {
  SourceEditor e;
  // a, 中 (cells 1-2), TAB (cells 3-7 with stops of 8), b.
  Prepare(e, "a" + Gbk("中") + "\tb\r\nxy");
  struct Case {
    int x, y;
    TextOffset pos;
    int32_t col;
  } cases[] = {
      {0, 0, 0, 0},      {7, 0, 0, 0},      {8, 0, 1, 1},  // a's cell, 中's left half
      {23, 0, 1, 1},                                     // 中's right half: still before it
      {24, 0, 3, 3},     {63, 0, 3, 3},                  // inside the TAB
      {64, 0, 4, 8},     {72, 0, 5, 9},     {900, 0, 5, 9},  // past the end: before the CR
      {-5, 0, 0, 0},     {12, 17, 8, 1},    {500, 999, 9, 2},  // below the text: last line
  };
  for (const Case& c : cases) {
    e.PlaceCaretAtPoint(c.x, c.y);
    EXPECT_EQ(e.caret_pos(), c.pos) << c.x << "," << c.y;
    EXPECT_EQ(e.caret_column(), c.col) << c.x << "," << c.y;
    EXPECT_EQ(e.caret_x(), c.col * 8);
  }
}

TEST(EditorCaret, ArrowsAcrossLineEndsWrapsAndPairs) {
  SourceEditor e;
  // Wrap 4: 8 cells a line. "abcdefgh" fills line 0 exactly, then its CR LF is line 1 alone.
  Prepare(e, "abcdefgh\r\n" + Gbk("中") + "x\r\n", 4);
  ASSERT_EQ(e.LineCount(), 4);
  e.SetCaret(7);
  e.OnKeyDown(EditorKey::kRight, false);  // behind the last character of a full line
  EXPECT_EQ(e.caret_pos(), 8);
  EXPECT_EQ(e.caret_line(), 1);
  EXPECT_EQ(e.caret_column(), 0);
  e.OnKeyDown(EditorKey::kRight, false);  // over CR LF, one character
  EXPECT_EQ(e.caret_pos(), 10);
  EXPECT_EQ(e.caret_line(), 2);
  e.OnKeyDown(EditorKey::kRight, false);  // over the pair
  EXPECT_EQ(e.caret_pos(), 12);
  EXPECT_EQ(e.caret_column(), 2);
  e.OnKeyDown(EditorKey::kLeft, false);
  e.OnKeyDown(EditorKey::kLeft, false);  // before the previous paragraph's CR LF
  EXPECT_EQ(e.caret_pos(), 8);
  EXPECT_EQ(e.caret_line(), 1);
  e.OnKeyDown(EditorKey::kLeft, false);
  EXPECT_EQ(e.caret_pos(), 7);
  EXPECT_EQ(e.caret_line(), 0);
  EXPECT_EQ(e.caret_column(), 7);
  // End on a full line stays on it, behind its last character.
  e.OnKeyDown(EditorKey::kHome, false);
  e.OnKeyDown(EditorKey::kEnd, false);
  EXPECT_EQ(e.caret_pos(), 8);
  EXPECT_EQ(e.caret_line(), 0);
  EXPECT_EQ(e.caret_column(), 8);
  // Down keeps the column where the next line allows, never inside a pair.
  e.SetCaret(1);
  e.OnKeyDown(EditorKey::kDown, false);
  e.OnKeyDown(EditorKey::kDown, false);
  EXPECT_EQ(e.caret_line(), 2);
  EXPECT_EQ(e.caret_pos(), 10);  // the empty line between cut the column to 0
  // Right at the end of the text does nothing.
  e.SetCaret(e.store().GetTextLength());
  const TextOffset end = e.caret_pos();
  e.OnKeyDown(EditorKey::kRight, false);
  EXPECT_EQ(e.caret_pos(), end);
}

TEST(EditorCaret, PairAndLineEndAcrossABlockEnd) {
  SourceEditor e;
  std::string text(TEXT_BLOCK_SIZE - 1, 'a');
  text += Gbk("中");  // lead at 31,999, trail at 32,000
  text += "\r\nb";
  Prepare(e, text, 128);
  e.SetCaret(TEXT_BLOCK_SIZE - 1);
  e.OnKeyDown(EditorKey::kRight, false);
  EXPECT_EQ(e.caret_pos(), TEXT_BLOCK_SIZE + 1);
  e.OnKeyDown(EditorKey::kLeft, false);
  EXPECT_EQ(e.caret_pos(), TEXT_BLOCK_SIZE - 1);
  // A position inside the pair snaps back to its start.
  EXPECT_EQ(e.SnapBack(TEXT_BLOCK_SIZE), TEXT_BLOCK_SIZE - 1);
  EXPECT_EQ(e.SnapForward(TEXT_BLOCK_SIZE), TEXT_BLOCK_SIZE + 1);
  EXPECT_EQ(e.SnapBack(TEXT_BLOCK_SIZE + 2), TEXT_BLOCK_SIZE + 1);  // the LF of CR LF
}

TEST(EditorCaret, PagesCtrlHomeCtrlEndAndScrolling) {
  SourceEditor e;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  Prepare(e, text, 40, 10);
  ASSERT_EQ(e.LineCount(), 101);
  e.OnKeyDown(EditorKey::kPageDown, false);
  EXPECT_EQ(e.caret_line(), 10);
  EXPECT_GE(e.caret_line(), e.top_line());
  EXPECT_LT(e.caret_line(), e.top_line() + e.VisibleLines());
  e.OnKeyDown(EditorKey::kCtrlEnd, false);
  EXPECT_EQ(e.top_line(), 91);
  EXPECT_EQ(e.caret_line(), 100);
  e.OnKeyDown(EditorKey::kPageDown, false);  // kept on the last line
  EXPECT_EQ(e.caret_line(), 100);
  e.OnKeyDown(EditorKey::kCtrlHome, false);
  EXPECT_EQ(e.top_line(), 0);
  EXPECT_EQ(e.caret_pos(), 1);  // the client point (8, 0): behind the first character
  e.OnKeyDown(EditorKey::kPageUp, false);
  EXPECT_EQ(e.caret_line(), 0);
  e.VScroll(SourceEditor::ScrollAction::kBottom);
  EXPECT_EQ(e.top_line(), 91);

  // A text shorter than the window keeps the top line at 0; Ctrl+End reaches its last line.
  SourceEditor small;
  Prepare(small, "a\r\nb\r\nc", 40, 10);
  small.OnKeyDown(EditorKey::kCtrlEnd, false);
  EXPECT_EQ(small.top_line(), 0);
  EXPECT_EQ(small.caret_line(), 2);
  EXPECT_EQ(small.caret_pos(), 7);
}

TEST(EditorCaret, ShiftKeysSelectAndPlainKeysDrop) {
  SourceEditor e;
  Prepare(e, "abc\r\ndef");
  e.OnKeyDown(EditorKey::kRight, true);
  e.OnKeyDown(EditorKey::kRight, true);
  EXPECT_EQ(e.SelectionStart(), 0);
  EXPECT_EQ(e.SelectionEnd(), 2);
  e.OnKeyDown(EditorKey::kDown, true);
  EXPECT_EQ(e.SelectionEnd(), 7);
  std::string text;
  ASSERT_TRUE(e.GetSelectionText(&text).ok());
  EXPECT_EQ(text, "abc\r\nde");
  e.OnKeyDown(EditorKey::kEscape, false);
  EXPECT_FALSE(e.HasSelection());
  EXPECT_EQ(e.caret_pos(), 7);
  e.OnKeyDown(EditorKey::kLeft, true);
  EXPECT_TRUE(e.HasSelection());
  e.OnKeyDown(EditorKey::kLeft, false);
  EXPECT_FALSE(e.HasSelection());
}

TEST(EditorCaret, MouseDragRightToLeftLeavesTheAnchorFirst) {
  SourceEditor e;
  Prepare(e, "abcdef\r\nghijkl");
  e.MouseDown(4 * 8, 17);  // line 1, before 'k'
  e.MouseMove(1 * 8, 0);   // line 0, before 'b'
  EXPECT_TRUE(e.dragging());
  EXPECT_EQ(e.extent().m_pos, 1);
  e.MouseUp();
  EXPECT_EQ(e.anchor().m_pos, 1);
  EXPECT_EQ(e.extent().m_pos, 12);
  // Line parts: line 0 from 'b' to its end, line 1 up to 'k'.
  int32_t from = 0, to = 0;
  ASSERT_TRUE(e.SelectedCells(0, &from, &to));
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 7);  // the line end counts as one cell
  ASSERT_TRUE(e.SelectedCells(1, &from, &to));
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 4);
  EXPECT_EQ(e.SelectionPartOfLine(0, 8), LinePart::kFromSelectionStart);
  EXPECT_EQ(e.SelectionPartOfLine(8, -1), LinePart::kUpToSelectionEnd);
  e.SelectRange(2, 4);
  EXPECT_EQ(e.SelectionPartOfLine(0, 8), LinePart::kBetween);
  EXPECT_EQ(e.SelectionPartOfLine(8, -1), LinePart::kNone);
  e.SelectRange(0, 14);
  EXPECT_EQ(e.SelectionPartOfLine(0, 8), LinePart::kWhole);
}

TEST(EditorCaret, LineTextKeepsAtMostAFullLine) {
  SourceEditor e;
  std::string text(600, 'x');
  Prepare(e, text, 128);
  LineText line;
  e.GetLineText(0, nullptr, &line);
  EXPECT_EQ(line.bytes.size(), 256u);
  EXPECT_FALSE(line.line_end_shown);
  e.GetLineText(2, nullptr, &line);
  EXPECT_EQ(line.bytes.size(), 88u);
  // A TAB takes its cells in the line text as it does in the layout.
  SourceEditor t;
  Prepare(t, "ab\tc\r\n");
  t.GetLineText(0, nullptr, &line);
  EXPECT_EQ(line.cells, (std::vector<int32_t>{0, 1, 2, 8}));
  EXPECT_EQ(line.width, 9);
  EXPECT_TRUE(line.line_end_shown);
}

}  // namespace
}  // namespace quorvex
