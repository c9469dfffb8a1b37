// English words (cz\english.lex) and the judgement of misspelt English in a text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/candidate.h"
#include "lexicon/char_trie.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/text_model.h"
#include "lexicon/word_set.h"
#include "platform/status.h"

namespace quorvex::lexicon {

class EnglishWords {
 public:
  EnglishWords();
  ~EnglishWords();
  Status LoadImage(std::string bytes, const std::string& name);
  void Clear();
  bool loaded() const { return file_ != nullptr; }
  // True for a listed word (lower case); true for everything while no list is loaded.
  bool Contains(std::string_view lower) const;
  // Listed words one edit away, commonest slips first, at most 5.
  std::vector<std::string> Fixes(std::string_view lower) const;
  // Misspelt words of the text (speed 1 normal, 2 strict); words of `user` are never marked.
  void Judge(const std::vector<TextChar>& chars, int speed, const WordSet& user, std::vector<Candidate>* out) const;

 private:
  std::unique_ptr<LexiconFile> file_;
  CharTrie trie_;
};

}  // namespace quorvex::lexicon
