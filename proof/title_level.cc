// Heading levels of the title check: "第" patterns (levels 1 to 5), numbered headings such as
// 1.2 (11 and above) and Chinese numerals with "、" (21); and the page number of a contents line.
#include <string>

#include "platform/gbk.h"
#include "proof/proof_checker.h"

namespace quorvex {

namespace {

// The row index plus one is the heading level, so the order of the rows matters; the strings are
// GBK bytes.
struct HeadingPattern {
  std::string_view prefix, suffix, third;
};
// 第…篇 第…章 第…节 第…部 第…部分
constexpr HeadingPattern kHeadingPatternTable[] = {
    {"\xB5\xDA", "\xC6\xAA", ""}, {"\xB5\xDA", "\xD5\xC2", ""}, {"\xB5\xDA", "\xBD\xDA", ""},
    {"\xB5\xDA", "\xB2\xBF", ""}, {"\xB5\xDA", "\xB2\xBF\xB7\xD6", ""},
};

// 一、 to 二十、
constexpr std::string_view kChineseNumeralTable[] = {
    "\xD2\xBB\xA1\xA2", "\xB6\xFE\xA1\xA2", "\xC8\xFD\xA1\xA2", "\xCB\xC4\xA1\xA2", "\xCE\xE5\xA1\xA2",
    "\xC1\xF9\xA1\xA2", "\xC6\xDF\xA1\xA2", "\xB0\xCB\xA1\xA2", "\xBE\xC5\xA1\xA2", "\xCA\xAE\xA1\xA2",
    "\xCA\xAE\xD2\xBB\xA1\xA2", "\xCA\xAE\xB6\xFE\xA1\xA2", "\xCA\xAE\xC8\xFD\xA1\xA2", "\xCA\xAE\xCB\xC4\xA1\xA2",
    "\xCA\xAE\xCE\xE5\xA1\xA2", "\xCA\xAE\xC1\xF9\xA1\xA2", "\xCA\xAE\xC6\xDF\xA1\xA2", "\xCA\xAE\xB0\xCB\xA1\xA2",
    "\xCA\xAE\xBE\xC5\xA1\xA2", "\xB6\xFE\xCA\xAE\xA1\xA2",
};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\r' || c == '\n'; }

}  // namespace

// The run of digits and blanks must end at a dot: "1.2" passes with i at 1, ".5" fails because
// nothing precedes the dot.
bool CProofChecker::StartsWithNumberDot(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (IsAsciiDigit(text[i]) || IsBlankOrLineEnd(text[i]))) ++i;
  return i > 0 && i < text.size() && text[i] == '.';
}

// Steps by whole GBK characters so that a trail byte is not taken for a lead byte. Lead bytes from
// 0xB0 up count; symbols such as "、" (0xA1A2) do not, nor does a lone last byte.
bool CProofChecker::HasHanzi(std::string_view text) {
  for (size_t i = 0; i < text.size(); i += gbk::CharLengthLoose(text, i)) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0xB0 && i + 1 < text.size()) return true;
  }
  return false;
}

bool CProofChecker::IsDigitDotDigit(std::string_view text, size_t dot) {
  return dot > 0 && dot + 1 < text.size() && IsAsciiDigit(text[dot - 1]) && IsAsciiDigit(text[dot + 1]);
}

// Judges the number between this dot and the next one, or the end: it must lie in 1 to 999. ".2 "
// passes, while ".0" and ".1234" are bad. Before a further dot only digits and spaces may stand;
// after the last dot the first other character simply ends the number.
bool CProofChecker::IsBadNumberAfterDot(std::string_view text) {
  // `text` starts at a dot.
  const size_t next = text.find('.', 1);
  if (next != std::string_view::npos) {
    for (size_t i = 1; i < next; ++i)
      if (!IsAsciiDigit(text[i]) && text[i] != ' ') return true;
  }
  const size_t stop = next == std::string_view::npos ? text.size() : next;
  std::string digits;
  for (size_t i = 1; i < stop;) {
    const char c = text[i];
    if (c == '+' || c == '-') return true;
    if (static_cast<unsigned char>(c) == 0xA1 && i + 1 < stop && static_cast<unsigned char>(text[i + 1]) == 0xC0)
      return true;  // ±
    if (IsAsciiDigit(c)) {
      if (digits.size() < 63) digits += c;
      ++i;
    } else if (IsBlankOrLineEnd(c)) {
      ++i;
    } else {
      break;
    }
  }
  // Testing the length first keeps std::stoi from throwing on an empty or oversized string.
  if (digits.empty() || digits.size() > 3) return true;
  const int v = std::stoi(digits);
  return v < 1 || v > 999;
}

