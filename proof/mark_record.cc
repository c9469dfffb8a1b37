/*
 * Converts marks between MarkRecord and the fixed 1276-byte form. The encoder appends the fields
 * one after another, so the order of its calls is the layout; the decoder reads each field at its
 * mark_layout offset instead, and the two must be changed together. Text passes through FitField
 * in both directions, which keeps room for a terminator whatever the caller or the stored bytes
 * hold.
 */
#include "proof/mark_record.h"

#include <algorithm>

#include "platform/coding.h"
#include "platform/gbk.h"

namespace quorvex {

void InitMark(MarkRecord& record) { record = MarkRecord(); }

std::string FitField(std::string_view text, size_t field_bytes) {
  // Without this return, field_bytes - 1 would wrap to the largest size_t and let the whole text
  // through. With a width of 64 the limit is 63 bytes; a two-byte character starting at byte 62
  // would need 64, so the cut falls at 62.
  if (field_bytes == 0) return std::string();
  return std::string(gbk::CutToBoundary(text, field_bytes - 1));
}

// Words of different byte length are settled before either one is folded.
bool SameWordIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && gbk::FoldCase(a) == gbk::FoldCase(b);
}

namespace {

void PutRect(std::string* dst, const PageRect& r) {
  PutI32(dst, r.left);
  PutI32(dst, r.top);
  PutI32(dst, r.right);
  PutI32(dst, r.bottom);
}

PageRect GetRect(const unsigned char* p) {
  return PageRect{DecodeI32(p), DecodeI32(p + 4), DecodeI32(p + 8), DecodeI32(p + 12)};
}

// The field's text up to its terminator, cut so that a terminator always fits.
std::string GetText(const unsigned char* p, size_t width) {
  return FitField(GetFixedString(p, width), width);
}

void PutText(std::string* dst, std::string_view text, size_t width) {
  PutFixedString(dst, FitField(text, width), width);
}

}  // namespace

void EncodeMarkRecord(const MarkRecord& r, std::string* dst) {
  const size_t start = dst->size();
  // The caller's string may already hold earlier records, so the reserve counts from its present
  // size.
  dst->reserve(start + MarkRecord::kEncodedSize);
  PutI32(dst, r.valid);
  PutI32(dst, r.page);
  PutRect(dst, r.rect);
  PutI32(dst, r.wrapPage);
  PutRect(dst, r.wrapRect);
  PutI32(dst, r.segStart);
  PutI32(dst, r.segEnd);
  PutI32(dst, r.charIndex);
  PutI32(dst, r.markClass);
  // Writes all 64 entries, however short the word is: 60 + 64 * 4 = 316, which is where kWord must
  // start.
  for (int32_t p : r.pos) PutI32(dst, p);
  PutText(dst, r.word, MarkRecord::kWordBytes);
  for (const std::string& s : r.sugg) PutText(dst, s, MarkRecord::kSuggestionBytes);
  PutI32(dst, r.caretX);
  PutI32(dst, r.caretY);
  PutI32(dst, r.stepStart);
  PutI32(dst, r.printedPage);
  PutI32(dst, r.lineStart);
  PutText(dst, r.sentence, MarkRecord::kSentenceBytes);
  PutI32(dst, r.sourceSide);
  PutI32(dst, r.tocPage);
  PutI32(dst, r.flags);
  PutI32(dst, r.titleLevel);
  PutI32(dst, r.titleFont);
  PutI32(dst, r.titleWidth);
  PutI32(dst, r.titleHeight);
  PutI32(dst, r.titleDiffers);
  PutI32(dst, r.titleAgrees);
  PutI32(dst, r.isBodyHeading);
  PutI32(dst, r.link);
}

// No length is passed, so the caller must make sure that 1276 bytes can be read. Integers come
// back as stored; only text is adjusted.
MarkRecord DecodeMarkRecord(const unsigned char* b) {
  namespace L = mark_layout;
  MarkRecord r;
  r.valid = DecodeI32(b + L::kValid);
  r.page = DecodeI32(b + L::kPage);
  r.rect = GetRect(b + L::kRect);
  r.wrapPage = DecodeI32(b + L::kWrapPage);
  r.wrapRect = GetRect(b + L::kWrapRect);
  r.segStart = DecodeI32(b + L::kSegStart);
  r.segEnd = DecodeI32(b + L::kSegEnd);
  r.charIndex = DecodeI32(b + L::kCharIndex);
  r.markClass = DecodeI32(b + L::kMarkClass);
  for (size_t i = 0; i < MarkRecord::kPositions; ++i) r.pos[i] = DecodeI32(b + L::kPos + 4 * i);
  r.word = GetText(b + L::kWord, MarkRecord::kWordBytes);
  for (size_t i = 0; i < MarkRecord::kSuggestions; ++i) {
    // Suggestion 2, for example, is read at 380 + 2 * 64 = 508.
    r.sugg[i] = GetText(b + L::kSugg + i * MarkRecord::kSuggestionBytes, MarkRecord::kSuggestionBytes);
  }
  r.caretX = DecodeI32(b + L::kCaretX);
  r.caretY = DecodeI32(b + L::kCaretY);
  r.stepStart = DecodeI32(b + L::kStepStart);
  r.printedPage = DecodeI32(b + L::kPrintedPage);
  r.lineStart = DecodeI32(b + L::kLineStart);
  r.sentence = GetText(b + L::kSentence, MarkRecord::kSentenceBytes);
  r.sourceSide = DecodeI32(b + L::kSourceSide);
  r.tocPage = DecodeI32(b + L::kTocPage);
  r.flags = DecodeI32(b + L::kFlags);
  r.titleLevel = DecodeI32(b + L::kTitleLevel);
  r.titleFont = DecodeI32(b + L::kTitleFont);
  r.titleWidth = DecodeI32(b + L::kTitleWidth);
  r.titleHeight = DecodeI32(b + L::kTitleHeight);
  r.titleDiffers = DecodeI32(b + L::kTitleDiffers);
  r.titleAgrees = DecodeI32(b + L::kTitleAgrees);
  r.isBodyHeading = DecodeI32(b + L::kIsBodyHeading);
  r.link = DecodeI32(b + L::kLink);
  return r;
}

}  // namespace quorvex
