// The checks' lexicon through the library's Korv* operations (lexicon/korv_api.h), as the
// checks have always called it: KorvCheckText then KorvGetFinding, KorvWordCount then
// KorvGetWord, KorvIsPunct and KorvPunctPairAllowed. The library must have been loaded
// (KorvInit) for the text checks to find anything.
#pragma once

#include "proof/check_lexicon.h"

namespace quorvex {

class KorvCheckLexicon : public CheckLexicon {
 public:
  std::vector<LexiconFinding> CheckText(const std::string& text, const LexiconCheckOptions& options) override;
  std::vector<std::string> SplitWords(const std::string& text) override;
  bool IsPunct(std::string_view character) override;
  bool PunctPairAllowed(std::string_view pair) override;
};

}  // namespace quorvex
