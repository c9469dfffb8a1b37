/*
 * Finds where a page mark's sentence and word stand in the source text and selects the place in
 * the editor. Text and sentence are first reduced to comparable bytes, with a map from each kept
 * byte back to its source offset; the bytes are cut into phrases, scored, and the best places
 * turned back into source offsets through the map. LocateMarkInSource fills the candidate list and
 * sets the cursor to 0, and OnNextLocation then steps through that list without scoring again. The
 * normalised text and its index are kept between calls and rebuilt together when the store or its
 * change count differs.
 */
#include "editor/source_locate.h"

#include <algorithm>

#include "editor/source_editor.h"
#include "editor/source_locate_index.h"
#include "lexicon/korv_api.h"

namespace quorvex {

namespace {

constexpr uint32_t kSentencePunct[] = {0x2C,   0x3A,   0x3B,   0x2E,   0x21,   0x3F,   0xA3AC,
                                       0xA3BA, 0xA3BB, 0xA1A3, 0xA3A1, 0xA3BF, 0xAAA4, 0xAAA5};

// The note brackets 【 and 】 as GBK codes them.
constexpr uint32_t kOpenNote = 0xA1BE;   // 【
constexpr uint32_t kCloseNote = 0xA1BF;  // 】

// High bytes would be negative where char is signed, which would break the 0x80 comparisons and
// the shift in CodeAt.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// Bytes of the character starting at `i` of `s`: 2 for a byte of 0x80 or more with a byte
// behind it, else 1.
inline size_t CharLen(std::string_view s, size_t i) { return (U(s[i]) >= 0x80 && i + 1 < s.size()) ? 2 : 1; }

inline uint32_t CodeAt(std::string_view s, size_t i, size_t len) {
  return len == 2 ? (U(s[i]) << 8 | U(s[i + 1])) : U(s[i]);
}


// Normalises `text` (one paragraph without its line end, or a sentence) onto `out`, each kept
// byte's offset (`base` + index) onto `map` when it is given. `keep` is the note switch.
void NormaliseRun(std::string_view text, TextOffset base, bool& keep, std::string* out,
                  std::vector<TextOffset>* map, TextOffset* behind) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = U(text[i]);
    if (b == 0) break;
    // A high byte at the end of the run or before a NUL counts as a single byte, so the NUL is
    // still seen by the next round and ends the run.
    const size_t len = (b >= 0x80 && i + 1 < text.size() && text[i + 1] != 0) ? 2 : 1;
    const uint32_t code = CodeAt(text, i, len);
    const size_t at = i;
    i += len;
    if (code == kOpenNote) {
      keep = false;
      continue;
    }
    // Only a closing bracket that ends an open note is dropped; a stray one is kept as text. Notes
    // do not nest: in 【a【b】c the first 】 switches keeping on again, so c is kept.
    if (code == kCloseNote && !keep) {
      keep = true;
      continue;
    }
    if (!keep) continue;
    // This tests the code before folding, so a one-byte space is dropped while 0xA1A1 goes on to
    // be folded into a kept space.
    if (code == 0xA1FE || code == 0xAAA4 || code == 0xAAA5 || code == '\r' || code == '\n' || code == ' ') continue;
    if (len == 2) {
      uint16_t folded = static_cast<uint16_t>(code);
      if (FoldFullWidthCode(folded)) {
        // A folded pair yields one byte and one map entry. The pair 0xA3C1 at offset 10 gives "A"
        // mapped to 10, and `behind` becomes 12, past both bytes.
        out->push_back(static_cast<char>(folded));
        if (map) map->push_back(base + static_cast<TextOffset>(at));
        if (behind) *behind = base + static_cast<TextOffset>(i);
        continue;
      }
    }
    out->append(text.substr(at, len));
    if (map) {
      for (size_t k = 0; k < len; ++k) map->push_back(base + static_cast<TextOffset>(at + k));
    }
    if (behind) *behind = base + static_cast<TextOffset>(i);
  }
}

