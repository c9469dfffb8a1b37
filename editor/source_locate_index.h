// What locating keeps of one normalised source text so that a mark is scored against every
// phrase at once: its phrases (CutPhrase), each distinct phrase once with its one-byte
// characters folded to lower case, and the offsets of their characters sorted by their first
// eight bytes. Each window of a mark's sentence is then looked up rather than searched for in
// every phrase, only the distinct phrases that hold one are scored, and each phrase of the text
// takes its distinct phrase's score; the result is the phrase-by-phrase score's (tests compare
// the two).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct NormalisedText;
struct MarkRecord;
class CLocateCandidates;

struct LocateIndex {
  // The phrases of the text in order: where each starts in the normalised text and which of
  // the distinct phrases it is (equal phrases score alike, so each is scored once).
  std::vector<uint32_t> text_phrase_starts;
  std::vector<uint32_t> text_phrase_kind;
  // The phrases of the text that are distinct phrase i, in text order:
  // occurrences[occurrence_starts[i]] up to occurrences[occurrence_starts[i + 1]].
  std::vector<uint32_t> occurrence_starts;
  std::vector<uint32_t> occurrences;
  // The distinct phrases, one after the other, one-byte characters lower case; distinct phrase
  // i is [phrase_starts[i], phrase_starts[i + 1]) of `lowered`, and first stands at
  // first_in_text[i] of the normalised text.
  std::string lowered;
  std::vector<uint32_t> phrase_starts;
  std::vector<uint32_t> first_in_text;
  // Every character start of `lowered`: the (up to) 8 bytes from there to its phrase's end,
  // first byte highest and zeros behind the phrase, with the offset and the phrase; sorted by
  // bytes, then offset.
  struct Entry {
    uint64_t bytes;
    uint32_t at;
    uint32_t phrase;
  };
  std::vector<Entry> entries;
  uint32_t phrase_end(size_t i) const {
    return i + 1 < phrase_starts.size() ? phrase_starts[i + 1] : static_cast<uint32_t>(lowered.size());
  }
};

LocateIndex BuildLocateIndex(std::string_view normalised);

// ScoreMarkInText through the index: the same candidates in the same order.
void ScoreMarkWithIndex(const NormalisedText& text, const LocateIndex& index, const MarkRecord& mark,
                        CLocateCandidates* out);

}  // namespace quorvex
