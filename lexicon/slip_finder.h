// Slips: pieces of a run that are no word but become a frequent word when one character is
// changed for one of the same reading or of a similar shape, and characters that stand
// alone though the lexicon knows them neither as a word nor by a reading.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lexicon/candidate.h"
#include "lexicon/text_model.h"
#include "lexicon/word_lexicon.h"
#include "lexicon/word_splitter.h"

namespace quorvex::lexicon {

constexpr size_t kMaxWindowChars = 4;

class SlipFinder {
 public:
  struct Fix {
    std::string word;  // the window with one character changed, a word of the lexicon
    uint8_t changed;   // index of the changed character
    bool by_reading;   // same reading (else similar shape)
    float cost;        // the word's cost
  };

  // Proposals for the run whose best split is `split` (speed 1 normal, 2 strict).
  void Find(const WordLexicon& lex, const HanziRun& run, const RunSplit& split, int speed,
            std::vector<Candidate>* out);
  // Every one-character change of a window of 2 to 4 characters (GBK) that gives a word;
  // remembered per window. The reference stays valid until the next call.
  const std::vector<Fix>& FixesOf(const WordLexicon& lex, std::string_view window);
  // Forgets the remembered windows (the lexicon changed).
  void Reset() { cache_.clear(); }

 private:
  std::unordered_map<uint64_t, std::vector<Fix>> cache_;
};

}  // namespace quorvex::lexicon
