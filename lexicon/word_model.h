// The word language model of the check (cz\zh_CN.lm: the trigram word model of Debian's
// libime-data-language-model, read through libime). Scores are log10 probabilities of a word
// after the words before it. Words are GBK; the model's words are UTF-8, converted here
// character by character through a table filled as characters are met.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/huge_pages.h"
#include "platform/status.h"

namespace quorvex::lexicon {

class WordModel {
 public:
  // The model's context after some words; opaque, copied by value.
  struct State {
    alignas(8) std::array<char, 32> bytes{};
  };

  WordModel();
  ~WordModel();
  // Loads the model file; on failure the model stays unloaded (every score is 0).
  Status Load(const std::string& path);
  // Reads the model `loaded` holds (and its filter), with memories of its own: models that
  // share one loaded model may be used side by side on different threads, each by one.
  void Share(const WordModel& loaded);
  void Clear();
  bool loaded() const { return impl_ != nullptr; }

  // The model's index of a GBK word (its unknown index when the model lacks it).
  uint32_t Index(std::string_view gbk_word) const;
  // The model's own lookup, without the memory and the filter of Index (for tests).
  uint32_t IndexAsLooked(std::string_view gbk_word) const { return impl_ ? Lookup(gbk_word) : 0; }
  // Index through a memory kept per lexicon key id (`key_count` ids).
  uint32_t IndexOfKey(uint32_t key_id, std::string_view gbk_word);
  void ResetKeys(size_t key_count);
  bool IsUnknown(uint32_t index) const { return impl_ == nullptr || index == unknown_; }
  // Index of one two-byte character, remembered per code.
  uint32_t CharIndex(uint16_t code);

  const State& Begin() const;
  // The state of no context (the model's null state).
  const State& Null() const;
  // log10 P(word) without context.
  float Unigram(uint32_t index) const;
  // log10 P(word | state); *out is the state after the word. States handed out are
  // canonical (bytes the model leaves unused are zero), so equal contexts have equal bytes.
  float Score(const State& state, uint32_t index, State* out) const;
  // Score of a GBK word of index `index`; a word the model lacks is scored as the longest
  // pieces it knows, else characters, one after another (the model's words are cut
  // differently from the lexicon's: 今天天气 is 今天 天气 there).
  float ScoreWord(const State& state, uint32_t index, std::string_view gbk_word, State* out);

 private:
  struct Impl;
  struct Node;
  std::shared_ptr<Impl> impl_;
  std::unique_ptr<Node> node_;
  void StartMemories();
  uint32_t unknown_ = 0;
  std::vector<uint32_t, HugePageAllocator<uint32_t>> key_index_;
  std::vector<uint32_t> char_index_;
  mutable std::vector<std::array<char, 4>> utf8_;  // per GBK code: length byte, then bytes
  // A direct-mapped memory of the indexes of words of up to 8 bytes, keyed by their bytes
  // (zero padded; 0 = empty slot): the model's own lookup is slow.
  struct Remembered {
    uint64_t key = 0;
    uint32_t index = 0;
  };
  mutable std::vector<Remembered, HugePageAllocator<Remembered>> remembered_;
  // A small memory in front of the filter and of remembered_, for the pieces that come again
  // and again (it stays in the core's own cache).
  mutable std::vector<Remembered> recent_;
  uint32_t Lookup(std::string_view gbk_word) const;
  // The model's spelling (UTF-8) of a GBK word, into buf: its length, SIZE_MAX when it does
  // not fit. Characters are converted one by one and remembered (utf8_).
  size_t Spell(std::string_view gbk_word, char* buf, size_t cap) const;
  // A filter of the spellings of the model's words of up to 12 bytes (two bits per word),
  // read from the word list at the end of the model file: most pieces of a run the lexicon
  // lacks are no word of the model either, and the filter tells them without a lookup.
  std::shared_ptr<const std::vector<uint64_t>> vocabulary_;
  void BuildVocabularyFilter(const std::string& path);
  bool SurelyUnknown(std::string_view gbk_word) const;
  // A small direct-mapped memory of scores, keyed by the state's bytes and the word's index:
  // the changes weighed at one place read the same words after the same state again (the
  // quick look at a character, then its weighing). One entry is one cache line.
  static constexpr size_t kStateBytes = 28;
  struct alignas(64) ScoreSlot {
    char state[kStateBytes];
    uint32_t index;
    char out[kStateBytes];
    float score;
  };
  mutable std::vector<ScoreSlot> scores_;
};

}  // namespace quorvex::lexicon
