// What the checks ask of the lexicon library: judging a segment text (its findings as the
// library's own values, lexicon::Finding), splitting it into words, and the punctuation tests.
// KorvCheckLexicon (korv_check_lexicon.h) answers through the library; tests use a small fake.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lexicon/lexicon_engine.h"

namespace quorvex {

// The lexicon options of a text check, as the settings give them.
struct LexiconCheckOptions {
  bool chkEng = false;      // OptionChkEng
  bool userErr = false;     // OptionUserErr
  int checkSpeed = 0;       // CheckSpeed
  bool rname = false;       // OptionRname
  bool rdm = false;         // OptionRdm
  bool leader = false;      // OptionLeader
  int profType = 0;         // ProfType
  std::string userLib;      // UserLib, as stored
  bool operator==(const LexiconCheckOptions&) const = default;
};

class CheckLexicon {
 public:
  virtual ~CheckLexicon() = default;
  // Findings of one segment text (GBK, more than 2 bytes; read up to a zero byte, as the
  // library reads it), in text order.
  virtual std::vector<lexicon::Finding> CheckText(const std::string& text, const LexiconCheckOptions& options) = 0;
  // The findings of many segment texts, each as CheckText finds them (the library checks
  // them side by side on the machine's cores); by default CheckText for each in turn.
  virtual std::vector<std::vector<lexicon::Finding>> CheckTexts(const std::vector<std::string>& texts,
                                                                const LexiconCheckOptions& options) {
    std::vector<std::vector<lexicon::Finding>> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) out.push_back(CheckText(t, options));
    return out;
  }
  // A number that changes whenever the user's lexicon files were read again since the last
  // call (findings made before may differ now); 0 for a lexicon without such files.
  virtual uint64_t UserFilesGeneration(const LexiconCheckOptions& options) {
    (void)options;
    return 0;
  }
  // The words of a text.
  virtual std::vector<std::string> SplitWords(const std::string& text) = 0;
  // Whether the character (one or two bytes) is punctuation.
  virtual bool IsPunct(std::string_view character) = 0;
  // Whether the two characters (the previous punctuation mark followed by the current one)
  // may stand together.
  virtual bool PunctPairAllowed(std::string_view pair) = 0;
};

}  // namespace quorvex
