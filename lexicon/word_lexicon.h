// The loaded main lexicon (cz\words.lex): a read-only view over the file's sections.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/char_trie.h"
#include "lexicon/context_table.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/lexicon_sections.h"
#include "platform/status.h"

namespace quorvex::lexicon {

// A character map section: for a two-byte character value, a short list of u16 values.
class CharMap {
 public:
  // Also notes which characters have values (4 KB, read before the index, which most
  // characters of most maps are not in).
  Status Attach(std::string_view section, const std::string& name);
  // Number of values of `code`; 0 for one-byte characters, unmapped ones and entries that
  // point past the values (a damaged file).
  size_t Count(uint16_t code) const {
    if (code < kCharMapBase || present_.empty()) return 0;
    const size_t i = code - kCharMapBase;
    if (!(present_[i / 64] >> (i % 64) & 1)) return 0;
    return DecodeU32(index_.data() + 4 * i) & 0xFF;
  }
  uint16_t At(uint16_t code, size_t k) const;

 private:
  std::string_view index_, values_;
  uint32_t value_count_ = 0;
  std::vector<uint64_t> present_;  // a bit per character value 0x8000..0xFFFF
};

// The plain words of two two-byte characters (section kTagWordPairs).
class WordPairs {
 public:
  Status Attach(std::string_view section, const std::string& name);
  bool empty() const { return starts_ == nullptr; }
  // Both codes of two-byte characters (0x8000 or more).
  bool Contains(uint16_t a, uint16_t b) const {
    const char* at = starts_ + 4 * static_cast<size_t>(a - kCharMapBase);
    uint32_t lo = DecodeU32(at), n = DecodeU32(at + 4) - lo;
    // The first second character not below b: halving without branches on the data.
    while (n > 1) {
      const uint32_t half = n / 2;
      if (DecodeU16(seconds_ + 2 * static_cast<size_t>(lo + half - 1)) < b) lo += half;
      n -= half;
    }
    return n == 1 && DecodeU16(seconds_ + 2 * static_cast<size_t>(lo)) == b;
  }

 private:
  const char* starts_ = nullptr;
  const char* seconds_ = nullptr;
};

struct ReadingEntry {
  std::string_view word;  // GBK, 4 to 8 bytes
  double cost;
};

class ReadingIndex {
 public:
  // Also builds a table of where each word length and first syllable begins among the
  // keys (a few thousand entries), so a lookup searches only those keys.
  Status Attach(std::string_view section, const std::string& name);
  // Calls f(entry) for every indexed word with this reading key.
  template <class F>
  void ForEach(uint64_t key, F&& f) const;
  size_t size() const { return count_; }

 private:
  uint64_t KeyAt(size_t i) const;
  // Bucket of a key: its length (0 to 7) and first syllable.
  static size_t BucketOf(uint64_t key) { return static_cast<size_t>(key >> 30) & (kBuckets - 1); }
  static constexpr size_t kBuckets = size_t{8} << kSyllableBits;
  std::string_view keys_, words_, costs_;
  size_t count_ = 0;
  // First key of each bucket and of the ones after it (kBuckets + 1 entries).
  std::vector<uint32_t> bucket_starts_;
};

struct FlagInfo {
  uint32_t kinds = 0;
  uint32_t subjects = 0;
  std::string_view suggestions;  // '|' between suggestions
  double cost = 0;
};

class WordLexicon {
 public:
  WordLexicon();
  ~WordLexicon();
  // Reads and checks the file; on failure the lexicon stays empty.
  Status Load(const std::string& path);
  // Takes an already read image (tests, fuzzing).
  Status LoadImage(std::string bytes, const std::string& name);
  bool loaded() const { return loaded_; }

  const CharTrie& trie() const { return trie_; }
  size_t size() const { return cost_count_; }
  uint16_t CostField(size_t key_id) const {
    return key_id < cost_count_ ? DecodeU16(costs_.data() + 2 * key_id) : kNotAWord;
  }
  // Cost of a plain word in nats; negative when the key is not a plain word.
  double PlainCost(size_t key_id) const;
  bool Flag(size_t key_id, FlagInfo* out) const;
  // Exact lookup; false when absent.
  bool Find(std::string_view word, size_t* key_id) const;
  // True when the two characters (codes of two-byte characters) make a plain word.
  bool IsPlainPair(uint16_t a, uint16_t b) const;

  const CharMap& readings() const { return readings_; }
  const CharMap& similar() const { return similar_; }
  const CharMap& traditional() const { return traditional_; }
  // Per written character: intended character, price (1/100 log10), pairs of values.
  const CharMap& confusions() const { return confusions_; }
  const ReadingIndex& reading_index() const { return reading_index_; }
  // Neighbours of the characters written for one another, and the words' parts of speech.
  const ContextTable& contexts() const { return contexts_; }

 private:
  bool loaded_ = false;
  std::unique_ptr<LexiconFile> file_;
  CharTrie trie_;
  std::string_view costs_, flags_, suggestions_;
  size_t cost_count_ = 0, flag_count_ = 0;
  CharMap readings_, similar_, traditional_, confusions_;
  ReadingIndex reading_index_;
  WordPairs pairs_;
  ContextTable contexts_;
};

template <class F>
void ReadingIndex::ForEach(uint64_t key, F&& f) const {
  if (count_ == 0 || (key >> 30) >= kBuckets) return;
  const size_t b = BucketOf(key);
  size_t lo = bucket_starts_[b], hi = bucket_starts_[b + 1];
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (KeyAt(mid) < key) lo = mid + 1; else hi = mid;
  }
  for (size_t i = lo; i < count_ && KeyAt(i) == key; ++i) {
    std::string_view w = words_.substr(8 * i, 8);
    size_t n = w.find('\0');
    if (n != std::string_view::npos) w = w.substr(0, n);
    uint16_t c = static_cast<uint16_t>(static_cast<unsigned char>(costs_[2 * i]) |
                                       static_cast<unsigned char>(costs_[2 * i + 1]) << 8);
    f(ReadingEntry{w, c / 100.0});
  }
}

}  // namespace quorvex::lexicon