// Consecutive windows of whole characters of at least `n` bytes (the last may be shorter).
std::vector<std::string_view> Windows(std::string_view s, size_t n) {
  std::vector<std::string_view> out;
  size_t start = 0, i = 0;
  while (i < s.size()) {
    i += CharLen(s, i);
    // Characters are never split, so a window can exceed `n`: with n = 4, a one-byte character and
    // two pairs give one window of 5 bytes.
    if (i - start >= n) {
      out.push_back(s.substr(start, i - start));
      start = i;
    }
  }
  if (start < s.size()) out.push_back(s.substr(start));
  return out;
}

}  // namespace

bool IsSentencePunct(uint32_t code) {
  return std::find(std::begin(kSentencePunct), std::end(kSentencePunct), code) != std::end(kSentencePunct);
}

bool FoldFullWidthCode(uint16_t& code) {
  if (code == 0xA1A1) {
    code = 0x20;
    return true;
  }
  if (code == 0xAAB1) {
    code = '.';
    return true;
  }
  if ((code >> 8) != 0xA3) return false;
  const unsigned low = code & 0xFF;
  // These codes stay pairs. The comma 0xA3AC is therefore still found in the sentence table under
  // its pair code.
  switch (low) {
    case 0xA2: case 0xA8: case 0xA9: case 0xAC: case 0xDB: case 0xDD: case 0xFB: case 0xFD:
      return false;
    default:
      break;
  }
  code = static_cast<uint16_t>((low - 0x80) & 0xFF);
  return true;
}

NormalisedText NormaliseSource(std::string_view text) {
  NormalisedText out;
  out.bytes.reserve(text.size());
  out.map.reserve(text.size() + 1);
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  bool keep = true;
  TextOffset behind = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    size_t next;
    if (end == std::string_view::npos) {
      end = next = text.size();
    } else {
      next = end + 1;
      if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    }
    // The length tested includes the line end. A skipped paragraph is not read at all, so note
    // brackets inside it leave `keep` as it was.
    if (next - start > static_cast<size_t>(kMaxTextRange)) {
      out.paragraph_too_long = true;
    } else {
      NormaliseRun(text.substr(start, end - start), static_cast<TextOffset>(start), keep, &out.bytes, &out.map,
                   &behind);
    }
    start = next;
  }
  // The extra entry lets a range that ends behind the last kept byte be mapped like any other.
  out.map.push_back(behind);
  return out;
}

std::string NormaliseSentence(std::string_view sentence) {
  std::string out;
  bool keep = true;
  NormaliseRun(sentence, 0, keep, &out, nullptr, nullptr);
  return out;
}

std::string NormaliseWord(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (c != '\r' && c != '\n' && c != ' ') out.push_back(c);
  }
  return out;
}

size_t CutPhrase(std::string* phrase, std::string_view text, size_t start) {
  phrase->clear();
  bool ending = false;
  size_t i = start;
  while (i < text.size()) {
    const size_t len = CharLen(text, i);
    // Testing before the copy keeps a pair from being split at the limit. The first character
    // always fits, so the result equals `start` only when no text is left.
    if (phrase->size() + len > kPhraseBytes) break;
    const uint32_t code = CodeAt(text, i, len);
    const bool table = IsSentencePunct(code);
    if (ending && !table) {
      char one[3] = {text[i], len == 2 ? text[i + 1] : '\0', '\0'};
      if (!KorvIsPunct(one)) break;
    }
    // The size is taken before this character is added. In "ab,cdefg.hi" the comma comes after 2
    // bytes and ends nothing, the full stop comes after 8, and the phrase is cut before "h".
    if (table && phrase->size() > 5) ending = true;
    phrase->append(text.substr(i, len));
    i += len;
  }
  return i;
}

