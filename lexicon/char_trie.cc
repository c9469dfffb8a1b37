/*
 * Packs a set of keys into one flat byte section, checks such a section and looks texts up in it
 * without unpacking. BuildCharTrie sorts the keys and writes the section with zero values;
 * SetCharTrieValues then patches values in place, indexed by the key ids the builder handed out.
 * Attach checks the section and keeps bare pointers into it, so those bytes must outlive the trie
 * and stay where they are. Find and FindPair do no bounds checks on the section and rely on Attach
 * having accepted it.
 */
#include "lexicon/char_trie.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvex::lexicon {
namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kRootEntries = 65536;
constexpr size_t kEdgeRecordBytes = 12;
// 16 + 12 * 65536 = 786448, the byte offset of node place 0.
constexpr size_t kNodesAt = kHeaderBytes + kEdgeRecordBytes * kRootEntries;

// Size of a node with `edges` edges, in 4-byte units.
size_t NodeWords(size_t edges) { return 1 + (edges + 1) / 2 + 3 * edges; }

}  // namespace

// Bytes 41 B0 A1 give the codes 0x41 and 0xB0A1. The second byte of a pair is taken whatever its
// value. Find splits text the same way but rejects a lead byte at the very end, which here becomes
// a code of its own.
void CharCodes(std::string_view text, std::vector<uint16_t>* out) {
  out->clear();
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80 && i + 1 < text.size()) {
      out->push_back(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1])));
      i += 2;
    } else {
      out->push_back(b);
      ++i;
    }
  }
}

// The trie is reset first and its members are set only after the last check, so each error return
// leaves it empty.
Status CharTrie::Attach(std::string_view s, const std::string& name) {
  *this = CharTrie();
  auto bad = [&](const char* what) { return Status::Error("lexicon file " + name + ": " + what); };
  if (s.size() < 16) return bad("word trie cut");
  // Tested before the full size, so that a shorter section of another layout gets the message
  // about rebuilding rather than the one about being cut.
  if (DecodeU32(s.data() + 12) != kLayoutVersion)
    return bad("word trie of another layout than this program reads (build the lexicon files again with lexbuild)");
  if (s.size() < kNodesAt + 4) return bad("word trie cut");
  const uint64_t nodes = DecodeU32(s.data()), edges = DecodeU32(s.data() + 4), keys = DecodeU32(s.data() + 8);
  if (nodes == 0) return bad("word trie has no root");
  if ((s.size() - kNodesAt) % 4 != 0) return bad("word trie size does not match its counts");
  const char* root = s.data() + kHeaderBytes;
  const char* area = s.data() + kNodesAt;
  const size_t words = (s.size() - kNodesAt) / 4;
  if (DecodeU32(area) != 0) return bad("word trie damaged (root with edges)");
  // Node starts, and the places that edges name: every named place must be a node start.
  std::vector<uint64_t> starts((words + 63) / 64), named((words + 63) / 64);
  // One bit per 4-byte unit of the node area.
  auto mark = [](std::vector<uint64_t>& bits, size_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); };
  // An edge's key and node; `after` is the node it leaves from (0 for the root).
  auto check_edge = [&](const char* e, size_t after, bool may_be_none) -> const char* {
    const uint32_t key = KeyOf(e), target = TargetOf(e);
    if (key != kNoKey && key >= keys) return "word trie damaged (key id out of range)";
    if (target == 0) return key == kNoKey && !may_be_none ? "word trie damaged (edge leading nowhere)" : nullptr;
    // Targets must lie strictly ahead of the node they leave, so a walk cannot loop.
    if (target <= after || target >= words) return "word trie damaged (edge target out of order)";
    mark(named, target);
    return nullptr;
  };
  // The root counts as a node, but its table entries are left out of the edge count, as in the
  // builder.
  uint64_t seen_nodes = 1, seen_edges = 0;
  for (size_t at = 1; at < words;) {
    const char* rec = area + 4 * at;
    const size_t count = DecodeU32(rec);
    if (count == 0) return bad("word trie damaged (node without edges)");
    // The cap on count comes first, so that NodeWords cannot overflow even a 32-bit size_t; `words
    // - at` cannot wrap because at < words.
    if (count > kRootEntries || NodeWords(count) > words - at) return bad("word trie damaged (edges outside the table)");
    const char* codes = rec + 4;
    const char* recs = codes + 4 * ((count + 1) / 2);
    for (size_t e = 0; e < count; ++e) {
      // Strictly rising codes are what the binary search in EdgeOf depends on; equal codes are
      // refused too.
      if (e > 0 && DecodeU16(codes + 2 * e) <= DecodeU16(codes + 2 * (e - 1)))
        return bad("word trie damaged (edge codes out of order)");
      if (const char* what = check_edge(recs + kEdgeRecordBytes * e, at, false)) return bad(what);
    }
    mark(starts, at);
    ++seen_nodes;
    seen_edges += count;
    at += NodeWords(count);
  }
  if (seen_nodes != nodes || seen_edges != edges) return bad("word trie size does not match its counts");
  for (size_t c = 0; c < kRootEntries; ++c)
    if (const char* what = check_edge(root + kEdgeRecordBytes * c, 0, true)) return bad(what);
  // Edges point forward to nodes not yet visited, so this test has to wait until all starts are
  // known. It compares 64 places at a time: a bit named but not started is an error.
  for (size_t i = 0; i < starts.size(); ++i)
    if (named[i] & ~starts[i]) return bad("word trie damaged (edge into the middle of a node)");
  root_ = root;
  nodes_ = area;
  key_count_ = static_cast<uint32_t>(keys);
  return Status::Ok();
}

