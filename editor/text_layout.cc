/*
 * Divides the text into paragraphs at CR and wraps them into lines by column width. The table
 * keeps a start offset, first line number and line count per paragraph; line starts inside a
 * paragraph are found by walking the text again. BuildParagraphTable measures everything, while
 * ReflowEdit and InitFollowPara repair the table after the store has changed. The lookups bisect
 * the table, so it must be brought up to date with the store before they are used.
 */
#include "editor/text_layout.h"

#include <algorithm>

#include "editor/editor_messages.h"

namespace quorvex {

void TextLayout::SetWrapWidth(int32_t width) {
  m_nWrapWidth = std::clamp(width, kMinWrapWidth, kMaxWrapWidth);
}

int32_t TextLayout::WrapWidthFor(int32_t client_width_px, int32_t font_height_px) {
  // A font height of zero or less gives the widest wrap and avoids the division.
  if (font_height_px <= 0) return kMaxWrapWidth;
  return std::clamp(client_width_px / font_height_px, kMinWrapWidth, kMaxWrapWidth);
}

Status TextLayout::TooMany() {
  return Status::Error(std::string(editor_messages::kTooManyParagraphs));
}

// Returns the start of the next paragraph, or no position at the end of the text. The count begins
// at 1, so an empty paragraph still occupies a line. NextLinePos applies the same wrapping rules;
// change both together, or line counts and line starts disagree.
CTextPos TextLayout::MeasureParagraph(CTextPos pos, int32_t* lines) {
  const int32_t line_columns = 2 * m_nWrapWidth;
  int32_t count = 1;
  int32_t column = 0;
  for (;;) {
    TextChar c = store_.CharAt(pos);
    // A stray 0x8D before an LF (a soft line end of some converters) becomes the CR of a CR LF.
    // Only where 0x8D starts a character: as the second byte of a pair it is text.
    if (c.code == 0xFF8D && store_.GetCharAt(store_.NextBytePos(pos)) == '\n') {
      store_.PatchByte(pos, '\r');
      c = store_.CharAt(pos);
    }
    if (c.bytes == 0) {
      *lines = count;
      return {};
    }
    if (c.code == '\r') {
      *lines = count;
      return store_.StepChar(pos);
    }
    const int32_t width = WidthAt(c, column);
    // With 80 columns, a two-column character at column 79 would reach 81 and wraps. The test for
    // column > 0 lets a character wider than the line stay at its start; otherwise this loop would
    // not end.
    if (column > 0 && column + width > line_columns) {
      // The character starts the next line and is measured again there.
      ++count;
      column = 0;
      continue;
    }
    column += width;
    // A full line ends at once, before the next character is known: 80 one-column characters and a
    // CR in 80 columns count as two lines, the second without text.
    if (column >= line_columns) {
      ++count;
      column = 0;
    }
    pos = store_.StepChar(pos);
  }
}

Status TextLayout::BuildParagraphTable() {
  paragraphs_.clear();
  if (!store_.HasText()) return Status::Ok();
  CTextPos pos = store_.Begin();
  int32_t first = 0;
  for (;;) {
    CParagraph record{pos.Absolute(), first, 1};
    const CTextPos next = MeasureParagraph(pos, &record.m_nLineCount);
    paragraphs_.push_back(record);
    // Checked after the push, so a table that reaches MAX_PARAGRAPHS is already refused; the
    // records made so far stay.
    if (ParagraphCount() >= MAX_PARAGRAPHS) return TooMany();
    if (next.IsNone()) return Status::Ok();
    first += record.m_nLineCount;
    pos = next;
  }
}

CTextPos TextLayout::LayoutParagraph(CTextPos start, int32_t index) {
  if (index < 0 || index >= ParagraphCount()) return {};
  CParagraph& record = paragraphs_[index];
  record.m_start = start.Absolute();
  record.m_nFirstLine =
      index == 0 ? 0 : paragraphs_[index - 1].m_nFirstLine + paragraphs_[index - 1].m_nLineCount;
  return MeasureParagraph(start, &record.m_nLineCount);
}

bool TextLayout::InsertParagraphSlots(int32_t index, int32_t n) {
  if (n < 0 || index < 0 || index > ParagraphCount()) return false;
  if (ParagraphCount() + n >= MAX_PARAGRAPHS) return false;
  // The new slots copy the record before them, which keeps the starts in ascending order until
  // LayoutParagraph fills in the real values.
  const CParagraph filler = index > 0 ? paragraphs_[index - 1] : CParagraph{};
  paragraphs_.insert(paragraphs_.begin() + index, n, filler);
  return true;
}

void TextLayout::RemoveParagraphSlots(int32_t index, int32_t n) {
  if (n <= 0 || index < 0 || index >= ParagraphCount() || index + n > ParagraphCount()) return;
  paragraphs_.erase(paragraphs_.begin() + index, paragraphs_.begin() + index + n);
}

void TextLayout::ShiftParagraphs(int32_t first, int32_t last, TextOffset byte_delta,
                                 int32_t line_delta) {
  // Callers may pass a first index just past the table; the loop then does nothing.
  first = std::max(first, 0);
  last = std::min(last, ParagraphCount() - 1);
  for (int32_t i = first; i <= last; ++i) {
    paragraphs_[i].m_start += byte_delta;
    paragraphs_[i].m_nFirstLine += line_delta;
  }
}

// Here n is the change in the number of paragraphs behind index: positive for a split, negative
// for a merge, zero for an edit within the paragraph. The start of paragraph index must still be
// right, as laying begins there.
Status TextLayout::InitFollowPara(int32_t index, int32_t n, TextOffset byte_delta) {
  if (index < 0 || index >= ParagraphCount()) {
    return Status::Error(std::string(editor_messages::kRelayoutInternal));
  }
  auto shift_behind = [&](int32_t last_laid) {
    if (last_laid + 1 >= ParagraphCount()) return;
    const CParagraph& laid = paragraphs_[last_laid];
    const int32_t line_delta =
        laid.m_nFirstLine + laid.m_nLineCount - paragraphs_[last_laid + 1].m_nFirstLine;
    ShiftParagraphs(last_laid + 1, ParagraphCount() - 1, byte_delta, line_delta);
  };
  if (n <= 0) {
    // Never more records than follow: the last paragraph has none behind it to merge.
    RemoveParagraphSlots(index + 1, std::min(-n, ParagraphCount() - index - 1));
    LayoutParagraph(store_.PosAt(paragraphs_[index].m_start), index);
    shift_behind(index);
    return Status::Ok();
  }
  if (!InsertParagraphSlots(index + 1, n)) return TooMany();
  CTextPos pos = store_.PosAt(paragraphs_[index].m_start);
  for (int32_t k = index; k <= index + n; ++k) {
    const CTextPos next = LayoutParagraph(pos, k);
    // The text ended before the promised number of paragraphs was found.
    if (next.IsNone() && k < index + n) {
      return Status::Error(std::string(editor_messages::kRelayoutInternal));
    }
    pos = next;
  }
  shift_behind(index + n);
  return Status::Ok();
}

// Expects the store to hold the new text while the table still describes the old one. It measures
// from the edited paragraph onward until a new paragraph start meets an old one, then replaces
// records i to j - 1 and shifts the rest.
Status TextLayout::ReflowEdit(TextOffset at, TextOffset removed, TextOffset inserted) {
  if (paragraphs_.empty()) return BuildParagraphTable();
  const TextOffset delta = inserted - removed;
  const TextOffset edit_end = at + inserted;  // in the new text
  // From the paragraph holding the byte before the edit: a CR there may join an inserted LF.
  const int32_t i = std::max(0, ParagraphIndexOfOffset(at - 1));
  const int32_t old_count = ParagraphCount();

  std::vector<CParagraph> fresh;
  CTextPos pos = store_.PosAt(paragraphs_[i].m_start);
  int32_t first = paragraphs_[i].m_nFirstLine;
  int32_t j = i + 1;  // first old record not yet passed
  bool too_many = false;
  for (;;) {
    CParagraph record{pos.Absolute(), first, 1};
    const CTextPos next = MeasureParagraph(pos, &record.m_nLineCount);
    fresh.push_back(record);
    first += record.m_nLineCount;
    if (next.IsNone()) {
      // The end was reached without meeting an old start, so the old records from i onward are all
      // replaced.
      j = old_count;
      break;
    }
    // Example: 5 bytes inserted at 100 give delta 5 and edit_end 105. A new start at 140 was 135
    // in the old text, and an old record starting at 135 ends the search. Both sequences ascend,
    // so j need not go back.
    const TextOffset q = next.Absolute();
    if (q >= edit_end) {
      // Behind the edit the bytes are the old ones, so a new paragraph start that was an old
      // one means every following record is still right, shifted.
      const TextOffset old = q - delta;
      while (j < old_count && paragraphs_[j].m_start < old) ++j;
      if (j < old_count && paragraphs_[j].m_start == old) break;
    }
    if (i + static_cast<int32_t>(fresh.size()) >= MAX_PARAGRAPHS) {
      j = old_count;
      too_many = true;
      break;
    }
    pos = next;
  }

  // At this point first is the new line number of old paragraph j: 52 against a recorded 50 shifts
  // the tail by 2 lines.
  const int32_t line_delta = j < old_count ? first - paragraphs_[j].m_nFirstLine : 0;
  const int32_t fresh_count = static_cast<int32_t>(fresh.size());
  // With an unchanged number of paragraphs the records are overwritten in place, and the tail of
  // the vector need not move.
  if (fresh_count == j - i) {
    std::copy(fresh.begin(), fresh.end(), paragraphs_.begin() + i);
  } else {
    paragraphs_.erase(paragraphs_.begin() + i, paragraphs_.begin() + j);
    paragraphs_.insert(paragraphs_.begin() + i, fresh.begin(), fresh.end());
  }
  ShiftParagraphs(i + fresh_count, ParagraphCount() - 1, delta, line_delta);
  if (too_many || ParagraphCount() >= MAX_PARAGRAPHS) {
    if (ParagraphCount() > MAX_PARAGRAPHS) paragraphs_.resize(MAX_PARAGRAPHS);
    return TooMany();
  }
  return Status::Ok();
}

int32_t TextLayout::ParagraphIndexOfOffset(TextOffset offset) const {
  if (offset < 0) return -1;
  // Finds the first paragraph starting after the offset and steps back one: with starts 0, 50 and
  // 90, offset 50 gives index 1. An offset past the text gives the last paragraph, an empty table
  // -1.
  auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), offset,
                             [](TextOffset o, const CParagraph& p) { return o < p.m_start; });
  return static_cast<int32_t>(it - paragraphs_.begin()) - 1;
}

