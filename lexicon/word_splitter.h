// Word splitting by maximum probability: every way to cut a run of Chinese characters into
// words of the lexicon (and of the user's lexicons) is weighed by the sum of its words'
// costs (-ln of their corpus share), and the cheapest way wins. The forward and backward
// best costs are kept, so the check can price a changed piece of the run without splitting
// it again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lexicon/word_lexicon.h"
#include "lexicon/word_set.h"

namespace quorvex::lexicon {

// Cost of a character the lexicon does not hold as a word of its own.
constexpr double kUnknownCharCost = 19.0;
// Cost of a word that only a user or subject lexicon holds (a fairly rare word).
constexpr double kUserWordCost = 12.0;
// Added to every character that stands as a word of its own. Word counts treat words as
// independent, which prices a row of single characters far too high: content characters
// rarely stand alone side by side. The penalty makes a split into longer words the likelier
// one, as it is in running text.
constexpr double kSingleCharPenalty = 2.0;

enum class EdgeSource : uint8_t {
  kPlain,      // a word of the main lexicon
  kFlagged,    // a flagged entry whose flag applies (wrong word, variant, wording, subject)
  kUser,       // a word of the user's lexicons
  kUserError,  // a wrong word of the user's
  kUnknown,    // one character the lexicon does not hold
};

struct Edge {
  uint16_t end;  // character index after the word
  EdgeSource source;
  float cost;
  uint32_t key_id;  // trie key id for kPlain and kFlagged
  uint32_t kinds;   // flag kinds that apply, for kFlagged
};

struct SplitOptions {
  bool variants = false;    // variant entries take part (and are reported)
  bool wording = false;     // wording entries take part
  uint32_t subjects = 0;    // subject areas in use (bit n = area n)
  const WordSet* user_words = nullptr;
  const WordSet* user_errors = nullptr;  // null when user errors are not checked
};

// Split of one run: the edges from every position, the best costs and the best path.
class RunSplit {
 public:
  // `bytes`: the run's GBK bytes, two per character.
  void Compute(const WordLexicon& lex, std::string_view bytes, const SplitOptions& options);

  size_t size() const { return n_; }
  // Edges starting at character i.
  const Edge* EdgesBegin(size_t i) const { return edges_.data() + first_[i]; }
  const Edge* EdgesEnd(size_t i) const { return edges_.data() + first_[i + 1]; }
  // Best cost of the characters [0, i) and of [i, n).
  double Forward(size_t i) const { return forward_[i]; }
  double Backward(size_t i) const { return backward_[i]; }
  double Best() const { return backward_[0]; }
  // The words of the best split, in order.
  const std::vector<Edge>& path() const { return path_; }
  // Start character of path()[k].
  const std::vector<uint16_t>& path_starts() const { return starts_; }
  // Key id of the lexicon key of `chars` (2 to kShortKeyChars) characters that starts at
  // character i (every key of the trie, words or not), CharTrie::kNoKey for none.
  static constexpr size_t kShortKeyChars = 4;
  uint32_t ShortKey(size_t i, size_t chars) const { return short_keys_[i * (kShortKeyChars - 1) + chars - 2]; }

 private:
  size_t n_ = 0;
  std::vector<Edge> edges_;
  std::vector<uint32_t> first_;
  std::vector<uint16_t> codes_;
  std::vector<double> forward_, backward_;
  std::vector<int32_t> choice_;
  std::vector<Edge> path_;
  std::vector<uint16_t> starts_;
  std::vector<uint32_t> short_keys_;
};

}  // namespace quorvex::lexicon
