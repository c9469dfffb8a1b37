// A small lexicon for tests: listed wrong and suspect words found wherever they occur on a
// character boundary, a fixed punctuation set with a list of forbidden pairs, a word list for
// splitting, and a user lexicon file whose words are never findings (re-read at every check,
// as the real library notices a changed user lexicon).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "proof/check_lexicon.h"

namespace quorvex::testing {

class FakeLexicon : public CheckLexicon {
 public:
  // GBK punctuation of the A1 and A3 rows and ASCII punctuation; the pairs "，。" "，，" "。，"
  // "、，" "；。" "：，" "？，" are forbidden.
  FakeLexicon();

  // Every occurrence of `word` (GBK) becomes a finding of `cls` with these suggestions.
  void AddWord(const std::string& word, int cls, std::vector<std::string> suggestions = {});
  // The findings for exactly this text, instead of the word list (hostile findings).
  void Script(const std::string& text, std::vector<lexicon::Finding> findings);
  // Words the splitter knows (longest match first); any other character is a word of its own.
  void AddSplitWord(const std::string& word);
  void ForbidPair(const std::string& pair) { forbidden_.insert(pair); }
  // A user lexicon file (GBK, one word per line, CR LF or LF): its words are never findings.
  void SetUserLexicon(const std::string& path) { user_lib_ = path; }

  std::vector<lexicon::Finding> CheckText(const std::string& text, const LexiconCheckOptions& options) override;
  std::vector<std::string> SplitWords(const std::string& text) override;
  bool IsPunct(std::string_view character) override;
  bool PunctPairAllowed(std::string_view pair) override;

  int check_calls() const { return check_calls_; }
  const std::vector<std::string>& checked_texts() const { return checked_; }
  const LexiconCheckOptions& last_options() const { return last_options_; }

 private:
  struct Entry {
    int cls;
    std::vector<std::string> sugg;  // at most 5
  };
  std::map<std::string, Entry> words_;
  std::map<std::string, std::vector<lexicon::Finding>> scripted_;
  std::set<std::string> split_words_;
  std::set<std::string> punct_;
  std::set<std::string> forbidden_;
  std::string user_lib_;
  int check_calls_ = 0;
  std::vector<std::string> checked_;
  LexiconCheckOptions last_options_;
};

}  // namespace quorvex::testing