// An edge holds both the key ending there and the node for longer texts, so the last character
// needs no further node. On false the outputs are left untouched.
bool CharTrie::Find(std::string_view text, uint32_t* key_id, uint16_t* value) const {
  if (empty() || text.empty()) return false;
  const char* edge = nullptr;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    uint16_t code = b;
    if (b >= 0x80) {
      if (i + 1 >= text.size()) return false;
      code = static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else {
      ++i;
    }
    // A null edge marks the first character, which indexes the root table directly instead of
    // being searched for.
    if (!edge) {
      edge = RootEdge(code);
    } else {
      const uint32_t target = TargetOf(edge);
      if (target == 0 || !(edge = EdgeOf(target, code))) return false;
    }
  }
  const uint32_t key = KeyOf(edge);
  // The text is only the beginning of longer keys.
  if (key == kNoKey) return false;
  *key_id = key;
  if (value) *value = ValueOf(edge);
  return true;
}

// Unlike in Find, `value` must not be null.
bool CharTrie::FindPair(uint16_t a, uint16_t b, uint32_t* key_id, uint16_t* value) const {
  if (empty()) return false;
  const uint32_t target = TargetOf(RootEdge(a));
  const char* edge = target == 0 ? nullptr : EdgeOf(target, b);
  if (!edge || KeyOf(edge) == kNoKey) return false;
  *key_id = KeyOf(edge);
  *value = ValueOf(edge);
  return true;
}

