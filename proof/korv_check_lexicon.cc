#include "proof/korv_check_lexicon.h"

#include "lexicon/korv_api.h"
#include "platform/coding.h"

namespace quorvex {

std::vector<LexiconFinding> KorvCheckLexicon::CheckText(const std::string& text, const LexiconCheckOptions& o) {
  std::vector<LexiconFinding> out;
  const int n = KorvCheckText(text.c_str(), o.chkEng, o.userErr, o.checkSpeed, o.rname, o.rdm, o.leader, o.profType,
                              o.userLib.c_str(), 1);
  for (int i = 1; i <= n; ++i) {
    KorvFinding f{};
    if (!KorvGetFinding(i, &f)) continue;
    LexiconFinding lf;
    lf.charPos = f.charPos;
    lf.markClass = f.markClass;
    lf.word = GetFixedString(f.word, sizeof f.word);
    for (size_t k = 0; k < lf.sugg.size(); ++k) lf.sugg[k] = GetFixedString(f.sugg[k], sizeof f.sugg[k]);
    out.push_back(std::move(lf));
  }
  return out;
}

std::vector<std::string> KorvCheckLexicon::SplitWords(const std::string& text) {
  std::vector<std::string> words;
  const int n = KorvWordCount(text.c_str());
  for (int i = 1; i <= n; ++i) {
    char word[32] = {};
    if (KorvGetWord(i, word)) words.push_back(GetFixedString(word, sizeof word));
  }
  return words;
}

bool KorvCheckLexicon::IsPunct(std::string_view character) {
  char buf[3] = {};
  for (size_t i = 0; i < character.size() && i < 2; ++i) buf[i] = character[i];
  return KorvIsPunct(buf) != 0;
}

bool KorvCheckLexicon::PunctPairAllowed(std::string_view pair) {
  std::string z(pair);
  return KorvPunctPairAllowed(z.c_str()) != 0;
}

}  // namespace quorvex
