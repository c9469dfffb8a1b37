// The source-text editor without a window: the text store and its layout, the caret, the
// selection, the scroll state and the edits, in pixels of a fixed-pitch font whose cell width
// and line pitch the window gives. The window (editor/ui/new_qx_view.h) forwards its keys,
// clicks, typed text and commands here and paints the lines this object describes.
//
// Positions that outlive an edit (caret, selection ends, line starts) are absolute byte
// offsets; the caret's column is counted in cells (line_text.h), a TAB expanded, so the caret
// stands where the characters are drawn. Every edit goes through the store's two primitives,
// which tell the document's source-side marks before bytes move.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/line_text.h"
#include "editor/text_layout.h"
#include "editor/text_store.h"
#include "platform/status.h"

namespace quorvex {

// Keys the caret commands and the key presses of the view arrive as.
enum class EditorKey {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kCtrlHome, kCtrlEnd,
  kDelete, kEscape,
};

// One end of the selection. Cleared: offset -1, line and column -1.
struct CSelectionEnd {
  TextOffset m_lineStart = -1;
  TextOffset m_pos = -1;
  int32_t m_nLine = -1;
  int32_t m_nColumn = -1;
  bool IsCleared() const { return m_pos < 0; }
};

// Which part of a display line the selection covers (SelectionPartOfLine): none, the whole
// line, from the line start up to the selection's later end, from its earlier end to the line
// end, or between its two ends on this one line.
enum class LinePart { kNone = 0, kWhole = 1, kUpToSelectionEnd = 2, kFromSelectionStart = 3, kBetween = 4 };

class SourceEditor {
 public:
  SourceEditor();
  SourceEditor(const SourceEditor&) = delete;
  SourceEditor& operator=(const SourceEditor&) = delete;

  TextStore& store() { return store_; }
  const TextStore& store() const { return store_; }
  TextLayout& layout() { return layout_; }

  // --- text -----------------------------------------------------------------------------
  // Replaces the whole text and lays it out (Reformat). Fails with the store's or the layout's
  // message, the editor then holding no text.
  Status SetText(std::string_view bytes);
  // Frees the text, the table and the selection.
  void FreeText();
  bool HasText() const { return store_.HasText(); }
  // Lays the whole text out again and puts the caret at the text's first byte.
  Status Reformat();

  // --- metrics and scrolling ----------------------------------------------------------------
  // Cell width and font height in pixels; the line pitch is height + 1.
  void SetFontMetrics(int32_t char_width, int32_t font_height);
  // The client size; recomputes the wrap width (client width / font height, 4 to 128). The
  // caller lays the text out again (Reformat) when the wrap width changed.
  bool SetClientSize(int32_t width, int32_t height);
  int32_t char_width() const { return m_nCharWidth; }
  int32_t font_height() const { return m_nFontHeight; }
  int32_t line_pitch() const { return m_nFontHeight + m_nLineGap; }
  int32_t client_width() const { return m_nClientWidth; }
  int32_t client_height() const { return m_nClientHeight; }
  // Whole lines in the client area (at least 1).
  int32_t VisibleLines() const;
  int32_t top_line() const { return m_nTopLine; }
  int32_t left_col() const { return m_nLeftCol; }
  int32_t max_left_col() const { return 2 * layout_.wrap_width() - 1; }
  int32_t LineCount() const { return layout_.GetLineCount(); }
  // Highest top line: line count - visible lines, 0 when everything fits.
  int32_t MaxTopLine() const;
  // Top line and left column kept within their ranges.
  void ScrollTo(int32_t top_line, int32_t left_col);
  void ScrollToLine(int32_t line) { ScrollTo(line, m_nLeftCol); }
  enum class ScrollAction { kLineUp, kLineDown, kPageUp, kPageDown, kTop, kBottom };
  void VScroll(ScrollAction action);
  void HScroll(ScrollAction action);  // kLineUp/Down: one column, kPageUp/Down: 8 columns

  // --- caret ----------------------------------------------------------------------------
  TextOffset caret_pos() const { return m_caretPos; }
  TextOffset caret_line_start() const { return m_caretLineStart; }
  int32_t caret_line() const { return m_nCaretLine; }
  int32_t caret_column() const { return m_nCaretCol; }
  int32_t caret_paragraph() const { return m_nCaretPara; }
  // Caret point in client pixels (UpdateCaretPixel).
  int32_t caret_x() const { return (m_nCaretCol - m_nLeftCol) * m_nCharWidth; }
  int32_t caret_y() const { return (m_nCaretLine - m_nTopLine) * line_pitch(); }
  // Puts the caret at `offset` (cut to the text, moved back to a character start).
  void SetCaret(TextOffset offset);
  // The caret at the character under the client point; scrolls left when it lies left of view.
  void PlaceCaretAtPoint(int32_t x, int32_t y);
  // Scrolls until the caret lies inside the client area.
  void EnsureCaretVisible();
  // The caret keys; `shift` extends the selection. Delete deletes (Status of that edit).
  Status OnKeyDown(EditorKey key, bool shift);