CTextPos TextLayout::ParagraphStartOf(CTextPos pos) const {
  const int32_t index = ParagraphIndexOf(pos);
  return index < 0 ? CTextPos{} : store_.PosAt(paragraphs_[index].m_start);
}

CTextPos TextLayout::GetParagraphEnd(int32_t index) const {
  if (index < 0 || index >= ParagraphCount()) return {};
  // The end is the next paragraph's start, so the range includes the paragraph's own line end.
  if (index + 1 < ParagraphCount()) return store_.PosAt(paragraphs_[index + 1].m_start);
  return store_.End();
}

int32_t TextLayout::CountLineEnds(std::string_view text) {
  int32_t count = 0;
  for (char c : text) {
    if (c == '\0') break;
    if (c == '\r') ++count;
  }
  return count;
}

Status TextLayout::GetParagraphText(std::string* out, int32_t index) const {
  out->clear();
  if (index < 0 || index >= ParagraphCount()) return Status::Ok();
  return store_.GetTextRange(store_.PosAt(paragraphs_[index].m_start), GetParagraphEnd(index), out);
}

Status TextLayout::GetParagraphTextAround(std::string* out, CTextPos pos, bool before) const {
  if (before) return store_.GetTextRange(ParagraphStartOf(pos), pos, out);
  return store_.GetTextRange(pos, ParagraphEndOf(pos), out);
}

