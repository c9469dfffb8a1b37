// A trie over characters, read in place from a lexicon file section. A character is taken by
// the loose rule (a byte of 0x80 or more starts a two-byte character); its code is lead * 256
// + trail, or the byte itself. Key ids run from 0 in the order of the keys' codes.
//
// Section layout (little-endian):
//   u32 node count N (at least 1), u32 edge count E, u32 key count K, u32 zero;
//   root table: 65536 u32, the node reached from the root by that code, 0 for none;
//   nodes: N records of 12 bytes: u32 first edge, u32 edge count, u32 key id (kNoKey: none);
//   edge codes: E u16, rising within a node, then zero padding to a multiple of 4 bytes;
//   edge targets: E u32.
// Node 0 is the root; its edges are the root table. Attach checks every node and edge once
// (edges inside E, codes rising, every target lies after its node and inside N, key ids below
// K), so that a damaged section is refused at load and every later walk reads only places
// that were checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/coding.h"
#include "platform/status.h"

namespace quorvex::lexicon {

class CharTrie {
 public:
  static constexpr uint32_t kNoKey = 0xFFFFFFFFu;

  // Checks the section and reads it in place; on failure the trie stays empty.
  Status Attach(std::string_view section, const std::string& name);
  bool empty() const { return nodes_ == nullptr; }
  size_t key_count() const { return key_count_; }

  // Key id of the exact text; false when it is no key (or the text ends inside a character).
  bool Find(std::string_view text, uint32_t* key_id) const;

  // Calls f(length, key_id) for every key that is a prefix of codes[0..n), shortest first;
  // length counts codes.
  template <class F>
  void ForEachPrefix(const uint16_t* codes, size_t n, F&& f) const;

 private:
  uint32_t Child(uint32_t node, uint16_t code) const;
  uint32_t KeyOf(uint32_t node) const { return DecodeU32(nodes_ + 12 * static_cast<size_t>(node) + 8); }

  const char* root_ = nullptr;
  const char* nodes_ = nullptr;
  const char* codes_ = nullptr;
  const char* targets_ = nullptr;
  uint32_t node_count_ = 0, key_count_ = 0;
};

// The section for `keys` (any order; duplicates and empty keys allowed). ids[i] receives the
// key id of keys[i] (kNoKey for an empty key).
std::string BuildCharTrie(const std::vector<std::string>& keys, std::vector<uint32_t>* ids);

// Codes of the loose characters of a text; a lead byte at the very end stands alone.
void CharCodes(std::string_view text, std::vector<uint16_t>* out);

inline uint32_t CharTrie::Child(uint32_t node, uint16_t code) const {
  if (node == 0) return DecodeU32(root_ + 4 * static_cast<size_t>(code));
  const char* rec = nodes_ + 12 * static_cast<size_t>(node);
  uint32_t first = DecodeU32(rec), count = DecodeU32(rec + 4);
  // Children lists are short but for a few nodes: a binary search over the codes.
  uint32_t lo = first, hi = first + count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    uint16_t c = DecodeU16(codes_ + 2 * static_cast<size_t>(mid));
    if (c < code) lo = mid + 1;
    else if (c > code) hi = mid;
    else return DecodeU32(targets_ + 4 * static_cast<size_t>(mid));
  }
  return 0;
}

template <class F>
void CharTrie::ForEachPrefix(const uint16_t* codes, size_t n, F&& f) const {
  if (empty()) return;
  uint32_t node = 0;
  for (size_t i = 0; i < n; ++i) {
    node = Child(node, codes[i]);
    if (node == 0) return;
    uint32_t key = KeyOf(node);
    if (key != kNoKey) f(i + 1, key);
  }
}

}  // namespace quorvex::lexicon