  // Start of the character before `offset`; 0 at the text's start.
  TextOffset PrevCharPos(TextOffset offset);
  // `offset` moved back to the start of the character holding it (a pair's second byte, the LF
  // of a CR LF).
  TextOffset SnapBack(TextOffset offset);
  // `offset` moved on to the end of the character holding it.
  TextOffset SnapForward(TextOffset offset);

  // --- selection --------------------------------------------------------------------------
  const CSelectionEnd& anchor() const { return m_anchor; }
  const CSelectionEnd& extent() const { return m_extent; }
  bool HasSelection() const;
  void ClearSelection();
  void SetAnchorToCaret();
  void ExtendToCaret();
  // Selects a..b with the caret at b; nothing when they are equal.
  void SelectRange(TextOffset a, TextOffset b);
  // The selection's ends, earlier first; both -1 without a selection.
  TextOffset SelectionStart() const;
  TextOffset SelectionEnd() const;
  TextOffset SelectionLength() const;
  // The selected bytes; over kMaxTextRange fails with kRangeTooLong and gives an empty text.
  Status GetSelectionText(std::string* out) const;
  LinePart SelectionPartOfLine(TextOffset line_start, TextOffset next_line_start) const;
  // Cells of display line `line` that the selection covers: [*from, *to); false when none.
  bool SelectedCells(int32_t line, int32_t* from, int32_t* to);

  // Mouse selection: button down places the caret and starts a drag; moves extend it; button up
  // ends it with the anchor at the earlier end.
  void MouseDown(int32_t x, int32_t y);
  void MouseMove(int32_t x, int32_t y);
  void MouseUp();
  bool dragging() const { return m_bDragging; }

  // --- edits ------------------------------------------------------------------------------
  // Typed or pasted text (GBK, CR LF line ends) replacing the selection or inserted at the
  // caret. Refused whole, with the message and nothing changed: over 32000 bytes
  // (kInsertTooLong), a selection over 32000 bytes (kDeleteTooLong), too many paragraphs
  // (kTooManyParagraphs), no memory (kNoRoom).
  Status InsertText(std::string_view gbk);
  // Enter: CR LF at the caret (refused above 327,598 paragraphs).
  Status Enter();
  // Backspace: the selection, else the character before the caret.
  Status Backspace();
  // The character at the caret: a CR LF or a lone CR as one; nothing at the end of the text.
  Status DeleteChar();
  // The bytes between two offsets, both snapped outwards to character boundaries first; the
  // caret goes to the start. Over 32000 bytes: kDeleteTooLong, nothing changed.
  Status DeleteRange(TextOffset from, TextOffset to);
  Status DeleteSelection();

  // --- drawing ----------------------------------------------------------------------------
  // Start of display line `line` and of the line after it (-1 when none).
  TextOffset LineStart(int32_t line);
  // The display line starting at `line_start`, classes from `marks` (may be null).
  void GetLineText(int32_t line, const class SourceMarkLookup* marks, LineText* out);

 private:
  CTextPos P(TextOffset offset) const { return store_.PosAt(offset); }
  // Start of the display line after the one starting at `line_start`; -1 when none.
  TextOffset NextLineStart(TextOffset line_start);
  // Cells from `line_start` up to `pos` (TABs expanded).
  int32_t CellsBetween(TextOffset line_start, TextOffset pos) const;
  // Caret line, line start, paragraph and column for an offset.
  void SetCaretFromPos(TextOffset pos);
  // The caret on display line `line` at the boundary before the character under cell x
  // (pixels from the line's left edge, unscrolled).
  void HitTestLine(int32_t line, int32_t x);
  void CaretToLineEnd();
  // After the caret line changed: the caret as near to column `col` as the line allows.
  void FitCaretColumn(int32_t col);
  void CaretLeft();
  void CaretRight();
  // After an edit that replaced `removed` bytes at `at` by `inserted`: the layout in step and
  // the caret at `caret`.
  Status AfterEdit(TextOffset at, TextOffset removed, TextOffset inserted, TextOffset caret);
  // The edit itself: removes [at, at + removed) and inserts `bytes` there, all limits checked
  // by the caller.
  Status Replace(TextOffset at, TextOffset removed, std::string_view bytes);
  CSelectionEnd CaretEnd() const;

  TextStore store_;
  TextLayout layout_;

  TextOffset m_caretPos = 0;
  TextOffset m_caretLineStart = 0;
  int32_t m_nCaretPara = 0;
  int32_t m_nCaretLine = 0;
  int32_t m_nCaretCol = 0;

  int32_t m_nCharWidth = 8;
  int32_t m_nFontHeight = 16;
  const int32_t m_nLineGap = 1;
  int32_t m_nClientWidth = 640;
  int32_t m_nClientHeight = 480;
  int32_t m_nTopLine = 0;
  int32_t m_nLeftCol = 0;

  CSelectionEnd m_anchor;
  CSelectionEnd m_extent;
  bool m_bDragging = false;
};

}  // namespace quorvex
