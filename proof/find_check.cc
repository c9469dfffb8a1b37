// The list-driven searches of the page text: measurement symbols (the entries of cz\find.lib
// standing as symbols of their own) and the search strings of batch find and find-all.
#include <algorithm>

#include "proof/proof_checker.h"
#include "proof/word_cut.h"

namespace quorvex {

void CProofChecker::LoadFindLists() {
  if (find_lists_loaded_) return;
  find_lists_loaded_ = true;
  symbols_ = app_ ? app_->MeasurementSymbols() : fixed_symbols_;
  keywords_ = app_ ? app_->FindKeywords() : fixed_keywords_;
  // An empty entry would be found everywhere.
  std::erase_if(symbols_, [](const std::string& s) { return s.empty(); });
  std::erase_if(keywords_, [](const std::string& s) { return s.empty(); });
}

MarkRecord CProofChecker::ListHitMark(const TextSegment& segment, size_t at, size_t n) const {
  const std::string_view t = segment.text;
  // The word is the entry itself (the text holds it exactly), cut to the word field.
  MarkRecord m = MarkOfBytes(segment, at, WordCutLength(t.substr(at, n)), WrapFields::Leave);
  m.markClass = ClassValue(MarkClass::Suspect);
  m.caretX = segment.rects[at].left;
  m.caretY = segment.rects[at].top;
  m.stepStart = segment.first;
  m.charIndex = CharsBefore(t, at);
  m.sentence = FitField(t, MarkRecord::kSentenceBytes);
  return m;
}

// A symbol is marked at its first occurrence in the segment when it does not start the text,
// starts on a character boundary, follows a byte below 0x2C taken as signed (a blank, a control
// byte, "(" and the like, or any byte of a two-byte character) that is not the end of a
// two-byte clause punctuation mark ("，" "。" ...), and is not followed by a lower-case letter.
// So "5kg", "akg", ",kg" and "，kg" are left alone, while " kg", "甲kg" and "(kg" are marked.
MarkRecord CProofChecker::CheckMeasurementSymbols(const TextSegment& segment) {
  LoadFindLists();
  const int at_entry = queue_.count();
  const std::string_view t = segment.text;
  for (const std::string& symbol : symbols_) {
    if (queue_.full()) break;
    const size_t s = t.find(symbol);
    if (s == std::string_view::npos || s == 0 || !OnLooseBoundary(t, s)) continue;
    const unsigned char before = static_cast<unsigned char>(t[s - 1]);
    if (static_cast<signed char>(before) >= 0x2C) continue;
    if (before >= 0x80 && s >= 2 && IsClausePunct(CharBefore(t, s), false)) continue;
    const size_t after = s + symbol.size();
    if (after < t.size() && t[after] >= 'a' && t[after] <= 'z') continue;
    queue_.Append(ListHitMark(segment, s, symbol.size()));
  }
  return FirstAppendedOr0(at_entry);
}

// Every occurrence of every search string, each search going on after the occurrence before.
// An occurrence that starts inside a two-byte character is no hit, and the search goes on from
// its next byte (a genuine hit may overlap it).
MarkRecord CProofChecker::FindListWords(const TextSegment& segment) {
  LoadFindLists();
  queue_.Clear();
  const std::string_view t = segment.text;
  for (const std::string& keyword : keywords_) {
    size_t from = 0;
    for (size_t at = t.find(keyword); at != std::string_view::npos && !queue_.full(); at = t.find(keyword, from)) {
      if (!OnLooseBoundary(t, at)) {
        from = at + 1;
        continue;
      }
      from = at + keyword.size();
      queue_.Append(ListHitMark(segment, at, keyword.size()));
    }
  }
  return FirstAppendedOr0(0);
}

MarkRecord CProofChecker::NextFindMark() {
  // Hits of the last segment still waiting go out first, one per call.
  if (queue_.HasWaiting()) return queue_.TakeNext();
  const int32_t o = m_nCurPos;
  if (o >= m_nEndPos) {
    MarkRecord end;
    end.markClass = ClassValue(MarkClass::End);
    end.stepStart = o;
    return end;
  }
  SegmentRequest request;
  request.offset = o;
  Extract(request);
  const int32_t new_offset = segment_.next > o ? segment_.next : o + 4;
  const TextSegment& seg = segment_;
  MarkRecord result;
  if (!seg.empty()) {
    FindListWords(seg);
    if (queue_.count() > 0) result = queue_.HandOut(0);
    size_t i = 0;
    while (i < seg.text.size() && seg.text[i] == ' ') ++i;
    if (i >= seg.text.size()) i = 0;  // a segment of blanks only: its first byte
    result.caretX = seg.rects[i].left;
    result.caretY = seg.rects[i].top;
  }
  // An empty segment has no first cell: the step is where it was read.
  result.stepStart = seg.first > 0 ? seg.first : o;
  result.page = PageOfOffset(result.FirstPos() > 0 ? result.FirstPos() : result.stepStart);
  result.printedPage = PrintedPageOf(result.page);
  result.flags = 0;
  result.valid = Settings().findAllMark ? 1 : 0;
  m_nCurPos = new_offset;
  return result;
}

}  // namespace quorvex
