// CProofChecker::FindNext: the page view's find in page, one occurrence per call.
#include <algorithm>

#include "platform/gbk.h"
#include "proof/proof_checker.h"

namespace quorvex {

namespace {

// A found word of 64 bytes or more keeps its leading whole characters, up to the first
// character that starts at byte 62 or later.
std::string FoundWord(std::string_view text) {
  if (text.size() < MarkRecord::kWordBytes) return std::string(text);
  size_t i = 0;
  while (i < text.size() && i < 62) i += gbk::CharLengthLoose(text, i);
  return std::string(text.substr(0, std::min(i, text.size())));
}

// Characters before byte `index` when `text` is walked from its start, a byte of 0x80 or more
// starting a two-byte character; -1 when `index` falls inside a character.
int32_t CharactersBefore(std::string_view text, size_t index) {
  size_t i = 0;
  int32_t n = 0;
  for (; i < index; ++n) i += gbk::CharLengthLoose(text, i);
  return i == index ? n : -1;
}

}  // namespace

int CProofChecker::FindNext(std::string_view text, FindHit* hit) {
  const int32_t from = m_nCurPos;
  if (text.empty()) return -1;
  // Letters of one-byte characters match in either case; the mark keeps the upper-case form.
  const std::string wanted = gbk::UpperCase(text);
  SegmentRequest request;
  int32_t o = from;
  while (o < m_nEndPos) {
    request.offset = o;
    Extract(request);
    const int32_t new_offset = segment_.next > o ? segment_.next : o + 4;
    if (!segment_.empty()) {
      const std::string upper = gbk::UpperCase(segment_.text);
      for (size_t at = upper.find(wanted); at != std::string::npos; at = upper.find(wanted, at + 1)) {
        // A segment read again from its line start holds text already passed: only an
        // occurrence from the position on counts, so the search never goes back.
        const int32_t chars_before = CharactersBefore(segment_.text, at);
        if (chars_before < 0 || segment_.offsets[at] < from) continue;
        const size_t last = at + wanted.size() - 1;
        const PageRect& first_box = segment_.rects[at];
        const PageRect& last_box = segment_.rects[last];
        FindHit h;
        h.x = first_box.left;
        h.y = first_box.top;
        h.width = last_box.right - first_box.left;
        h.height = last_box.bottom - first_box.top;
        if (h.width < 0) h.width = 108;
        if (h.height < 0) h.height = 108;
        const std::string word = FoundWord(wanted);
        MarkRecord m = MarkOfBytes(segment_, at, word.size(), WrapFields::Leave);
        m.markClass = ClassValue(MarkClass::Suspect);
        m.word = word;
        m.stepStart = segment_.first;
        m.caretX = first_box.left;
        m.caretY = first_box.top;
        m.charIndex = chars_before;
        m.sentence = FitField(segment_.text, MarkRecord::kSentenceBytes);
        h.page = m.page;
        h.mark = std::move(m);
        *hit = std::move(h);
        m_nCurPos = std::max(segment_.offsets[at] + 4, from + 1);
        return 1;
      }
    }
    o = new_offset;
  }
  m_nCurPos = std::max(o, from);
  return -1;
}

}  // namespace quorvex
