/*
 * Keeps the caret, selection and scroll position in step with a text store and the layout built on
 * it. New text goes into the store first and is then laid out, which puts caret and view back at
 * the top. Keys and clicks become a display line and a byte offset by walking that line's
 * characters from its start, because offsets and cells differ at TABs and two-byte characters. A
 * key press then scrolls the caret into view and, with Shift held, extends the selection last.
 */
#include "editor/source_editor.h"

#include <algorithm>

#include "editor/source_mark_lookup.h"

namespace quorvex {

// The layout is built on store_, so store_ must stay declared before layout_: members are
// constructed in declaration order.
SourceEditor::SourceEditor() : layout_(store_) {}

// The selection goes first, since its offsets belong to the old text. If storing or laying out
// fails, everything is freed, so no text is left without its paragraph table.
Status SourceEditor::SetText(std::string_view bytes) {
  ClearSelection();
  Status status = store_.Assign(bytes);
  if (!status.ok()) {
    FreeText();
    return status;
  }
  status = Reformat();
  if (!status.ok()) FreeText();
  return status;
}

void SourceEditor::FreeText() {
  ClearSelection();
  layout_.Clear();
  store_.FreeText();
  m_caretPos = m_caretLineStart = 0;
  m_nCaretPara = m_nCaretLine = m_nCaretCol = 0;
  m_nTopLine = m_nLeftCol = 0;
}

// Caret and scroll position go back to zero even when the layout fails, so they do not point into
// lines of the previous layout.
Status SourceEditor::Reformat() {
  Status status = layout_.BuildParagraphTable();
  m_caretPos = m_caretLineStart = 0;
  m_nCaretPara = m_nCaretLine = m_nCaretCol = 0;
  m_nTopLine = m_nLeftCol = 0;
  return status;
}

// --- metrics and scrolling ----------------------------------------------------------------

void SourceEditor::SetFontMetrics(int32_t char_width, int32_t font_height) {
  // Both sizes are kept at 1 or more because pixel positions are divided by the cell width and the
  // line pitch.
  m_nCharWidth = std::max(1, char_width);
  m_nFontHeight = std::max(1, font_height);
  layout_.SetWrapWidth(TextLayout::WrapWidthFor(m_nClientWidth, m_nFontHeight));
}

bool SourceEditor::SetClientSize(int32_t width, int32_t height) {
  m_nClientWidth = std::max(0, width);
  m_nClientHeight = std::max(0, height);
  const int32_t before = layout_.wrap_width();
  layout_.SetWrapWidth(TextLayout::WrapWidthFor(m_nClientWidth, m_nFontHeight));
  return layout_.wrap_width() != before;
}

// A partly visible line is not counted: 480 pixels at a pitch of 17 give 28 lines.
int32_t SourceEditor::VisibleLines() const { return std::max(1, m_nClientHeight / line_pitch()); }

int32_t SourceEditor::MaxTopLine() const { return std::max(0, LineCount() - VisibleLines()); }

// Callers may pass values out of range and rely on the clamping here. With 100 lines and 28
// visible, the top line stops at 72.
void SourceEditor::ScrollTo(int32_t top_line, int32_t left_col) {
  m_nTopLine = std::clamp(top_line, 0, MaxTopLine());
  m_nLeftCol = std::clamp(left_col, 0, std::max(0, max_left_col()));
}

void SourceEditor::VScroll(ScrollAction action) {
  const int32_t v = VisibleLines();
  int32_t top = m_nTopLine;
  switch (action) {
    case ScrollAction::kLineUp: top -= 1; break;
    case ScrollAction::kLineDown: top += 1; break;
    // A page is one line less than the view, so 28 visible lines scroll by 27 and one line stays
    // as context. The minimum of 1 keeps a one-line view moving.
    case ScrollAction::kPageUp: top -= std::max(1, v - 1); break;
    case ScrollAction::kPageDown: top += std::max(1, v - 1); break;
    case ScrollAction::kTop: top = 0; break;
    case ScrollAction::kBottom: top = LineCount() - v; break;
  }
  ScrollTo(top, m_nLeftCol);
}

void SourceEditor::HScroll(ScrollAction action) {
  int32_t left = m_nLeftCol;
  switch (action) {
    case ScrollAction::kLineUp: left -= 1; break;
    case ScrollAction::kLineDown: left += 1; break;
    case ScrollAction::kPageUp: left -= 8; break;
    case ScrollAction::kPageDown: left += 8; break;
    case ScrollAction::kTop: left = 0; break;
    case ScrollAction::kBottom: left = max_left_col(); break;
  }
  ScrollTo(m_nTopLine, left);
}

// --- lines ----------------------------------------------------------------------------------

TextOffset SourceEditor::LineStart(int32_t line) {
  const CTextPos pos = layout_.LineStartPos(line);
  return pos.IsNone() ? -1 : pos.Absolute();
}

TextOffset SourceEditor::NextLineStart(TextOffset line_start) {
  const CTextPos next = layout_.NextLinePos(P(line_start));
  return next.IsNone() ? -1 : next.Absolute();
}

void SourceEditor::GetLineText(int32_t line, const SourceMarkLookup* marks, LineText* out) {
  const TextOffset start = LineStart(line);
  if (start < 0) {
    // The free function empties the output before it looks at the position, so a missing line does
    // not leave an earlier line's content behind. The qualifier is needed because the member of
    // the same name hides that function.
    quorvex::GetLineText(store_, {}, -1, layout_.wrap_width(), layout_.tab_size(), marks, out);
    return;
  }
  quorvex::GetLineText(store_, P(start), NextLineStart(start), layout_.wrap_width(),
                       layout_.tab_size(), marks, out);
}

// The running cell count is passed on for each character because a TAB's width depends on where it
// stands: after two cells, with a tab size of 8, it adds 6.
int32_t SourceEditor::CellsBetween(TextOffset line_start, TextOffset pos) const {
  int32_t cells = 0;
  CTextPos p = P(line_start);
  while (!p.IsNone() && p.Absolute() < pos) {
    const TextChar c = store_.CharAt(p);
    if (c.bytes == 0 || c.code == '\r') break;
    cells += CellWidthAt(c, cells, layout_.tab_size());
    p = store_.StepChar(p);
  }
  return cells;
}

// --- caret ------------------------------------------------------------------------------------

TextOffset SourceEditor::SnapBack(TextOffset offset) {
  offset = std::clamp<TextOffset>(offset, 0, store_.GetTextLength());
  if (offset == 0 || !HasText()) return offset;
  const int32_t line = layout_.LineOfPos(P(offset));
  TextOffset start = LineStart(line);
  if (start < 0) return offset;
  // A line start is a character start; walk from there (the LF of a CR LF belongs to the
  // line before, whose walk steps over the pair).
  if (start == offset && line > 0 && store_.GetCharAt(P(offset)) == '\n') start = LineStart(line - 1);
  // The walk goes forward from a known boundary and stops at the last character start not past the
  // offset. For a pair at bytes 4 and 5, offset 5 gives 4. The test for next == p ends the loop
  // when stepping no longer moves.
  CTextPos p = P(start);
  while (!p.IsNone()) {
    const CTextPos next = store_.StepChar(p);
    if (next == p || next.Absolute() > offset) break;
    p = next;
  }
  return p.IsNone() ? offset : p.Absolute();
}

// A character start is returned unchanged; only an offset inside a character moves on. For a pair
// at bytes 4 and 5, offset 5 gives 6.
TextOffset SourceEditor::SnapForward(TextOffset offset) {
  const TextOffset back = SnapBack(offset);
  if (back == offset) return offset;
  return store_.StepChar(P(back)).Absolute();
}

// The byte before a character start belongs to the previous character, so snapping it back finds
// that character's start. Behind a CR LF at 10 and 11, offset 12 gives 10.
TextOffset SourceEditor::PrevCharPos(TextOffset offset) {
  if (offset <= 0) return 0;
  return SnapBack(offset - 1);
}

// Expects a character start. The order matters: the line start and paragraph come from the line,
// and the column from the line start.
void SourceEditor::SetCaretFromPos(TextOffset pos) {
  m_caretPos = pos;
  m_nCaretLine = std::max(0, layout_.LineOfPos(P(pos)));
  m_caretLineStart = std::max<TextOffset>(0, LineStart(m_nCaretLine));
  m_nCaretPara = std::max(0, layout_.ParagraphOfLine(m_nCaretLine));
  m_nCaretCol = CellsBetween(m_caretLineStart, pos);
}

void SourceEditor::SetCaret(TextOffset offset) {
  if (!HasText()) return;
  SetCaretFromPos(SnapBack(offset));
}

void SourceEditor::HitTestLine(int32_t line, int32_t x) {
  m_nCaretLine = line;
  m_caretLineStart = std::max<TextOffset>(0, LineStart(line));
  m_nCaretPara = std::max(0, layout_.ParagraphOfLine(line));
  const TextOffset next = NextLineStart(m_caretLineStart);
  CTextPos p = P(m_caretLineStart);
  int32_t cells = 0;
  while (!p.IsNone() && x > 0) {
    const TextChar c = store_.CharAt(p);
    if (c.bytes == 0 || c.code == '\r') break;
    // A click behind a full line leaves the caret offset at the next line's start, while the caret
    // line stays the clicked one.
    if (next >= 0 && p.Absolute() >= next) break;
    const int32_t w = CellWidthAt(c, cells, layout_.tab_size());
    // The character under x is not passed: the caret goes before it.
    if ((cells + w) * m_nCharWidth > x) break;
    cells += w;
    p = store_.StepChar(p);
  }
  m_caretPos = p.IsNone() ? m_caretLineStart : p.Absolute();
  m_nCaretCol = cells;
}

void SourceEditor::PlaceCaretAtPoint(int32_t x, int32_t y) {
  if (!HasText()) return;
  const int32_t line = std::clamp(y / line_pitch() + m_nTopLine, 0, std::max(0, LineCount() - 1));
  HitTestLine(line, std::max(0, x + m_nLeftCol * m_nCharWidth));
  // The caret can land left of the view when a wide character straddles the edge. With left column
  // 3 and a pair on cells 2 and 3, a click at x = 2 gives column 2, and the view scrolls to column
  // 1.
  if (caret_x() < 0) ScrollTo(m_nTopLine, std::max(0, x / m_nCharWidth + m_nLeftCol - 2));
}

void SourceEditor::EnsureCaretVisible() {
  const int32_t x = caret_x();
  if (x < 0) {
    // This leaves two cells of context: caret column 5 with left column 10 scrolls to column 3.
    ScrollTo(m_nTopLine, std::max(0, x / m_nCharWidth + m_nLeftCol - 2));
  } else if (x > m_nClientWidth - m_nCharWidth) {
    ScrollTo(m_nTopLine, std::min(max_left_col(),
                                  m_nLeftCol + (2 * m_nCharWidth + x - m_nClientWidth) / m_nCharWidth));
  }
  const int32_t pitch = line_pitch();
  const int32_t y = caret_y();
  int32_t f = 0;
  if (y < 0) {
    f = y / pitch - 1;
  } else if (y > m_nClientHeight - pitch) {
    f = (2 * pitch + y - m_nClientHeight) / pitch;
  }
  if (f == 1 || f == 2) f = 1;
  if (f == -1 || f == -2) f = -1;
  if (f != 0) ScrollTo(m_nTopLine + f, m_nLeftCol);
  // Whatever the arithmetic gave, the caret line ends up in view when it can be.
  if (m_nCaretLine < m_nTopLine) ScrollTo(m_nCaretLine, m_nLeftCol);
  if (m_nCaretLine >= m_nTopLine + VisibleLines()) ScrollTo(m_nCaretLine - VisibleLines() + 1, m_nLeftCol);
}

// On a wrapped line the offset ends up equal to the next line's start, but caret line and line
// start stay, so the caret is drawn at this line's end.
void SourceEditor::CaretToLineEnd() {
  const TextOffset next = NextLineStart(m_caretLineStart);
  CTextPos p = P(m_caretLineStart);
  int32_t cells = 0;
  while (!p.IsNone()) {
    const TextChar c = store_.CharAt(p);
    if (c.bytes == 0 || c.code == '\r') break;
    if (next >= 0 && p.Absolute() >= next) break;
    cells += CellWidthAt(c, cells, layout_.tab_size());
    p = store_.StepChar(p);
  }
  m_caretPos = p.Absolute();
  m_nCaretCol = cells;
}

// The caret line must be set beforehand. A character reaching past the column is not entered: for
// a pair on cells 4 and 5, column 5 gives 4. The result replaces the caret column, so a short line
// also shortens the column used by the next Up or Down.
void SourceEditor::FitCaretColumn(int32_t col) {
  m_caretLineStart = std::max<TextOffset>(0, LineStart(m_nCaretLine));
  m_nCaretPara = std::max(0, layout_.ParagraphOfLine(m_nCaretLine));
  if (col < 0) {
    m_caretPos = m_caretLineStart;
    m_nCaretCol = 0;
    return;
  }
  const TextOffset next = NextLineStart(m_caretLineStart);
  CTextPos p = P(m_caretLineStart);
  int32_t cells = 0;
  while (!p.IsNone()) {
    const TextChar c = store_.CharAt(p);
    if (c.bytes == 0 || c.code == '\r') break;
    if (next >= 0 && p.Absolute() >= next) break;
    const int32_t w = CellWidthAt(c, cells, layout_.tab_size());
    if (cells + w > col) break;
    cells += w;
    p = store_.StepChar(p);
  }
  m_caretPos = p.Absolute();
  m_nCaretCol = cells;
}

void SourceEditor::CaretLeft() {
  if (m_caretPos == 0) return;
  const TextOffset prev = PrevCharPos(m_caretPos);
  // Only a step onto an earlier line needs the full lookup. A caret at the end of a wrapped line
  // stays on that line.
  if (prev < m_caretLineStart) {
    SetCaretFromPos(prev);
    return;
  }
  m_caretPos = prev;
  m_nCaretCol = CellsBetween(m_caretLineStart, prev);
}

void SourceEditor::CaretRight() {
  TextOffset next_line = NextLineStart(m_caretLineStart);
  // At the end of a full line the caret stands at the next line's start, still drawn on its
  // own line: it first moves down.
  if (next_line >= 0 && m_caretPos >= next_line) {
    ++m_nCaretLine;
    m_caretLineStart = next_line;
    m_nCaretCol = 0;
    next_line = NextLineStart(m_caretLineStart);
  }
  const CTextPos stepped = store_.NextCharPos(P(m_caretPos));
  const TextOffset pos = stepped.Absolute();
  if (pos == m_caretPos) return;
  m_caretPos = pos;
  // Reaching the next line's start counts as being on that line, at column 0, unlike the End key,
  // which stays on its own line.
  if (next_line < 0 || pos < next_line) {
    m_nCaretCol = CellsBetween(m_caretLineStart, pos);
  } else {
    ++m_nCaretLine;
    m_caretLineStart = next_line;
    m_nCaretCol = CellsBetween(next_line, pos);
  }
  m_nCaretPara = std::max(0, layout_.ParagraphOfLine(m_nCaretLine));
}

Status SourceEditor::OnKeyDown(EditorKey key, bool shift) {
  if (!HasText()) return Status::Ok();
  const bool moves = key != EditorKey::kDelete && key != EditorKey::kEscape;
  if (HasSelection() && !shift && moves) ClearSelection();
  if (key == EditorKey::kDelete && HasSelection()) return DeleteSelection();
  // The anchor has to be set before the caret moves; the other end follows at the bottom, once the
  // caret is final.
  if (!HasSelection() && shift && moves) SetAnchorToCaret();
  Status status;
  const int32_t v = VisibleLines();
  switch (key) {
    case EditorKey::kEscape:
      if (HasSelection()) ClearSelection();
      return status;
    case EditorKey::kPageUp:
    case EditorKey::kPageDown: {
      const int32_t step = key == EditorKey::kPageUp ? -v : v;
      m_nCaretLine = std::clamp(m_nCaretLine + step, 0, std::max(0, LineCount() - 1));
      FitCaretColumn(m_nCaretCol);
      VScroll(key == EditorKey::kPageUp ? ScrollAction::kPageUp : ScrollAction::kPageDown);
      break;
    }
    case EditorKey::kCtrlHome:
      VScroll(ScrollAction::kTop);
      PlaceCaretAtPoint(8, 0);
      break;
    case EditorKey::kCtrlEnd:
      VScroll(ScrollAction::kBottom);
      PlaceCaretAtPoint(m_nClientWidth - 1, m_nClientHeight - 1);
      break;
    case EditorKey::kEnd:
      CaretToLineEnd();
      break;
    case EditorKey::kHome:
      m_caretPos = m_caretLineStart;
      m_nCaretCol = 0;
      break;
    case EditorKey::kLeft:
      CaretLeft();
      break;
    case EditorKey::kRight:
      if (m_caretPos < store_.GetTextLength()) CaretRight();
      break;
    case EditorKey::kUp:
    case EditorKey::kDown: {
      const int32_t line = m_nCaretLine + (key == EditorKey::kUp ? -1 : 1);
      if (line >= 0 && line < LineCount()) {
        m_nCaretLine = line;
        FitCaretColumn(m_nCaretCol);
      }
      break;
    }
    case EditorKey::kDelete:
      if (!shift) status = DeleteChar();
      break;
  }
  m_nCaretPara = std::max(0, layout_.ParagraphOfLine(m_nCaretLine));
  EnsureCaretVisible();
  if (shift && moves) ExtendToCaret();
  return status;
}

}  // namespace quorvex
