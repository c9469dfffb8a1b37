/*
 * Searches GBK text character by character and cuts the sentence around a hit. FindText picks a
 * start offset from the editor and passes the text to FindInText, which runs FindForward inside
 * one paragraph after another and returns an absolute offset; FindText then scrolls to the hit and
 * selects it. That selection is the only thing carried over to the next search, which goes on from
 * its extent. The two context cutters work as a pair: the character count from CutContextBefore
 * sets the room that CutContextAfter has left.
 */
#include "editor/source_find.h"

#include <algorithm>

#include "editor/source_editor.h"
#include "editor/source_locate.h"

namespace quorvex {

namespace {

// Plain char may be signed, and a byte such as 0xA3 would then compare as negative.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// Bytes of the character at `i`: 2 for a byte of 0x80 or more with a byte behind it, else 1.
inline size_t CharLen(std::string_view s, size_t i) { return (U(s[i]) >= 0x80 && i + 1 < s.size()) ? 2 : 1; }

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The character of `len` bytes at `i` is a letter.
bool LetterAt(std::string_view s, size_t i, size_t len) {
  return len == 2 ? IsFullWidthLetter(U(s[i]), U(s[i + 1])) : IsAsciiLetter(U(s[i]));
}

// Code of the character at `i` as the sentence-punctuation table reads it.
uint32_t CodeAt(std::string_view s, size_t i, size_t len) {
  return len == 2 ? (static_cast<uint32_t>(U(s[i])) << 8 | U(s[i + 1])) : U(s[i]);
}

// Characters of `s`, a byte of 0x80 or more starting a pair.
int32_t CountChars(std::string_view s) {
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) ++n;
  return n;
}

// The longest head of `s` of at most `max` bytes that ends on a character boundary.
std::string_view HeadOnBoundary(std::string_view s, size_t max) {
  size_t end = 0;
  while (end < s.size()) {
    const size_t len = CharLen(s, end);
    if (end + len > max) break;
    end += len;
  }
  return s.substr(0, end);
}

}  // namespace

bool IsAsciiLetter(unsigned char b) { return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A); }

bool IsFullWidthLetter(unsigned char first, unsigned char second) {
  return first == 0xA3 && ((second >= 0xC1 && second <= 0xDA) || (second >= 0xE1 && second <= 0xFA));
}