bool WordRangeInPhrase(std::string_view phrase, std::string_view word, bool whole_sentence, int32_t* word_start,
                       int32_t* word_end) {
  constexpr size_t npos = std::string_view::npos;
  const int32_t wlen = static_cast<int32_t>(word.size());
  const size_t w = FindForward(phrase, word, 0, false);
  if (w != npos || whole_sentence) {
    *word_start = w == npos ? 0 : static_cast<int32_t>(w);
    *word_end = *word_start + wlen;
    return true;
  }
  // Each window counts at its first occurrence, in whatever order they stand. For the word "ABCD"
  // and the phrase "xxCDyAB", CD is at 2 and AB at 5, which gives the range 2 to 7.
  size_t lo = npos, hi = 0;
  for (std::string_view win : Windows(word, 2)) {
    const size_t at = FindForward(phrase, win, 0, false);
    if (at == npos) continue;
    lo = std::min(lo, at);
    hi = std::max(hi, at + win.size());
  }
  if (lo == npos) return false;
  *word_start = static_cast<int32_t>(lo);
  *word_end = static_cast<int32_t>(hi);
  return true;
}

int32_t ScorePhrase(std::string_view sentence, std::string_view phrase, std::string_view word,
                    int32_t* word_start, int32_t* word_end) {
  *word_start = *word_end = 0;
  if (sentence.empty()) return -1;
  constexpr size_t npos = std::string_view::npos;
  if (FindForward(phrase, sentence, 0, false) != npos) {
    WordRangeInPhrase(phrase, word, true, word_start, word_end);
    return 1000000000;
  }
  int32_t score = 0;
  // For a sentence of six pairs (12 bytes) and a phrase holding just its first four, one of two
  // 6-byte windows and two of three 4-byte windows are found: 100,200.
  for (std::string_view win : Windows(sentence, 6)) {
    if (FindForward(phrase, win, 0, false) != npos) score += 100000;
  }
  for (std::string_view win : Windows(sentence, 4)) {
    if (FindForward(phrase, win, 0, false) != npos) score += 100;
  }
  if (score == 0) return 0;
  if (!WordRangeInPhrase(phrase, word, false, word_start, word_end)) {
    *word_start = *word_end = 0;
    return 0;
  }
  return score;
}

void CLocateCandidates::InsertLocateCandidate(int32_t score, TextOffset start, TextOffset end) {
  const CLocateCandidate c{score, start, end};
  // A score equal to the last slot's passes here, but in a full list the loop below finds no slot
  // for it, so the earlier places stay.
  if (score < slots_[kLocateCandidates - 1].m_nScore) return;
  int at = -1;
  if (score > slots_[0].m_nScore) {
    at = 0;
  } else {
    for (int i = 1; i < kLocateCandidates; ++i) {
      const bool empty = slots_[i].m_nScore == 0 && slots_[i].m_start < 0;
      if (empty || (slots_[i - 1].m_nScore >= score && slots_[i].m_nScore < score)) {
        at = i;
        break;
      }
    }
  }
  if (at < 0) return;
  // Moving from the back keeps each slot from being overwritten before it is copied; the last one
  // falls out.
  for (int i = kLocateCandidates - 1; i > at; --i) slots_[i] = slots_[i - 1];
  slots_[at] = c;
}

