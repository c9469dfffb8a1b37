// Slips: pieces of a run that are no word but become a frequent word when one character is
// changed for one of the same reading or of a similar shape, and characters that stand
// alone though the lexicon knows them neither as a word nor by a reading.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/candidate.h"
#include "lexicon/huge_pages.h"
#include "lexicon/text_model.h"
#include "lexicon/word_lexicon.h"
#include "lexicon/word_splitter.h"

namespace quorvex::lexicon {

constexpr size_t kMaxWindowChars = 4;

class SlipFinder {
 public:
  struct Fix {
    char bytes[2 * kMaxWindowChars];  // the window with one character changed, a word of the lexicon
    uint8_t size;                     // bytes used
    uint8_t changed;                  // index of the changed character
    bool by_reading;                  // same reading (else similar shape)
    float cost;                       // the word's cost
    std::string_view word() const { return std::string_view(bytes, size); }
  };
  struct Fixes {
    const Fix* first = nullptr;
    const Fix* last = nullptr;
    const Fix* begin() const { return first; }
    const Fix* end() const { return last; }
    bool empty() const { return first == last; }
  };

  SlipFinder();

  // Proposals for the run whose best split is `split` (speed 1 normal, 2 strict).
  void Find(const WordLexicon& lex, const HanziRun& run, const RunSplit& split, int speed,
            std::vector<Candidate>* out);
  // Every one-character change of a window of 2 to 4 characters (GBK) that gives a word;
  // remembered per window. The range stays valid until the next call.
  Fixes FixesOf(const WordLexicon& lex, std::string_view window);
  // Forgets the remembered windows (the lexicon changed).
  void Reset();

 private:
  // A memory of windows: a bucket of four slots (one cache line) per hash of the window's
  // bytes, the newest first; their fixes in one shared pool that starts afresh when full (no
  // allocation per window).
  struct Slot {
    uint64_t key = 0;  // the window's bytes, zero padded; 0 = empty slot
    uint32_t first = 0;
    uint32_t count = 0;
  };
  struct alignas(64) Bucket {
    Slot ways[4];
  };
  static constexpr int kBucketBits = 16;  // 4 MB
  Bucket& BucketOf(uint64_t key) const {
    return buckets_[(key * 0x9E3779B97F4A7C15ULL) >> (64 - kBucketBits)];
  }
  // Windows are at most 8 bytes of characters that never hold a zero byte: the bytes
  // themselves, zero padded, are the key.
  static uint64_t KeyOf(std::string_view window) {
    uint64_t key = 0;
    std::memcpy(&key, window.data(), window.size() < 8 ? window.size() : 8);
    return key;
  }

  void MakeMemory();
  void Compute(const WordLexicon& lex, std::string_view window);
  mutable std::vector<Bucket, HugePageAllocator<Bucket>> buckets_;
  std::vector<Fix, HugePageAllocator<Fix>> pool_;
  std::vector<Fix> scratch_;
  // Per-run buffers of Find.
  std::vector<uint8_t> weak_, guarded_;
  std::vector<int32_t> word_end_;
  std::vector<std::pair<float, uint16_t>> ranked_;
};

}  // namespace quorvex::lexicon