// Starts at 11 and adds one for each of the first five dots that stands between two digits, so the
// result is 0 or 11 to 16. With a Chinese title behind the number, "1." gives 11, "1.2" gives 12
// and "1.2.3" gives 13. A bad number after the second or a later dot rejects the whole heading.
int CProofChecker::NumberedHeadingLevel(std::string_view text) {
  size_t dots[6];
  int count = 0;
  for (size_t at = text.find('.'); at != std::string_view::npos && count < 6; at = text.find('.', at + 1))
    dots[count++] = at;
  if (count == 0) return 0;
  if (!StartsWithNumberDot(text) || !HasHanzi(text)) return 0;
  int level = 11;
  for (int k = 0; k < count && k < 5; ++k) {
    if (IsDigitDotDigit(text, dots[k])) ++level;
    if (k > 0 && IsBadNumberAfterDot(text.substr(dots[k]))) return 0;
  }
  return level;
}

// Each table entry includes its "、", so "十一、" cannot match the entry for "十、" and the order of the
// entries does not matter.
int CProofChecker::ChineseNumeralLevel(std::string_view text) {
  for (std::string_view s : kChineseNumeralTable)
    if (text.starts_with(s)) return 21;
  return 0;
}

// Tries the "第" patterns, then numbered headings, then Chinese numerals; the first that fits
// decides, and 0 means no heading.
int CProofChecker::TitleLevel(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  const std::string_view t = text.substr(0, n);
  if (t.size() > 2) {
    const bool two = static_cast<unsigned char>(t.back()) >= 0x80;
    const CharValue c = two ? static_cast<CharValue>(static_cast<unsigned char>(t[t.size() - 2]) << 8 |
                                                     static_cast<unsigned char>(t.back()))
                            : static_cast<CharValue>(static_cast<unsigned char>(t.back()));
    // A line ending in clause punctuation is taken as running text, but a colon, half or full
    // width (0xA3BA), may end a heading.
    if (c != ':' && c != 0xA3BA && IsClausePunct(c, false)) return 0;
  }
  for (size_t row = 0; row < std::size(kHeadingPatternTable); ++row) {
    const HeadingPattern& p = kHeadingPatternTable[row];
    const size_t a = t.find(p.prefix), b = t.find(p.suffix);
    if (a == std::string_view::npos || b == std::string_view::npos) continue;
    // The distance is in bytes and includes the two bytes of "第", so at most four bytes fit
    // between: "第十二章" has b - a = 6 and passes, three Chinese characters between would give 8 and
    // fail.
    if (b > a && b - a >= 1 && b - a <= 6) return static_cast<int>(row) + 1;
  }
  const int v = NumberedHeadingLevel(t);
  if (v > 10) return v;
  const int c = ChineseNumeralLevel(t);
  return c > 20 ? c : 0;
}

// Digits count only once armed, by an opening bracket or by earlier title text, so a section
// number at the start of the line is passed over: "1.2 Abc 12" gives 12. Digits that run straight
// into other text are dropped and the search goes on, so "Abc 12x 34" gives 34. The result is 0
// when no number is found.
int32_t CProofChecker::ParsePageNumber(std::string_view text) {
  std::string digits;
  bool collecting = false, armed = false, other = false;
  auto fw_digit = [](CharValue c) { return c >= 0xA3B0 && c <= 0xA3B9; };
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == 0) break;
    if (b >= 0x80 && i + 1 < text.size()) {
      const CharValue c = static_cast<CharValue>(b << 8 | static_cast<unsigned char>(text[i + 1]));
      i += 2;
      const bool blank_or_ellipsis = c == 0xA1A1 || c == 0xA1AD;
      if (collecting && c != 0xA3A9 && !blank_or_ellipsis && !fw_digit(c)) {
        digits.clear();
        armed = collecting = false;
      }
      if (c == 0xA3A8) armed = true;
      else if (fw_digit(c) && other) armed = true;
      if (armed && fw_digit(c)) {
        // Full-width digits are stored as ASCII: 0xA3B5 becomes '5'.
        if (digits.size() < 47) digits += static_cast<char>('0' + (c & 0xFF) - 0xB0);
        collecting = true;
      } else if (collecting) {
        break;
      }
      if (c == 0xA3A9 || c == 0xA1AD) break;
      if (!blank_or_ellipsis && !fw_digit(c)) other = true;
    } else {
      ++i;
      const char c = static_cast<char>(b);
      if (collecting && c != ')' && c != '.' && c != ' ' && !IsAsciiDigit(c)) {
        digits.clear();
        armed = collecting = false;
      }
      if (c == '(') armed = true;
      else if (IsAsciiDigit(c) && other) armed = true;
      if (armed && IsAsciiDigit(c)) {
        if (digits.size() < 47) digits += c;
        collecting = true;
      } else if (collecting) {
        break;
      }
      if (c == ')') break;
      if (c != '.' && !IsAsciiDigit(c) && b != 0x14) other = true;
    }
  }
  // More than 9 digits name no page of a book (and would not fit the page field).
  if (digits.empty() || digits.size() > 9) return 0;
  return static_cast<int32_t>(std::stol(digits));
}

}  // namespace quorvex
