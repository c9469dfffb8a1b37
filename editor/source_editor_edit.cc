// The edits and the selection of SourceEditor.
#include <algorithm>

#include "editor/editor_messages.h"
#include "editor/source_editor.h"

namespace quorvex {

namespace {

Status Refused(std::string_view message) { return Status::Error(std::string(message)); }

}  // namespace

// --- selection ------------------------------------------------------------------------------

CSelectionEnd SourceEditor::CaretEnd() const {
  return {m_caretLineStart, m_caretPos, m_nCaretLine, m_nCaretCol};
}

// A click leaves both ends at one offset, which counts as no selection, so a reported start is
// strictly below its end.
bool SourceEditor::HasSelection() const {
  return !m_anchor.IsCleared() && !m_extent.IsCleared() && m_anchor.m_pos != m_extent.m_pos;
}

void SourceEditor::ClearSelection() {
  m_anchor = {};
  m_extent = {};
  m_bDragging = false;
}

void SourceEditor::SetAnchorToCaret() {
  m_anchor = CaretEnd();
  m_extent = m_anchor;
}

void SourceEditor::ExtendToCaret() {
  if (m_anchor.IsCleared()) m_anchor = CaretEnd();
  m_extent = CaretEnd();
}

void SourceEditor::SelectRange(TextOffset a, TextOffset b) {
  if (a == b || !HasText()) return;
  ClearSelection();
  // Both ends are taken from the caret, so it visits the lower offset first and finishes at the
  // higher: SelectRange(9, 4) gives anchor 4, extent 9 and the caret at 9.
  SetCaret(std::min(a, b));
  SetAnchorToCaret();
  SetCaret(std::max(a, b));
  ExtendToCaret();
  EnsureCaretVisible();
}

TextOffset SourceEditor::SelectionStart() const {
  return HasSelection() ? std::min(m_anchor.m_pos, m_extent.m_pos) : -1;
}

TextOffset SourceEditor::SelectionEnd() const {
  return HasSelection() ? std::max(m_anchor.m_pos, m_extent.m_pos) : -1;
}

TextOffset SourceEditor::SelectionLength() const {
  return HasSelection() ? SelectionEnd() - SelectionStart() : 0;
}

Status SourceEditor::GetSelectionText(std::string* out) const {
  out->clear();
  if (!HasSelection()) return Status::Ok();
  return store_.GetTextRange(P(SelectionStart()), P(SelectionEnd()), out);
}

// Line and selection are half-open ranges. For a line from 10 to 20, a selection from 12 to 25
// gives kFromSelectionStart, 5 to 20 gives kWhole, and 5 to 10 gives kNone because it stops where
// the line begins.
LinePart SourceEditor::SelectionPartOfLine(TextOffset line_start, TextOffset next_line_start) const {
  if (!HasSelection()) return LinePart::kNone;
  const TextOffset a = SelectionStart(), b = SelectionEnd();
  // The last line ends one past the text, so a selection up to the text's end stays short of it:
  // with length 10 and a last line from 6, the selection 2 to 10 gives kUpToSelectionEnd, not
  // kWhole.
  const TextOffset line_end = next_line_start < 0 ? store_.GetTextLength() + 1 : next_line_start;
  if (b <= line_start || a >= line_end) return LinePart::kNone;
  const bool starts_before = a <= line_start;
  const bool ends_after = b >= line_end;
  if (starts_before && ends_after) return LinePart::kWhole;
  if (starts_before) return LinePart::kUpToSelectionEnd;
  if (ends_after) return LinePart::kFromSelectionStart;
  return LinePart::kBetween;
}

// The early exits leave the outputs unwritten, so they mean something only when the result is
// true.
bool SourceEditor::SelectedCells(int32_t line, int32_t* from, int32_t* to) {
  if (!HasSelection()) return false;
  const TextOffset start = LineStart(line);
  if (start < 0) return false;
  const TextOffset next = NextLineStart(start);
  const LinePart part = SelectionPartOfLine(start, next);
  if (part == LinePart::kNone) return false;
  // The rest of a line, line end included, is shown as one cell beyond its characters.
  LineText text;
  GetLineText(line, nullptr, &text);
  const int32_t end_cells = text.width + (text.line_end_shown || next < 0 ? 1 : 0);
  *from = part == LinePart::kWhole || part == LinePart::kUpToSelectionEnd
              ? 0
              : CellsBetween(start, SelectionStart());
  *to = part == LinePart::kWhole || part == LinePart::kFromSelectionStart
            ? end_cells
            : CellsBetween(start, SelectionEnd());
  return *to > *from;
}

void SourceEditor::MouseDown(int32_t x, int32_t y) {
  if (!HasText()) return;
  // The caret moves first because the anchor is taken from it. A second press during a drag moves
  // only the caret and keeps the anchor where the drag began.
  PlaceCaretAtPoint(x, y);
  if (!m_bDragging) {
    ClearSelection();
    SetAnchorToCaret();
    m_bDragging = true;
  }
}

void SourceEditor::MouseMove(int32_t x, int32_t y) {
  if (!m_bDragging) return;
  PlaceCaretAtPoint(x, y);
  EnsureCaretVisible();
  ExtendToCaret();
}

void SourceEditor::MouseUp() {
  if (!m_bDragging) return;
  m_bDragging = false;
  // Puts the lower end in the anchor whichever way the mouse went: a drag from 9 to 4 ends with
  // anchor 4 and extent 9. FindText starts at the extent and SearchStartsAtTop tests the anchor,
  // so both see this order.
  if (!m_anchor.IsCleared() && m_extent.m_pos < m_anchor.m_pos) std::swap(m_anchor, m_extent);
}

// --- edits ----------------------------------------------------------------------------------

Status SourceEditor::AfterEdit(TextOffset at, TextOffset removed, TextOffset inserted,
                               TextOffset caret) {
  Status status = layout_.ReflowEdit(at, removed, inserted);
  // The caret is placed after the reflow, even a failed one, and is clamped into the text.
  SetCaretFromPos(std::clamp<TextOffset>(caret, 0, store_.GetTextLength()));
  EnsureCaretVisible();
  return status;
}

// Deletes, then inserts, each with its own reflow: Replace(4, 3, "ab") closes 4 to 7, opens two
// bytes at 4 and leaves the caret at 6. Nothing is snapped here, so callers must pass character
// boundaries.
Status SourceEditor::Replace(TextOffset at, TextOffset removed, std::string_view bytes) {
  if (removed > 0) {
    if (!store_.CloseGap(P(at), removed)) return Refused(editor_messages::kDeleteTooLong);
    if (bytes.empty()) return AfterEdit(at, removed, 0, at);
    // Laid out before the insertion so that the layout always describes the text it reads.
    Status status = layout_.ReflowEdit(at, removed, 0);
    if (!status.ok()) return status;
  }
  if (!bytes.empty()) {
    const TextOffset n = static_cast<TextOffset>(bytes.size());
    if (!store_.OpenGap(P(at), n)) {
      SetCaretFromPos(at);
      return Refused(editor_messages::kNoRoom);
    }
    store_.CopyIn(P(at), bytes);
    return AfterEdit(at, 0, n, at + n);
  }
  return Status::Ok();
}

Status SourceEditor::InsertText(std::string_view gbk) {
  if (!HasText()) return Status::Ok();
  // A NUL would end the text for every reader: the string ends there, as a C string would.
  gbk = gbk.substr(0, std::min(gbk.find('\0'), gbk.size()));
  if (static_cast<TextOffset>(gbk.size()) > TEXT_BLOCK_SIZE) return Refused(editor_messages::kInsertTooLong);
  if (TextLayout::CountLineEnds(gbk) + layout_.ParagraphCount() >= MAX_PARAGRAPHS) {
    return Refused(editor_messages::kTooManyParagraphs);
  }
  TextOffset at = SnapBack(m_caretPos);
  TextOffset removed = 0;
  if (HasSelection()) {
    // Both limits before anything changes: a refused deletion inserts nothing either.
    at = SnapBack(SelectionStart());
    // The range is widened to whole characters, so no half of a two-byte character stays behind.
    removed = SnapForward(SelectionEnd()) - at;
    if (removed > TEXT_BLOCK_SIZE) return Refused(editor_messages::kDeleteTooLong);
    // Dropped before the edit, because the stored ends are plain offsets that the edit would leave
    // stale.
    ClearSelection();
  }
  if (gbk.empty() && removed == 0) return Status::Ok();
  return Replace(at, removed, gbk);
}

Status SourceEditor::Enter() {
  if (!HasText()) return Status::Ok();
  // An accepted Enter leaves at most MAX_PARAGRAPHS - 1 paragraphs, the same bound that
  // ReadSourceFile sets for a loaded text.
  if (layout_.ParagraphCount() > MAX_PARAGRAPHS - 2) return Refused(editor_messages::kTooManyParagraphs);
  return InsertText("\r\n");
}

Status SourceEditor::Backspace() {
  if (!HasText()) return Status::Ok();
  if (HasSelection()) return DeleteSelection();
  // Without this exit DeleteChar would remove the first character, since there is nothing to the
  // left to step onto.
  if (m_caretPos == 0) return Status::Ok();
  CaretLeft();
  return DeleteChar();
}

Status SourceEditor::DeleteChar() {
  if (!HasText()) return Status::Ok();
  const TextOffset at = SnapBack(m_caretPos);
  const TextOffset next = store_.StepChar(P(at)).Absolute();
  if (next <= at) return Status::Ok();  // the end of the text
  return Replace(at, next - at, {});
}

Status SourceEditor::DeleteRange(TextOffset from, TextOffset to) {
  if (!HasText()) return Status::Ok();
  if (to < from) std::swap(from, to);
  from = SnapBack(from);
  to = SnapForward(std::min(to, store_.GetTextLength()));
  if (to - from > TEXT_BLOCK_SIZE) return Refused(editor_messages::kDeleteTooLong);
  if (to == from) {
    SetCaretFromPos(from);
    return Status::Ok();
  }
  return Replace(from, to - from, {});
}

Status SourceEditor::DeleteSelection() {
  if (!HasSelection()) return Status::Ok();
  // Read before the selection is cleared, after which both would be -1.
  const TextOffset from = SelectionStart(), to = SelectionEnd();
  ClearSelection();
  return DeleteRange(from, to);
}

}  // namespace quorvex
