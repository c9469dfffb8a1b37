// The numbering check: captions of figures (图), tables (表) and formulas (式) at the start of
// a line, each number following the one before of its type, per chapter for two-part numbers.
#include <cstdlib>

#include "platform/gbk.h"
#include "proof/proof_checker.h"
#include "proof/word_cut.h"

namespace quorvex {

namespace {

// Indexed by type - 2: type 2 is a figure, 3 a table, 4 a formula.
constexpr std::string_view kCaptionWords[] = {"\xCD\xBC", "\xB1\xED", "\xCA\xBD"};  // 图 表 式
constexpr std::string_view kSeparators[] = {"-", "\xA1\xAA", "\xA1\xA5"};         // - — ˉ

// The digit at byte i (ASCII or full-width): its value and width, or width 0.
int DigitAt(std::string_view t, size_t i, int* width) {
  const auto b = static_cast<unsigned char>(t[i]);
  if (b >= '0' && b <= '9') {
    *width = 1;
    return b - '0';
  }
  // Full-width digits are the byte pairs A3 B0 to A3 B9; A3 B5 gives 5 with width 2.
  if (b == 0xA3 && i + 1 < t.size()) {
    const auto c = static_cast<unsigned char>(t[i + 1]);
    if (c >= 0xB0 && c <= 0xB9) {
      *width = 2;
      return c - 0xB0;
    }
  }
  *width = 0;
  return 0;
}

// The first separator in text[from, ...), in the order of kSeparators.
size_t FindSeparator(std::string_view t, size_t from) {
  // The order of the list beats the order in the text: a "-" further on is chosen over a dash of
  // another kind before it.
  for (std::string_view s : kSeparators) {
    const size_t at = t.find(s, from);
    if (at != std::string_view::npos) return at;
  }
  return std::string_view::npos;
}

size_t SeparatorLength(std::string_view t, size_t at) { return t[at] == '-' ? 1 : 2; }

}  // namespace

// Skips to the first digit in the window and reads the digits that follow. *length counts from
// `from`, skipped bytes included: "图12" read from 0 gives 12 and length 4. Without a digit the
// result is 0 and the length is the whole window.
int32_t CProofChecker::ParseNumber(std::string_view text, size_t from, size_t to, size_t* length) {
  to = std::min({to, text.size(), from + 64});
  size_t i = from;
  int w = 0;
  while (i < to) {
    DigitAt(text, i, &w);
    if (w) break;
    ++i;
  }
  const size_t digits_start = i;
  int64_t value = 0;
  while (i < to) {
    const int d = DigitAt(text, i, &w);
    if (!w || i + w > to) break;
    value = value * 10 + d;
    i += w;
    // The limit counts bytes, so six ASCII digits or three full-width ones pass, and "1234567"
    // gives 0. It also keeps the value far inside int32_t.
    if (i - digits_start > 6) {
      // Too many digits: no number; the digits are consumed.
      while (i < to && (DigitAt(text, i, &w), w)) i += w;
      *length = i - from;
      return 0;
    }
  }
  *length = i - from;
  return static_cast<int32_t>(value);
}

// Reads a two-part number around the first separator of the whole text, looking at most 10 bytes
// to each side. For "  图3-2" the separator is at 5, so first is 3, second is 2 and end is 7. start
// is the beginning of the left window, not the caption word.
bool CProofChecker::ParseCaptionInLine(std::string_view word, std::string_view text, size_t word_start,
                                       Caption* caption) {
  (void)word;
  const size_t sep = FindSeparator(text, 0);
  if (sep == std::string_view::npos) return false;
  const size_t after = sep + SeparatorLength(text, sep);
  size_t m_len = 0;
  const int32_t m = ParseNumber(text, after, after + 10, &m_len);
  const size_t before = sep >= 10 ? sep - 10 : 0;
  size_t n_len = 0;
  const int32_t n = ParseNumber(text, before, sep, &n_len);
  if (m <= 0 || n <= 0) return false;
  const size_t m_end = after + m_len;
  // A number that ends before the caption word does not belong to it.
  if (m_end < word_start) return false;
  caption->first = n;
  caption->second = m;
  caption->start = before;
  caption->end = m_end;
  return true;
}

bool CProofChecker::ParseCaption(int type, std::string_view text, Caption* caption) {
  if (type < 2 || type > 4) return false;
  const std::string_view word = kCaptionWords[type - 2];
  const size_t ws = text.find(word);
  if (ws == std::string_view::npos) return false;
  for (size_t i = 0; i < ws; ++i)
    if (text[i] != ' ') return false;
  if (ws > 0) {
    if (ParseCaptionInLine(word, text, ws, caption)) return true;
    // Behind two or more spaces only the two-part form above counts; behind a single space the
    // plain forms below are tried as well.
    if (ws != 1) return false;
  }
  if (!OnLooseBoundary(text, ws)) return false;
  const size_t sep = FindSeparator(text, ws + word.size());
  size_t len = 0;
  // A separator more than 9 bytes past the start of the caption word is taken as later text, and
  // the caption as a one-part number, marked by second = 0.
  if (sep == std::string_view::npos || sep - ws > 9) {
    caption->first = ParseNumber(text, ws, ws + 10, &len);
    caption->second = 0;
    caption->end = ws + len;
  } else {
    caption->first = ParseNumber(text, ws, sep, &len);
    // Starts at the separator itself, which ParseNumber skips and counts in len. In "图3-2" sep is
    // 3 and len is 2, so end is 5.
    caption->second = ParseNumber(text, sep, sep + 10, &len);
    caption->end = sep + len;
  }
  caption->start = ws;
  return true;
}

// Returns 0 for no caption, 1 for a number in sequence and the type (2 to 4) for one out of
// sequence. Each return of 0 comes before the counters change.
int CProofChecker::CheckCaptionNumber(int type, std::string_view text, size_t* start, size_t* end,
                                      size_t start_index, const PageRect& box) {
  if (start_index > text.size()) return 0;
  const std::string_view t = text.substr(start_index);
  // A sentence (ending in clause punctuation other than "，") is no caption.
  size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  if (n > 2) {
    const std::string_view trimmed = t.substr(0, n);
    size_t last = 0;
    // Walks from the front because the last byte alone does not tell whether it is a character or
    // the second half of one.
    for (size_t i = 0; i < n; i += gbk::CharLengthLoose(trimmed, i)) last = i;
    const CharValue c = CharAt(trimmed, last);
    if (c != 0xA3AC && IsClausePunct(c, false)) return 0;
  }
  Caption cap;
  if (!ParseCaption(type, t, &cap) || cap.first <= 0) return 0;
  *start = start_index + cap.start;
  *end = start_index + cap.end;
  // A caption word that goes on from the text before it on the same line is running text
  // (before any text there is none).
  const PageRect& last = m_rcLast;
  // Both edges must differ, the tops must be close and the gap small: a last box ending at 1000
  // and a new one starting at 1100 at the same height are one running line.
  if (!last.IsEmpty() && last.left != box.left && last.right != box.right && std::abs(last.top - box.top) < 208 &&
      std::abs(box.left - last.right) < 208)
    return 0;
  // Each type has its own pair of counters: type 3 uses entries 2 and 3.
  int32_t& c = numbering_[(type - 2) * 2];
  int32_t& m = numbering_[(type - 2) * 2 + 1];
  const int32_t N = cap.first, M = cap.second;
  bool right;
  if (M == 0) {
    right = N == 1 || N == c + 1;
    // The number found is stored even when it is wrong, so one gap is reported once: in 1, 2, 4, 5
    // only 4 is marked.
    c = N;
    if (!right) m = 0;
  } else {
    // A second part of 1 is accepted in any chapter. After 2-5, 3-1 and 3-2 are right, while 3-4
    // is not.
    right = M == 1 || (N == c && M == m + 1);
    c = N;
    m = M;
  }
  return right ? 1 : type;
}

MarkRecord CProofChecker::CheckNumbering(const TextSegment& segment) {
  const int at_entry = queue_.count();
  if (segment.text.empty()) return MarkRecord();
  for (int type = 2; type <= 4; ++type) {
    size_t s = 0, e = 0;
    const int r = CheckCaptionNumber(type, segment.text, &s, &e, 0, segment.rects.front());
    // The queue is tested after CheckCaptionNumber, so the counters follow the text even when no
    // mark can be added.
    if (r < 2 || e <= s || queue_.full()) continue;
    MarkRecord m = MarkOfBytes(segment, s, WordCutLength(std::string_view(segment.text).substr(s, e - s)),
                               WrapFields::Leave);
    m.markClass = ClassValue(MarkClass::Suspect);
    m.caretX = segment.rects[s].left;
    m.caretY = segment.rects[s].top;
    m.stepStart = segment.first;
    m.charIndex = CharsBefore(segment.text, s);
    m.sentence = FitField(segment.text, MarkRecord::kSentenceBytes);
    m.flags = MarkFlags::SequenceNumberWrong;
    queue_.Append(m);
  }
  return FirstAppendedOr0(at_entry);
}

}  // namespace quorvex
