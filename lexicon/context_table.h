// The words found next to the characters that writers put for one another (的/地/得, 在/再 ...)
// where those characters were used rightly: sections `CTXT` and `WTAG` of cz\words.lex.
// The check weighs with it whether a character's neighbours suit it or another one better.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex::lexicon {

class ContextTable {
 public:
  // Neighbour kinds: the word before or after the character, by its trie key id or by its
  // part of speech.
  enum Side : uint32_t { kBefore = 0, kAfter = 1u << 31 };
  static constexpr uint32_t kTagBit = 1u << 30;
  static constexpr uint32_t kValueMask = kTagBit - 1;
  // Part of speech of the edge of a run (no word before or after) and of an untagged word.
  static constexpr uint8_t kEdgeTag = 255;
  static constexpr uint8_t kNoTag = 0;

  // Both sections may be empty (a lexicon without them): the table then knows nothing.
  Status Attach(std::string_view contexts, std::string_view tags, size_t key_count, const std::string& name);
  bool empty() const { return chars_ == 0; }

  // Index of a counted character, or -1.
  int CharIndex(uint16_t code) const;
  // Uses of the counted character in the text counted.
  uint32_t Total(int ch) const;
  // Uses of the counted character with this neighbour.
  uint32_t Count(uint32_t key, int ch) const;
  uint8_t TagOf(uint32_t key_id) const {
    return key_id < tags_.size() ? static_cast<uint8_t>(tags_[key_id]) : kNoTag;
  }

 private:
  uint32_t RecordKey(size_t i) const;
  struct Entry {
    uint32_t key = 0;
    uint16_t ch = 0;
    uint16_t count = 0;  // 0: empty slot
  };
  static size_t Slot(uint32_t key, uint16_t ch, size_t slots);
  std::vector<Entry> hashed_;
  std::string_view totals_, records_, tags_;
  size_t chars_ = 0, records_count_ = 0;
  // Index of each counted character by its value less 0x8000; -1 for the others.
  std::vector<int16_t> index_of_;
};

}  // namespace quorvex::lexicon