int32_t TextLayout::GetLineCount() const {
  if (paragraphs_.empty()) return 0;
  return paragraphs_.back().m_nFirstLine + paragraphs_.back().m_nLineCount;
}

CTextPos TextLayout::NextLinePos(CTextPos pos) {
  const int32_t line_columns = 2 * m_nWrapWidth;
  // Tells the caller whether the line stopped at a CR or was wrapped; it describes the latest
  // call, so read it before the next one.
  m_bLineEndsAtCR = false;
  int32_t column = 0;
  for (;;) {
    const TextChar c = store_.CharAt(pos);
    if (c.bytes == 0) return {};
    if (c.code == '\r') {
      m_bLineEndsAtCR = true;
      return store_.StepChar(pos);
    }
    const int32_t width = WidthAt(c, column);
    if (column > 0 && column + width > line_columns) return pos;
    column += width;
    const CTextPos next = store_.StepChar(pos);
    if (column >= line_columns) return next;
    pos = next;
  }
}

CTextPos TextLayout::LineStartPos(int32_t line) {
  const int32_t index = ParagraphOfLine(line);
  if (index < 0) return {};
  CTextPos pos = store_.PosAt(paragraphs_[index].m_start);
  for (int32_t k = paragraphs_[index].m_nFirstLine; k < line && !pos.IsNone(); ++k) {
    pos = NextLinePos(pos);
  }
  return pos;
}

