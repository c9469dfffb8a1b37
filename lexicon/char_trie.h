// A trie over characters, read in place from a lexicon file section. A character is taken by
// the loose rule (a byte of 0x80 or more starts a two-byte character); its code is lead * 256
// + trail, or the byte itself. Key ids run from 0 in the order of the keys' codes; every key
// carries a u16 value (the word lexicon keeps its cost field there, so a walk reads a word's
// cost where it reads the step to it).
//
// Section layout (little-endian):
//   u32 node count N (at least 1), u32 edge count E, u32 key count K, u32 layout version (3);
//   root table: 65536 edge records, the step from the root by that code;
//   nodes, each starting on a 4-byte boundary and named by its offset in 4-byte units from
//   the first one, which is the root's place (a single zero word: its edges are the root
//   table):
//     u32 edge count C (at least 1), C u16 edge codes (rising), zero padded to a multiple of
//     4 bytes, C edge records.
// An edge record, 12 bytes: u32 key id of the text up to here (kNoKey: none), u32 node of
// the longer texts (0: none), u16 value of the key, u16 zero. A record with neither key nor
// node is no edge (unused root entries). Keys that no longer key continues have no node of
// their own, so a step reads the records of one node, and only texts that go on lead to
// another. The builder writes the nodes depth first, children in code order. Attach checks
// every node and edge once (the nodes fill the section exactly, codes rising, every target
// after its node and the start of a node, key ids below K, no edge leading nowhere), so that
// a damaged section is refused at load and every later walk reads only places that were
// checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/coding.h"
#include "platform/status.h"

namespace quorvex::lexicon {

class CharTrie {
 public:
  static constexpr uint32_t kNoKey = 0xFFFFFFFFu;
  static constexpr uint32_t kLayoutVersion = 3;

  // Checks the section and reads it in place; on failure the trie stays empty.
  Status Attach(std::string_view section, const std::string& name);
  bool empty() const { return nodes_ == nullptr; }
  size_t key_count() const { return key_count_; }

  // Key id (and value) of the exact text; false when it is no key (or the text ends inside a
  // character).
  bool Find(std::string_view text, uint32_t* key_id, uint16_t* value = nullptr) const;
  // The same for the two-character text of two codes of two-byte characters (0x8000 or more).
  bool FindPair(uint16_t a, uint16_t b, uint32_t* key_id, uint16_t* value) const;

  // Calls f(length, key_id) or f(length, key_id, value) for every key that is a prefix of
  // codes[0..n), shortest first; length counts codes.
  template <class F>
  void ForEachPrefix(const uint16_t* codes, size_t n, F&& f) const;
  // Ask the memory early for the first step of a walk from `code`: its root entry, and the
  // node it names (the entry read; best after the entry was asked for a little before).
  void PrefetchRoot(uint16_t code) const {
    if (!empty()) Prefetch(RootEdge(code));
  }
  void PrefetchFirst(uint16_t code) const {
    if (!empty()) Prefetch(Node(TargetOf(RootEdge(code))));
  }

 private:
  // A prefetch the compiler keeps (it drops some of those of __builtin_prefetch).
  static void Prefetch(const char* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p);
#endif
  }
  static constexpr size_t kEdgeBytes = 12;
  const char* RootEdge(uint16_t code) const { return root_ + kEdgeBytes * code; }
  const char* Node(uint32_t node) const { return nodes_ + 4 * static_cast<size_t>(node); }
  // The edge record of `code` from the node, null for none.
  const char* EdgeOf(uint32_t node, uint16_t code) const;
  static uint32_t KeyOf(const char* edge) { return DecodeU32(edge); }
  static uint32_t TargetOf(const char* edge) { return DecodeU32(edge + 4); }
  static uint16_t ValueOf(const char* edge) { return DecodeU16(edge + 8); }

  const char* root_ = nullptr;
  const char* nodes_ = nullptr;
  uint32_t key_count_ = 0;
};

// The section for `keys` (any order; duplicates and empty keys allowed). ids[i] receives the
// key id of keys[i] (kNoKey for an empty key). Every key's value is 0 until set.
std::string BuildCharTrie(const std::vector<std::string>& keys, std::vector<uint32_t>* ids);
// Writes values[id] into the edge record of every key id below values.size() of a section
// made by BuildCharTrie.
void SetCharTrieValues(std::string* section, const std::vector<uint16_t>& values);

// Codes of the loose characters of a text; a lead byte at the very end stands alone.
void CharCodes(std::string_view text, std::vector<uint16_t>* out);

inline const char* CharTrie::EdgeOf(uint32_t node, uint16_t code) const {
  const char* rec = Node(node);
  const uint32_t count = DecodeU32(rec);
  const char* codes = rec + 4;
  const char* edges = codes + 4 * ((static_cast<size_t>(count) + 1) / 2);
  // Most nodes have a few edges, read in a row; the nodes of first characters have hundreds.
  uint32_t lo = 0, hi = count;
  while (hi - lo > 8) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (DecodeU16(codes + 2 * static_cast<size_t>(mid)) < code) lo = mid + 1; else hi = mid;
  }
  // The first code not below `code` lies in [lo, hi].
  for (; lo < count; ++lo) {
    uint16_t c = DecodeU16(codes + 2 * static_cast<size_t>(lo));
    if (c == code) return edges + kEdgeBytes * lo;
    if (c > code) break;
  }
  return nullptr;
}

template <class F>
void CharTrie::ForEachPrefix(const uint16_t* codes, size_t n, F&& f) const {
  if (empty() || n == 0) return;
  const char* edge = RootEdge(codes[0]);
  for (size_t i = 0;;) {
    const uint32_t key = KeyOf(edge), target = TargetOf(edge);
    if (key != kNoKey) {
      if constexpr (std::is_invocable_v<F&, size_t, uint32_t, uint16_t>)
        f(i + 1, key, ValueOf(edge));
      else
        f(i + 1, key);
    }
    if (target == 0 || ++i == n) return;
    edge = EdgeOf(target, codes[i]);
    if (!edge) return;
  }
}

}  // namespace quorvex::lexicon
