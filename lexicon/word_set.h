// A small set of words kept in memory (the user's lexicons), with a quick test of the first
// character so that word splitting asks it only where one of its words can start.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvex::lexicon {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

class WordSet {
 public:
  WordSet();
  // Adds a GBK word of Chinese characters, blanks and all (its bytes as given).
  void Add(std::string_view word);
  bool Contains(std::string_view word) const { return words_.find(word) != words_.end(); }
  // True when some word starts with the two-byte character `code`.
  bool MayStartWith(uint16_t code) const { return first_->test(code); }
  size_t max_bytes() const { return max_bytes_; }
  size_t size() const { return words_.size(); }
  bool empty() const { return words_.empty(); }
  const std::unordered_set<std::string, StringHash, std::equal_to<>>& words() const { return words_; }

 private:
  std::unordered_set<std::string, StringHash, std::equal_to<>> words_;
  std::unique_ptr<std::bitset<65536>> first_;
  size_t max_bytes_ = 0;
};

}  // namespace quorvex::lexicon
