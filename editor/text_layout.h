// The paragraph table and the display-line layout of a source text.
//
// A paragraph runs from its first byte to the byte after its line end (CR LF, or a lone CR);
// the last paragraph runs to the end of the text (or to a NUL byte, which ends the text for
// the layout) and has no line end. Each paragraph is broken into display lines of at most
// 2 × wrap width byte columns: a one-byte character takes 1 column, a two-byte character 2 (a
// pair is never split), a byte that begins no valid pair 2, a TAB runs to the next multiple of
// the tab size counted from the line's start, a CR ends the line.
//
// Paragraph starts are absolute byte offsets, so no record points into a freed block; after an
// edit the table is brought in step by ReflowEdit, or by the narrower InitFollowPara.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text_block.h"
#include "editor/text_store.h"
#include "platform/status.h"

namespace quorvex {

// A text must have fewer paragraphs than this.
inline constexpr int32_t MAX_PARAGRAPHS = 327600;
inline constexpr int32_t kMinWrapWidth = 4;
inline constexpr int32_t kMaxWrapWidth = 128;

struct CParagraph {
  TextOffset m_start = 0;    // absolute offset of the paragraph's first byte
  int32_t m_nFirstLine = 0;  // index of its first display line in the whole text
  int32_t m_nLineCount = 1;  // display lines, at least 1

  friend bool operator==(const CParagraph&, const CParagraph&) = default;
};

class TextLayout {
 public:
  // The store must outlive the layout.
  explicit TextLayout(TextStore& store) : store_(store) {}

  // --- geometry ---------------------------------------------------------------------------
  // Display width in full-width characters (a line holds 2 × this many byte columns).
  int32_t wrap_width() const { return m_nWrapWidth; }
  // Clamped to kMinWrapWidth..kMaxWrapWidth, so that every character fits on a line and no
  // width makes the layout loop. The caller lays the text out again afterwards.
  void SetWrapWidth(int32_t width);
  // client width / font height in pixels (integer division), clamped as above.
  static int32_t WrapWidthFor(int32_t client_width_px, int32_t font_height_px);
  int32_t tab_size() const { return m_nTabSize; }
  // Set by NextLinePos when the line it measured ended at a CR.
  bool line_ends_at_cr() const { return m_bLineEndsAtCR; }

  // --- the table ----------------------------------------------------------------------------
  // Lays out every paragraph from the text's start. At MAX_PARAGRAPHS paragraphs it fails with
  // editor_messages::kTooManyParagraphs, the table holding the first MAX_PARAGRAPHS records.
  // Laying out turns a stray 0x8D 0x0A standing at a character boundary into CR LF in the
  // stored text (without marking the text modified).
  Status BuildParagraphTable();
  // Writes record `index` (start, first line from the previous record, line count) and
  // returns the next paragraph's start, or no position after the last paragraph. `index` must
  // be below ParagraphCount().
  CTextPos LayoutParagraph(CTextPos start, int32_t index);
  // Moves records index.. n places up (index may equal the count: append). False, with
  // nothing changed, when n < 0, index outside 0..count, or count + n >= MAX_PARAGRAPHS.
  bool InsertParagraphSlots(int32_t index, int32_t n);
  // Removes records index..index + n - 1; nothing when they do not all exist.
  void RemoveParagraphSlots(int32_t index, int32_t n);
  // Records first..last (cut to the table): start plus byte_delta, first line plus line_delta.
  void ShiftParagraphs(int32_t first, int32_t last, TextOffset byte_delta, int32_t line_delta);
  // Relayout after an edit inside paragraph `index` that added n paragraphs (n > 0) or merged
  // -n following ones into it (n <= 0) and changed the length by byte_delta. The edit's ends
  // must lie on character boundaries, not inside a CR LF, and must neither make nor break a
  // CR LF pair. Fails with editor_messages::kRelayoutInternal when a paragraph ends the text
  // before all added ones were laid out (the following records then stay unshifted), or with
  // kTooManyParagraphs when no room for n records remains.
  Status InitFollowPara(int32_t index, int32_t n, TextOffset byte_delta);
  // Relayout after any edit: `removed` bytes at absolute offset `at` were replaced by
  // `inserted` bytes (the store already holds the new text; the table still describes the old
  // one). Lays out from the paragraph before the edit until the layout falls back into step
  // with the old records, then shifts the rest. Exact for any edit, lone CRs and split pairs
  // included. Fails like BuildParagraphTable when the paragraphs reach MAX_PARAGRAPHS.
  Status ReflowEdit(TextOffset at, TextOffset removed, TextOffset inserted);
  void Clear() { paragraphs_.clear(); }