size_t FindForward(std::string_view hay, std::string_view needle, size_t from, bool match_case) {
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  const unsigned char first = U(needle[0]);
  const bool fold_first = !match_case && IsAsciiLetter(first);
  // Stepping by whole characters keeps second bytes from being taken as starts. A GBK second byte
  // can be 0x41, so a bytewise search for "A" would also hit inside the pair 0x81 0x41.
  for (size_t i = from; i < hay.size(); i += CharLen(hay, i)) {
    if (hay.size() - i < needle.size()) break;
    // Most starts fail on the first byte.
    if (fold_first ? Lower(hay[i]) != Lower(needle[0]) : U(hay[i]) != first) continue;
    size_t k = 0;
    while (k < needle.size()) {
      const size_t nl = CharLen(needle, k);
      // Lengths must agree before bytes are compared, so a needle ending in a lone high byte does
      // not match the first half of a pair.
      if (CharLen(hay, i + k) != nl) break;
      if (nl == 2) {
        if (hay[i + k] != needle[k] || hay[i + k + 1] != needle[k + 1]) break;
      } else if (match_case ? hay[i + k] != needle[k] : Lower(hay[i + k]) != Lower(needle[k])) {
        break;
      }
      k += nl;
    }
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

FindResult FindInText(std::string_view text, TextOffset start, std::string_view pattern, bool match_case,
                      bool whole_word) {
  if (pattern.empty()) return {FindResult::Kind::kEmptyPattern, -1};
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  if (start < 0) start = 0;
  size_t from = static_cast<size_t>(start);
  if (from >= text.size()) return {};
  // The start's paragraph begins behind the line end before it.
  size_t para = from == 0 ? 0 : text.find_last_of("\r\n", from - 1);
  // For "ab\r\ncd" and start 5, the last line end before the start is at 3, so the paragraph
  // begins at 4 and the search at local offset 1.
  para = para == std::string_view::npos || from == 0 ? 0 : para + 1;
  while (para < text.size()) {
    size_t end = text.find_first_of("\r\n", para);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(para, end - para);
    const size_t local_from = from > para ? from - para : 0;
    size_t at = FindForward(paragraph, pattern, local_from, match_case);
    // The character before a hit is found by walking from the paragraph start.
    size_t walk = 0, prev = std::string_view::npos;
    while (at != std::string_view::npos) {
      if (!whole_word) return {FindResult::Kind::kHit, static_cast<TextOffset>(para + at)};
      // Stepping back from the hit would be ambiguous, since a second byte can look like a letter.
      // The walk resumes where the previous rejected hit left it, so the paragraph is walked only
      // once.
      while (walk < at) {
        prev = walk;
        walk += CharLen(paragraph, walk);
      }
      const bool before = prev != std::string_view::npos && LetterAt(paragraph, prev, CharLen(paragraph, prev));
      const size_t behind = at + pattern.size();
      const bool after = behind < paragraph.size() && LetterAt(paragraph, behind, CharLen(paragraph, behind));
      if (!before && !after) return {FindResult::Kind::kHit, static_cast<TextOffset>(para + at)};
      // For the whole word "cat" in "concat cat", the hit at 3 fails on the "n" before it, the
      // search resumes at 4, and the hit at 7 is accepted.
      at = FindForward(paragraph, pattern, at + CharLen(paragraph, at), match_case);
    }
    // The next paragraph, behind this one's line end.
    if (end >= text.size()) break;
    para = end + 1;
    if (text[end] == '\r' && para < text.size() && text[para] == '\n') ++para;
  }
  return {};
}

FindResult FindText(SourceEditor& editor, std::optional<TextOffset> start, std::string_view pattern, bool match_case,
                    bool whole_word) {
  if (pattern.empty()) return {FindResult::Kind::kEmptyPattern, -1};
  if (!editor.HasText()) return {};
  // After a hit the extent lies behind the match, so repeated finds do not overlap: "aa" in "aaaa"
  // is found at 0 and then at 2.
  const TextOffset from = start ? *start : editor.HasSelection() ? editor.extent().m_pos : editor.caret_pos();
  const FindResult r = FindInText(editor.store().TextView(), from, pattern, match_case, whole_word);
  if (!r.hit()) return r;
  const int32_t line = editor.layout().LineOfPos(editor.store().PosAt(r.at));
  // Scrolling comes before selecting, so that the EnsureCaretVisible call in SelectRange has the
  // last word on the view.
  editor.ScrollToLine(std::max(0, line - 3));
  editor.SelectRange(r.at, r.at + static_cast<TextOffset>(pattern.size()));
  return r;
}

std::string CutContextBefore(std::string_view before, std::string_view word, int32_t* char_index) {
  size_t cut = std::string_view::npos;
  for (size_t i = 0; i < before.size();) {
    const size_t len = CharLen(before, i);
    if (IsSentencePunct(CodeAt(before, i, len))) cut = i + len;
    i += len;
  }
  if (cut == std::string_view::npos) {
    // The window covers the word too: 500 bytes before a 10-byte word give a cut at 78, which
    // keeps 422 bytes, or 421 when 78 falls inside a pair.
    const size_t keep_from = before.size() + word.size() > kContextBeforeWindow
                                 ? before.size() + word.size() - kContextBeforeWindow
                                 : 0;
    // The first character boundary at or behind the cut.
    cut = 0;
    while (cut < keep_from && cut < before.size()) cut += CharLen(before, cut);
    cut = std::min(cut, before.size());
  }
  const std::string_view kept = before.substr(cut);
  *char_index = CountChars(kept);
  return std::string(kept);
}

std::string CutContextAfter(std::string_view from_hit, std::string_view word, int32_t char_index) {
  // Starts behind the word, so punctuation within the word itself does not end the sentence.
  for (size_t i = std::min(word.size(), from_hit.size()); i < from_hit.size();) {
    const size_t len = CharLen(from_hit, i);
    if (IsSentencePunct(CodeAt(from_hit, i, len))) return std::string(from_hit.substr(0, i + len));
    i += len;
  }
  // Each kept character is charged as two bytes, the most it can take: 100 characters leave 312
  // bytes. From 256 characters on nothing is left, not even for the word. Signed arithmetic lets
  // the room go negative.
  const long long room = static_cast<long long>(kContextAfterWindow) - 2LL * char_index;
  if (from_hit.size() > static_cast<size_t>(std::max(0LL, room))) {
    if (room <= 0) return {};
    return std::string(HeadOnBoundary(from_hit, static_cast<size_t>(room)));
  }
  return std::string(from_hit);
}

}  // namespace quorvex
