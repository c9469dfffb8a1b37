// One mark: a finding of a check, placed on the page (or in the source text). The record is
// the unit that every consumer copies by value (engine, page view, report pane, report files,
// suggestion popup, source-text editor, mark blocks) and that the .chk file stores, so its
// encoded form is a file format: 1276 bytes, little-endian, no padding (docs/formats/mark-record.md).
//
// In memory the text fields are std::string; the codec keeps their on-disk widths. Invariants
// that every producer and the decoder keep: word.size() <= 63, each sugg[i].size() <= 63,
// sentence.size() <= 511 (each field keeps room for its terminator on disk).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/page_rect.h"

namespace quorvex {

// markClass values. NextMark and NextFindMark also return 0 (nothing in this slice) and -1
// (end of the text) in the class of the record they hand back; those are never stored.
enum class MarkClass : int32_t {
  None = 0,
  End = -1,
  Error = 1,    // drawn red, reported "错词"
  Suspect = 2,  // drawn pink, reported "疑错"
  Found = 10,   // a hit of find-all, drawn blue
};
constexpr int32_t ClassValue(MarkClass c) { return static_cast<int32_t>(c); }

// flags bits (contents, title and numbering checks); ordinary findings store 0.
namespace MarkFlags {
constexpr int32_t NotInBody = 0x1;  // also the reset value
constexpr int32_t TocPageWrong = 0x2;
constexpr int32_t TitleFontDiffers = 0x4;
constexpr int32_t TitleWidthDiffers = 0x8;
constexpr int32_t TitleHeightDiffers = 0x10;
constexpr int32_t TocChapterMissing = 0x20;
constexpr int32_t BodyChapterLinked = 0x40;
constexpr int32_t SequenceNumberWrong = 0x1000;
}  // namespace MarkFlags

constexpr int32_t kNoPrintedPage = 0x70FF;
constexpr int32_t kNoLineStart = 0x0E0F0E0F;

struct MarkRecord {
  static constexpr size_t kEncodedSize = 1276;
  static constexpr size_t kPositions = 64;
  static constexpr size_t kWordBytes = 64;       // field width; text at most 63 bytes
  static constexpr size_t kSuggestions = 5;
  static constexpr size_t kSuggestionBytes = 64;
  static constexpr size_t kSentenceBytes = 512;  // field width; text at most 511 bytes

  // Every member starts at its reset value (InitMark).
  int32_t valid = 0;        // 1 active; 0 cleared, deactivated or a find hit kept unmarked
  int32_t page = 0;         // page index (from 0) holding the word's first byte
  PageRect rect;            // the word's box up to its first wrap or page change
  int32_t wrapPage = -1;    // page where the word goes on, -1 none (wrong-word check only)
  PageRect wrapRect;        // box of the rest of the word after a wrap (wrong-word check only)
  int32_t segStart = 0;     // byte offset in page memory where the mark's segment begins
  int32_t segEnd = 0;       // byte offset where that segment ends
  int32_t charIndex = 0;    // characters (loose walk) before the word in `sentence`
  int32_t markClass = 0;    // a MarkClass value
  // Byte offset of each byte of the word: page memory for a page-side mark, source text for a
  // source-side one. pos[0] is the sort key of every mark block.
  std::array<int32_t, kPositions> pos{};
  std::string word;                                // exactly as in the text
  std::array<std::string, kSuggestions> sugg;      // first best
  int32_t caretX = 0;       // page point where the view puts its caret for this mark
  int32_t caretY = 0;
  int32_t stepStart = 0;    // start offset of the segment the step examined last
  int32_t printedPage = -1; // printed page number of `page`, kNoPrintedPage when it has none
  int32_t lineStart = kNoLineStart;  // offset of the Baseline cell starting the segment's line
  std::string sentence;     // the text of the segment holding the word
  int32_t sourceSide = 0;   // 0 page-side, 1 source-text mark
  int32_t tocPage = kNoPrintedPage;
  int32_t flags = MarkFlags::NotInBody;
  int32_t titleLevel = 0;
  int32_t titleFont = 0;
  int32_t titleWidth = 0;
  int32_t titleHeight = 0;
  int32_t titleDiffers = 0;
  int32_t titleAgrees = 0;
  int32_t isBodyHeading = 0;
  int32_t link = -1;        // segStart of the related record, -1 none

  int32_t FirstPos() const { return pos[0]; }
  bool IsError() const { return markClass == ClassValue(MarkClass::Error); }
  bool operator==(const MarkRecord&) const = default;
};

// Gives every field its reset value.
void InitMark(MarkRecord& record);

// Appends the 1276-byte encoded form to *dst. Text longer than its field allows is cut to the
// field width less one byte, so every field keeps its terminator.
void EncodeMarkRecord(const MarkRecord& record, std::string* dst);
// Decodes one record from exactly MarkRecord::kEncodedSize bytes at `bytes`. Outside input:
// a text field without terminator is cut to the field width less one, on a character boundary.
MarkRecord DecodeMarkRecord(const unsigned char* bytes);

// Byte offsets of the fields in the encoded record (the layout of the file format).
namespace mark_layout {
constexpr size_t kValid = 0, kPage = 4, kRect = 8, kWrapPage = 24, kWrapRect = 28, kSegStart = 44,
                 kSegEnd = 48, kCharIndex = 52, kMarkClass = 56, kPos = 60, kWord = 316,
                 kSugg = 380, kCaretX = 700, kCaretY = 704, kStepStart = 708, kPrintedPage = 712,
                 kLineStart = 716, kSentence = 720, kSourceSide = 1232, kTocPage = 1236,
                 kFlags = 1240, kTitleLevel = 1244, kTitleFont = 1248, kTitleWidth = 1252,
                 kTitleHeight = 1256, kTitleDiffers = 1260, kTitleAgrees = 1264,
                 kIsBodyHeading = 1268, kLink = 1272, kEnd = 1276;
}  // namespace mark_layout

// Copies `text` into a text field of `field_bytes` (with its terminator), cut on a character
// boundary. The one way producers fill word, sugg and sentence.
std::string FitField(std::string_view text, size_t field_bytes);

// Word comparison of the mark blocks: case folded in one-byte characters only, over the whole
// word, so two different two-byte characters never compare equal.
bool SameWordIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quorvex