  int32_t ParagraphCount() const { return static_cast<int32_t>(paragraphs_.size()); }
  const CParagraph& Paragraph(int32_t index) const { return paragraphs_[index]; }
  const std::vector<CParagraph>& Paragraphs() const { return paragraphs_; }

  // --- lookups --------------------------------------------------------------------------------
  // Index of the last record whose start is not after the position; -1 when none.
  int32_t ParagraphIndexOf(CTextPos pos) const { return ParagraphIndexOfOffset(pos.Absolute()); }
  int32_t ParagraphIndexOfOffset(TextOffset offset) const;
  CTextPos ParagraphStartOf(CTextPos pos) const;
  // Start of the next record; for the last record the end of the text.
  CTextPos GetParagraphEnd(int32_t index) const;
  CTextPos ParagraphEndOf(CTextPos pos) const { return GetParagraphEnd(ParagraphIndexOf(pos)); }
  // Paragraph index of b minus paragraph index of a.
  int32_t ParagraphDistance(CTextPos a, CTextPos b) const {
    return ParagraphIndexOf(b) - ParagraphIndexOf(a);
  }
  // CR bytes in `text` up to its first NUL.
  static int32_t CountLineEnds(std::string_view text);
  // The paragraph's bytes, line end included; over kMaxTextRange bytes fails with
  // editor_messages::kRangeTooLong and delivers an empty text.
  Status GetParagraphText(std::string* out, int32_t index) const;
  // before: from the paragraph's start up to `pos`; else from `pos` to the paragraph's end.
  Status GetParagraphTextAround(std::string* out, CTextPos pos, bool before) const;

  // Display lines of the text; 0 before the table is built.
  int32_t GetLineCount() const;
  // Start of the display line after the one starting at `line_start`; no position when the
  // text ends on this line.
  CTextPos NextLinePos(CTextPos line_start);
  // Start of display line `line`; no position when it is not a line of the text.
  CTextPos LineStartPos(int32_t line);
  // Index of the display line holding `pos` (the last line whose start is not after it).
  int32_t LineOfPos(CTextPos pos);
  // Record holding display line `line`; -1 when it is not a line of the text.
  int32_t ParagraphOfLine(int32_t line) const;
  // Byte columns from a up to b, 2 for a wide character and 1 for any other (a TAB counts 1);
  // 0 when a is not before b.
  int32_t ColumnCount(CTextPos a, CTextPos b) const;
  // (text length - 2 × (paragraphs - 1)) / 2; text length / 2 without paragraphs.
  TextOffset GetCharCount() const;

 private:
  // Measures the paragraph at `start` (repairing 0x8D 0x0A on the way): its display lines into
  // *lines, and the next paragraph's start, or no position at the end of the text.
  CTextPos MeasureParagraph(CTextPos start, int32_t* lines);
  // Columns of character `c` at `column` of a line (TAB to the next stop).
  int32_t WidthAt(const TextChar& c, int32_t column) const {
    return c.code == '\t' ? m_nTabSize - column % m_nTabSize : c.columns;
  }
  Status TooMany();

  TextStore& store_;
  std::vector<CParagraph> paragraphs_;
  int32_t m_nWrapWidth = 80;
  const int32_t m_nTabSize = 8;
  bool m_bLineEndsAtCR = false;
};

}  // namespace quorvex
