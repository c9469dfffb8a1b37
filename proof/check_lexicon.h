// What the checks ask of the lexicon library: judging a segment text, splitting it into
// words, and the punctuation tests. KorvCheckLexicon (korv_check_lexicon.h) answers through
// the library's Korv* operations; tests use a small fake.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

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
};

// One finding: the library's answer for one word of a text.
struct LexiconFinding {
  int charPos = 0;          // characters before the word (a byte of 0x80 or more starts two)
  int markClass = 0;        // 1 error, 2 suspect
  std::string word;         // the word as the library saw it (its length is what counts)
  std::array<std::string, 5> sugg;
};

class CheckLexicon {
 public:
  virtual ~CheckLexicon() = default;
  // Findings of one segment text (zero-terminated GBK, more than 2 bytes).
  virtual std::vector<LexiconFinding> CheckText(const std::string& text, const LexiconCheckOptions& options) = 0;
  // The words of a text.
  virtual std::vector<std::string> SplitWords(const std::string& text) = 0;
  // Whether the character (one or two bytes) is punctuation.
  virtual bool IsPunct(std::string_view character) = 0;
  // Whether the two characters (the previous punctuation mark followed by the current one)
  // may stand together.
  virtual bool PunctPairAllowed(std::string_view pair) = 0;
};

}  // namespace quorvex