int32_t TextLayout::LineOfPos(CTextPos pos) {
  const int32_t index = ParagraphIndexOf(pos);
  if (index < 0) return -1;
  const CParagraph& record = paragraphs_[index];
  CTextPos start = store_.PosAt(record.m_start);
  int32_t line = record.m_nFirstLine;
  for (int32_t k = 1; k < record.m_nLineCount; ++k) {
    const CTextPos next = NextLinePos(start);
    // A position exactly at the next line's start is not before it and so counts to that next
    // line. The loop bound keeps the walk inside this paragraph.
    if (next.IsNone() || pos.IsBefore(next)) break;
    ++line;
    start = next;
  }
  return line;
}

int32_t TextLayout::ParagraphOfLine(int32_t line) const {
  if (line < 0 || line >= GetLineCount()) return -1;
  auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), line,
                             [](int32_t l, const CParagraph& p) { return l < p.m_nFirstLine; });
  return static_cast<int32_t>(it - paragraphs_.begin()) - 1;
}

int32_t TextLayout::ColumnCount(CTextPos a, CTextPos b) const {
  int32_t columns = 0;
  while (a.IsBefore(b)) {
    const TextChar c = store_.CharAt(a);
    if (c.bytes == 0) break;
    // A code with a high byte counts two columns, others one; WidthAt is not used, so the starting
    // column has no influence.
    columns += (c.code >> 8) != 0 ? 2 : 1;
    a = store_.StepChar(a);
  }
  return columns;
}

TextOffset TextLayout::GetCharCount() const {
  const TextOffset length = store_.GetTextLength();
  if (paragraphs_.empty()) return length / 2;
  // Takes off two bytes per paragraph break, then counts two bytes as one character: 1004 bytes in
  // 3 paragraphs give 500. Single-byte characters therefore count half.
  return (length - 2 * TextOffset{ParagraphCount() - 1}) / 2;
}

}  // namespace quorvex
