// Locating a page mark in the source text. The page text and the source text differ in line
// breaks, spaces, full-width forms, symbol codes and bracketed notes, so both are normalised
// (NormaliseSource, NormaliseSentence), the normalised source is cut into phrases (CutPhrase),
// each phrase is scored against the mark's sentence (ScorePhrase), and the 20 best places are
// kept, best first (CLocateCandidates). SourceLocator ties these to an editor: it selects the
// best place and steps through the others.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/source_find.h"
#include "editor/source_locate_index.h"
#include "editor/text_store.h"
#include "proof/mark_record.h"

namespace quorvex {

class SourceEditor;

// A character code as the tables below read it: a pair as first byte × 256 + second byte,
// a single byte as its value.
bool IsSentencePunct(uint32_t code);
// Folds a full-width code to one byte: 0xA1A1 to a space, 0xAAB1 to ".", 0xA3xx to xx - 0x80
// except the quotation mark, the brackets and the comma. False (code unchanged) otherwise.
bool FoldFullWidthCode(uint16_t& code);

// Normalised bytes and, for each, the absolute text offset it came from. `map` has one more
// entry than `bytes`: the offset behind the last kept byte (0 when nothing was kept).
struct NormalisedText {
  std::string bytes;
  std::vector<TextOffset> map;
  bool paragraph_too_long = false;  // a paragraph over kMaxTextRange bytes was left out
};

// The source text, paragraph by paragraph (a CR, a CR LF or a LF ends one), with the keep
// switch of "【" "】" carried across paragraphs. Paragraphs longer than kMaxTextRange bytes
// contribute nothing and set paragraph_too_long. A NUL ends the text.
NormalisedText NormaliseSource(std::string_view text);
// A sentence normalised the same way (its own keep switch), without the map.
std::string NormaliseSentence(std::string_view sentence);
// The word with CR, LF and spaces dropped.
std::string NormaliseWord(std::string_view word);

inline constexpr size_t kPhraseBytes = 1020;
// Copies the phrase that starts at `start` into `phrase` and returns the index behind it.
// A phrase ends once more than 5 bytes are copied and a character of the sentence-punctuation
// table has followed, before the first character that is neither in the table nor punctuation;
// or at 1020 bytes, or at the end of the text.
size_t CutPhrase(std::string* phrase, std::string_view text, size_t start);

// Score of a phrase against a sentence (Part of locating): 1,000,000,000 when the phrase holds
// the whole sentence, else 100,000 per 6-byte window and 100 per 4-byte window of the sentence
// found in the phrase; -1 for an empty sentence, 0 for no candidate. [*word_start, *word_end)
// is the word's place in the phrase.
int32_t ScorePhrase(std::string_view sentence, std::string_view phrase, std::string_view word,
                    int32_t* word_start, int32_t* word_end);

// The word's place in a phrase for ScorePhrase: its first occurrence; when it does not occur,
// from the smallest start to the largest end of its 2-byte windows that occur, or (for a phrase
// that holds the whole sentence) from 0 on, the word's length long. False when nothing of the
// word occurs in a phrase that does not hold the whole sentence.
bool WordRangeInPhrase(std::string_view phrase, std::string_view word, bool whole_sentence, int32_t* word_start,
                       int32_t* word_end);

struct CLocateCandidate {
  int32_t m_nScore = 0;
  TextOffset m_start = -1;
  TextOffset m_end = -1;
  bool operator==(const CLocateCandidate&) const = default;
};

inline constexpr int kLocateCandidates = 20;

// The 20 best places, best first; among equal scores the earlier stays first.
class CLocateCandidates {
 public:
  void Clear() { slots_.fill({}); }
  void InsertLocateCandidate(int32_t score, TextOffset start, TextOffset end);
  const CLocateCandidate& operator[](int i) const { return slots_[i]; }
  const std::array<CLocateCandidate, kLocateCandidates>& all() const { return slots_; }

 private:
  std::array<CLocateCandidate, kLocateCandidates> slots_{};
};

// Scores every phrase of `text` against the mark and fills `out` (cleared first), one phrase
// after the other (SourceLocator scores through its LocateIndex, with the same result).
void ScoreMarkInText(const NormalisedText& text, const MarkRecord& mark, CLocateCandidates* out);

// The candidates of the last locate in one editor and the cursor that walks them. The
// normalised text is kept until the store's text changes.
class SourceLocator {
 public:
  struct Result {
    bool selected = false;            // the best place was selected
    bool paragraph_too_long = false;  // the text had a paragraph over kMaxTextRange bytes
  };
  // Normalises (or reuses) the text, scores, keeps the best 20 and selects the best: its line
  // 3 lines below the top, the caret at its end. Nothing changes on the screen without one.
  // A source-side mark (find-all's) is selected at its own positions.
  Result LocateMarkInSource(SourceEditor& editor, const MarkRecord& mark);
  // Nothing before the first locate. Otherwise the next candidate (back to the first after the
  // 20th or at an empty one) is selected; true when one was.
  bool OnNextLocation(SourceEditor& editor);

  const CLocateCandidates& candidates() const { return m_locate; }
  int cursor() const { return m_nLocateCursor; }
  // Forgets the kept normalised text.
  void Invalidate() { cached_store_ = nullptr; }

 private:
  const NormalisedText& Normalised(const TextStore& store);
  bool Show(SourceEditor& editor, const CLocateCandidate& c);

  CLocateCandidates m_locate;
  int m_nLocateCursor = -1;
  NormalisedText cache_;
  LocateIndex index_;
  const TextStore* cached_store_ = nullptr;
  uint64_t cached_change_ = 0;
};

}  // namespace quorvex