void ScoreMarkInText(const NormalisedText& text, const MarkRecord& mark, CLocateCandidates* out) {
  out->Clear();
  const std::string word = NormaliseWord(mark.word);
  std::string sentence = NormaliseSentence(mark.sentence);
  // Only a mark without a sentence falls back to its word. A sentence that normalises to nothing
  // scores -1 everywhere and leaves no candidates.
  if (mark.sentence.empty()) sentence = word;
  const TextOffset wlen = static_cast<TextOffset>(word.size());
  std::string phrase;
  phrase.reserve(kPhraseBytes);
  size_t start = 0;
  while (start < text.bytes.size()) {
    const size_t next = CutPhrase(&phrase, text.bytes, start);
    int32_t ws = 0, we = 0;
    const int32_t score = ScorePhrase(sentence, phrase, word, &ws, &we);
    if (score > 0) {
      // The word's range can reach past the normalised bytes when it was only assumed to start at
      // 0, so both indices are held to the map's last entry.
      const size_t a = std::min(start + static_cast<size_t>(ws), text.map.size() - 1);
      const size_t b = std::min(start + static_cast<size_t>(we), text.map.size() - 1);
      const TextOffset s = text.map[a];
      TextOffset e = text.map[b];
      // The end is the offset of the next kept byte, which may lie behind dropped bytes. With a
      // 4-byte word at 10 and a CR LF behind it, `e` is 16 and is cut back to 14.
      if (e - s > wlen) e = s + wlen;
      out->InsertLocateCandidate(score, s, e);
    }
    if (next == start) break;
    start = next;
  }
}

const NormalisedText& SourceLocator::Normalised(const TextStore& store) {
  // The index holds offsets into the cached bytes, so both are replaced in the same step.
  if (cached_store_ != &store || cached_change_ != store.change_count()) {
    cache_ = NormaliseSource(store.TextView());
    index_ = BuildLocateIndex(cache_.bytes);
    cached_store_ = &store;
    cached_change_ = store.change_count();
  }
  return cache_;
}

bool SourceLocator::Show(SourceEditor& editor, const CLocateCandidate& c) {
  // Empty slots have score 0 and start -1 and are refused here. The length check matters when
  // stepping, since the text may have become shorter after the candidates were found.
  if (c.m_nScore <= 0 || c.m_start < 0 || c.m_end < 0) return false;
  const TextOffset length = editor.store().GetTextLength();
  if (c.m_start > length || c.m_end > length) return false;
  // The end cut to the word's length may fall inside a folded pair: the range takes it whole.
  TextOffset end = c.m_end;
  if (end > c.m_start && editor.SnapBack(end) != end) end = editor.SnapForward(end);
  const int32_t line = editor.layout().LineOfPos(editor.store().PosAt(c.m_start));
  editor.ScrollToLine(std::max(0, line - 3));
  editor.SelectRange(c.m_start, end);
  return true;
}

SourceLocator::Result SourceLocator::LocateMarkInSource(SourceEditor& editor, const MarkRecord& mark) {
  Result result;
  m_locate.Clear();
  m_nLocateCursor = 0;
  if (!editor.HasText()) return result;
  // A mark found in the source text knows its place.
  if (mark.sourceSide != 0 && !mark.word.empty()) {
    const TextOffset start = mark.pos[0];
    const TextOffset end = mark.pos[std::min(mark.word.size(), mark.pos.size()) - 1] + 1;
    // Positions that do not fit the present text are not used; the mark is then scored like one
    // from the page.
    if (start >= 0 && start < end && end <= editor.store().GetTextLength()) {
      m_locate.InsertLocateCandidate(1000000000, start, end);
      result.selected = Show(editor, m_locate[0]);
      return result;
    }
  }
  // This call must come before the scoring, because it also brings index_ up to date.
  const NormalisedText& text = Normalised(editor.store());
  result.paragraph_too_long = text.paragraph_too_long;
  ScoreMarkWithIndex(text, index_, mark, &m_locate);
  result.selected = Show(editor, m_locate[0]);
  return result;
}

bool SourceLocator::OnNextLocation(SourceEditor& editor) {
  if (m_nLocateCursor < 0) return false;
  ++m_nLocateCursor;
  // With a single candidate the cursor goes to 1, finds an empty slot and returns to 0, so the
  // same place is selected again.
  if (m_nLocateCursor >= kLocateCandidates || m_locate[m_nLocateCursor].m_nScore == 0) m_nLocateCursor = 0;
  return Show(editor, m_locate[m_nLocateCursor]);
}

}  // namespace quorvex
