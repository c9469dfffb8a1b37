/*
 * Treats one run of GBK characters as a graph: positions are nodes, candidate words are edges, and
 * the split is the cheapest path. Compute gathers the edges of each position from the lexicon trie
 * and then from the user's sets. A backward pass gives the cheapest cost to the end and the edge
 * that reaches it, and a forward pass the cheapest cost from the start. The path is then read off
 * the chosen edges.
 */
#include "lexicon/word_splitter.h"

#include <algorithm>
#include <limits>

#include "lexicon/punctuation.h"

namespace quorvex::lexicon {
namespace {

// Longest word looked for, in characters.
constexpr size_t kMaxWordChars = 32;

}  // namespace

// Positions are kept in 16 bits, so a run must stay below 65536 characters; an odd last byte is
// dropped by the halving. An empty run gives a best cost of 0 and an empty path.
void RunSplit::Compute(const WordLexicon& lex, std::string_view bytes, const SplitOptions& opt) {
  n_ = bytes.size() / 2;
  edges_.clear();
  first_.assign(n_ + 1, 0);
  codes_.resize(n_);
  short_keys_.assign(n_ * (kShortKeyChars - 1), CharTrie::kNoKey);
  for (size_t i = 0; i < n_; ++i)
    codes_[i] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * i]) << 8 |
                                      static_cast<unsigned char>(bytes[2 * i + 1]));
  for (size_t i = 0; i < n_; ++i) {
    first_[i] = static_cast<uint32_t>(edges_.size());
    size_t begin = edges_.size();
    bool single = false;
    if (lex.loaded()) {
      // The walks from the next characters are started early in the memory: the root
      // entry four characters on, the first node two on.
      if (i + 4 < n_) lex.trie().PrefetchRoot(codes_[i + 4]);
      if (i + 2 < n_) lex.trie().PrefetchFirst(codes_[i + 2]);
      lex.trie().ForEachPrefix(codes_.data() + i, std::min(n_ - i, kMaxWordChars), [&](size_t chars, uint32_t id, uint16_t field) {
        // Stored before any return below, so a key that is no word is kept too: 3 characters from
        // i = 5 go to slot 5 * 3 + 3 - 2 = 16.
        if (chars >= 2 && chars <= kShortKeyChars) short_keys_[i * (kShortKeyChars - 1) + chars - 2] = id;
        // Costs are held in hundredths, so 850 means 8.5; -1 marks a key with no plain cost.
        double plain = (field & kCostMask) == kNotAWord ? -1.0 : (field & kCostMask) / 100.0;
        Edge e{static_cast<uint16_t>(i + chars), EdgeSource::kPlain, 0.0f, id, 0};
        if (field & kFlaggedBit) {
          FlagInfo info;
          if (lex.Flag(id, &info)) {
            uint32_t kinds = info.kinds & (kFlagWrong | (opt.variants ? kFlagVariant : 0u) |
                                           (opt.wording ? kFlagRname : 0u) |
                                           ((info.subjects & opt.subjects) ? kFlagSubject : 0u));
            // A wrong or wording entry takes the flag's cost even when the plain cost is lower.
            // The other kinds keep the cheaper one: plain 9 against flag 11 gives 9.
            if (kinds & (kFlagWrong | kFlagRname)) {
              e.source = EdgeSource::kFlagged;
              e.cost = static_cast<float>(info.cost);
              e.kinds = kinds;
            } else if (kinds) {
              e.source = EdgeSource::kFlagged;
              e.cost = static_cast<float>(plain >= 0 ? std::min(plain, info.cost) : info.cost);
              e.kinds = kinds;
            } else if (plain >= 0) {
              e.cost = static_cast<float>(plain);
            } else {
              // With neither an applying flag nor a plain cost, this key gets no edge.
              return;
            }
          } else if (plain >= 0) {
            e.cost = static_cast<float>(plain);
          } else {
            return;
          }
        } else if (plain >= 0) {
          e.cost = static_cast<float>(plain);
        } else {
          return;
        }
        if (chars == 1) {
          single = true;
          e.cost += static_cast<float>(kSingleCharPenalty);
        }
        edges_.push_back(e);
      });
    }
    if (!single)
      edges_.push_back({static_cast<uint16_t>(i + 1), EdgeSource::kUnknown,
                        static_cast<float>(kUnknownCharCost + kSingleCharPenalty), 0, 0});
    uint16_t code = codes_[i];
    auto add_set = [&](const WordSet* set, EdgeSource source, float cost) {
      if (!set || set->empty() || !set->MayStartWith(code)) return;
      size_t max_chars = std::min(n_ - i, set->max_bytes() / 2);
      for (size_t l = 1; l <= max_chars; ++l)
        if (set->Contains(bytes.substr(2 * i, 2 * l))) {
          // Only edges from `begin` on may be erased, since first_ already points at the earlier
          // ones. A word in both user sets keeps both edges, and the error's cost of 0 beats 12.
          uint16_t end = static_cast<uint16_t>(i + l);
          // The user's own words win over every other reading of the same characters.
          edges_.erase(std::remove_if(edges_.begin() + static_cast<long>(begin), edges_.end(),
                                      [&](const Edge& x) { return x.end == end && x.source != EdgeSource::kUser && x.source != EdgeSource::kUserError; }),
                       edges_.end());
          edges_.push_back({end, source, cost, 0, 0});
        }
    };
    add_set(opt.user_words, EdgeSource::kUser, static_cast<float>(kUserWordCost));
    add_set(opt.user_errors, EdgeSource::kUserError, 0.0f);
    // A single character always has an edge, so every run can be split.
    bool has_one = false;
    for (size_t k = begin; k < edges_.size(); ++k) has_one |= edges_[k].end == i + 1;
    if (!has_one)
      edges_.push_back({static_cast<uint16_t>(i + 1), EdgeSource::kUnknown,
                        static_cast<float>(kUnknownCharCost + kSingleCharPenalty), 0, 0});
  }
  // The extra entry closes the last position's range, so first_[i + 1] can be read for it too.
  first_[n_] = static_cast<uint32_t>(edges_.size());

  const double inf = std::numeric_limits<double>::infinity();
  backward_.assign(n_ + 1, inf);
  choice_.assign(n_ + 1, -1);
  backward_[n_] = 0;
  // Each edge ends after its start, so going from right to left finds backward_ at the edge's end
  // already final.
  for (size_t i = n_; i-- > 0;) {
    for (uint32_t k = first_[i]; k < first_[i + 1]; ++k) {
      double c = edges_[k].cost + backward_[edges_[k].end];
      // Ties go to the longer word.
      if (c < backward_[i] || (c == backward_[i] && choice_[i] >= 0 && edges_[k].end > edges_[choice_[i]].end)) {
        backward_[i] = c;
        choice_[i] = static_cast<int32_t>(k);
      }
    }
  }
  forward_.assign(n_ + 1, inf);
  forward_[0] = 0;
  // The forward pass needs the opposite order: all edges into i start earlier and have been
  // weighed by now.
  for (size_t i = 0; i < n_; ++i)
    for (uint32_t k = first_[i]; k < first_[i + 1]; ++k)
      forward_[edges_[k].end] = std::min(forward_[edges_[k].end], forward_[i] + edges_[k].cost);
  path_.clear();
  starts_.clear();
  // Each position has a one-character edge, so choice_ is set wherever the path lands.
  for (size_t i = 0; i < n_;) {
    const Edge& e = edges_[choice_[i]];
    path_.push_back(e);
    starts_.push_back(static_cast<uint16_t>(i));
    i = e.end;
  }
}

}  // namespace quorvex::lexicon