// Keys "b", "a", "b" get the ids 1, 0, 1: duplicates share one id.
std::string BuildCharTrie(const std::vector<std::string>& keys, std::vector<uint32_t>* ids) {
  std::vector<std::vector<uint16_t>> codes(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) CharCodes(keys[i], &codes[i]);
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  // Comparing code vectors puts a key right before the longer keys that begin with it, and equal
  // keys side by side, which the steps below need.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return codes[a] < codes[b]; });
  // Unique keys in code order; their rank is the key id.
  std::vector<size_t> uniq;
  ids->assign(keys.size(), CharTrie::kNoKey);
  for (size_t i : order) {
    if (codes[i].empty()) continue;
    if (uniq.empty() || codes[uniq.back()] != codes[i]) uniq.push_back(i);
    (*ids)[i] = static_cast<uint32_t>(uniq.size() - 1);
  }
  // Nodes depth first, children in code order: a node stands for the range of unique keys
  // sharing its first `depth` codes, and its children's ranges follow it in turn.
  struct Node {
    uint32_t key = CharTrie::kNoKey;
    std::vector<std::pair<uint16_t, uint32_t>> edges;  // code, node index
  };
  std::vector<Node> nodes;
  // A range [lo, hi) of unique keys still to become a node under `parent`, reached by `code`.
  struct Pending {
    size_t lo, hi, depth;
    uint32_t parent;
    uint16_t code;
  };
  // An explicit stack; children are pushed in reverse code order so they come out in order.
  std::vector<Pending> stack{{0, uniq.size(), 0, 0, 0}};
  std::vector<Pending> kids;
  while (!stack.empty()) {
    const Pending p = stack.back();
    stack.pop_back();
    const uint32_t index = static_cast<uint32_t>(nodes.size());
    nodes.emplace_back();
    // Nodes are reached by index, since emplace_back may move them all.
    if (index != 0) nodes[p.parent].edges.emplace_back(p.code, index);
    size_t lo = p.lo;
    // The key that ends here sorts first in the range.
    if (lo < p.hi && codes[uniq[lo]].size() == p.depth) {
      nodes[index].key = static_cast<uint32_t>(lo);
      ++lo;
    }
    kids.clear();
    while (lo < p.hi) {
      // The one key that could end at this depth was skipped above, so each remaining key has a
      // code here.
      const uint16_t c = codes[uniq[lo]][p.depth];
      size_t hi = lo;
      while (hi < p.hi && codes[uniq[hi]][p.depth] == c) ++hi;
      kids.push_back({lo, hi, p.depth + 1, index, c});
      lo = hi;
    }
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  // Offsets in 4-byte units of the nodes that have edges; the root's place is one zero word
  // (the root table holds its edges), and a node without edges is no node.
  std::vector<uint32_t> offset(nodes.size(), 0);
  // For keys "A", "AB", "B", only the "A" node has edges: it gets place 1 and takes 1 + 1 + 3 = 5
  // units, giving 2 nodes and 1 edge.
  size_t at = 1, node_count = 1, edge_count = 0;
  for (size_t n = 1; n < nodes.size(); ++n) {
    if (nodes[n].edges.empty()) continue;
    offset[n] = static_cast<uint32_t>(at);
    at += NodeWords(nodes[n].edges.size());
    ++node_count;
    edge_count += nodes[n].edges.size();
  }
  auto put_edge = [&](std::string* out, uint32_t child) {
    PutU32(out, nodes[child].key);
    PutU32(out, offset[child]);
    PutU16(out, 0);
    PutU16(out, 0);
  };
  std::string out;
  out.reserve(kNodesAt + 4 * at);
  PutU32(&out, static_cast<uint32_t>(node_count));
  PutU32(&out, static_cast<uint32_t>(edge_count));
  PutU32(&out, static_cast<uint32_t>(uniq.size()));
  PutU32(&out, CharTrie::kLayoutVersion);
  // Index 0 is the root, which is nobody's child, so 0 can stand for no edge.
  std::vector<uint32_t> root(kRootEntries, 0);
  for (const auto& [c, child] : nodes[0].edges) root[c] = child;
  for (uint32_t child : root) {
    if (child == 0) {
      // Key id 0 is a real key, so an unused entry needs kNoKey.
      PutU32(&out, CharTrie::kNoKey);
      PutU32(&out, 0);
      PutU32(&out, 0);
    } else {
      put_edge(&out, child);
    }
  }
  // This word pushes the first real node to place 1, leaving target 0 free to mean none.
  PutU32(&out, 0);
  for (size_t n = 1; n < nodes.size(); ++n) {
    const auto& edges = nodes[n].edges;
    if (edges.empty()) continue;
    PutU32(&out, static_cast<uint32_t>(edges.size()));
    for (const auto& e : edges) PutU16(&out, e.first);
    if (edges.size() % 2) PutU16(&out, 0);
    for (const auto& e : edges) put_edge(&out, e.second);
  }
  return out;
}

// Ids at or beyond values.size() keep their value. A section too short for the root table is left
// unchanged.
void SetCharTrieValues(std::string* section, const std::vector<uint16_t>& values) {
  if (section->size() < kNodesAt + 4) return;
  auto set = [&](char* edge) {
    const uint32_t key = DecodeU32(edge);
    if (key != CharTrie::kNoKey && key < values.size()) EncodeU16(edge + 8, values[key]);
  };
  char* root = section->data() + kHeaderBytes;
  for (size_t c = 0; c < kRootEntries; ++c) set(root + kEdgeRecordBytes * c);
  char* area = section->data() + kNodesAt;
  const size_t words = (section->size() - kNodesAt) / 4;
  for (size_t at = 1; at < words;) {
    char* rec = area + 4 * at;
    const size_t count = DecodeU32(rec);
    // Stops at a node that is empty or runs past the end; values already written stay.
    if (count == 0 || NodeWords(count) > words - at) return;
    char* recs = rec + 4 + 4 * ((count + 1) / 2);
    for (size_t e = 0; e < count; ++e) set(recs + kEdgeRecordBytes * e);
    at += NodeWords(count);
  }
}

}  // namespace quorvex::lexicon
