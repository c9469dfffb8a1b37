// The checks' lexicon through the process-wide lexicon library (lexicon/korv_api.h): its
// value calls KorvCheck, KorvCheckMany and KorvSplit, KorvIsPunct and KorvPunctPairAllowed. The library must
// have been loaded (KorvInit) for the text checks to find anything.
#pragma once

#include "proof/check_lexicon.h"

namespace quorvex {

class KorvCheckLexicon : public CheckLexicon {
 public:
  std::vector<lexicon::Finding> CheckText(const std::string& text, const LexiconCheckOptions& options) override;
  std::vector<std::vector<lexicon::Finding>> CheckTexts(const std::vector<std::string>& texts,
                                                        const LexiconCheckOptions& options) override;
  uint64_t UserFilesGeneration(const LexiconCheckOptions& options) override;
  std::vector<std::string> SplitWords(const std::string& text) override;
  bool IsPunct(std::string_view character) override;
  bool PunctPairAllowed(std::string_view pair) override;
};

}  // namespace quorvex
