#include "lexicon/char_trie.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvex::lexicon {
namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kRootEntries = 65536;
constexpr size_t kNodesAt = kHeaderBytes + 4 * kRootEntries;

// Size of a node with `edges` edges, in 4-byte units.
size_t NodeWords(size_t edges) { return 2 + (edges + 1) / 2 + edges; }

}  // namespace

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

Status CharTrie::Attach(std::string_view s, const std::string& name) {
  *this = CharTrie();
  auto bad = [&](const char* what) { return Status::Error("lexicon file " + name + ": " + what); };
  if (s.size() < kNodesAt) return bad("word trie cut");
  const uint64_t nodes = DecodeU32(s.data()), edges = DecodeU32(s.data() + 4), keys = DecodeU32(s.data() + 8);
  if (DecodeU32(s.data() + 12) != kLayoutVersion)
    return bad("word trie of another layout than this program reads (build the lexicon files again with lexbuild)");
  if (nodes == 0) return bad("word trie has no root");
  if ((s.size() - kNodesAt) % 4 != 0) return bad("word trie size does not match its counts");
  const char* root = s.data() + kHeaderBytes;
  const char* area = s.data() + kNodesAt;
  const size_t words = (s.size() - kNodesAt) / 4;
  // Node starts, and the places that edges and the root table name: every named place must
  // be a node start.
  std::vector<uint64_t> starts((words + 63) / 64), named((words + 63) / 64);
  auto mark = [](std::vector<uint64_t>& bits, size_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); };
  uint64_t seen_nodes = 0, seen_edges = 0;
  for (size_t at = 0; at < words;) {
    if (words - at < 2) return bad("word trie damaged (node cut)");
    const char* rec = area + 4 * at;
    const uint32_t key = DecodeU32(rec);
    const size_t count = DecodeU16(rec + 6);
    if (key != kNoKey && key >= keys) return bad("word trie damaged (key id out of range)");
    if (at == 0 && count != 0) return bad("word trie damaged (root with edges)");
    const size_t size = NodeWords(count);
    if (size > words - at) return bad("word trie damaged (edges outside the table)");
    const char* codes = rec + 8;
    const char* targets = codes + 4 * ((count + 1) / 2);
    for (size_t e = 0; e < count; ++e) {
      const uint32_t t = DecodeU32(targets + 4 * e);
      if (t <= at || t >= words) return bad("word trie damaged (edge target out of order)");
      if (e > 0 && DecodeU16(codes + 2 * e) <= DecodeU16(codes + 2 * (e - 1)))
        return bad("word trie damaged (edge codes out of order)");
      mark(named, t);
    }
    mark(starts, at);
    ++seen_nodes;
    seen_edges += count;
    at += size;
  }
  if (seen_nodes != nodes || seen_edges != edges) return bad("word trie size does not match its counts");
  for (size_t c = 0; c < kRootEntries; ++c) {
    const uint32_t t = DecodeU32(root + 4 * c);
    if (t >= words) return bad("word trie damaged (root entry outside the nodes)");
    if (t != 0) mark(named, t);
  }
  for (size_t i = 0; i < starts.size(); ++i)
    if (named[i] & ~starts[i]) return bad("word trie damaged (edge into the middle of a node)");
  root_ = root;
  nodes_ = area;
  key_count_ = static_cast<uint32_t>(keys);
  return Status::Ok();
}

bool CharTrie::Find(std::string_view text, uint32_t* key_id, uint16_t* value) const {
  if (empty() || text.empty()) return false;
  uint32_t node = 0;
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
    node = Child(node, code);
    if (node == 0) return false;
  }
  uint32_t key = KeyOf(node);
  if (key == kNoKey) return false;
  *key_id = key;
  if (value) *value = ValueOf(node);
  return true;
}

bool CharTrie::FindPair(uint16_t a, uint16_t b, uint32_t* key_id, uint16_t* value) const {
  if (empty()) return false;
  uint32_t node = Child(0, a);
  if (node == 0 || (node = Child(node, b)) == 0) return false;
  uint32_t key = KeyOf(node);
  if (key == kNoKey) return false;
  *key_id = key;
  *value = ValueOf(node);
  return true;
}

std::string BuildCharTrie(const std::vector<std::string>& keys, std::vector<uint32_t>* ids) {
  std::vector<std::vector<uint16_t>> codes(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) CharCodes(keys[i], &codes[i]);
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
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
    if (index != 0) nodes[p.parent].edges.emplace_back(p.code, index);
    size_t lo = p.lo;
    // The key that ends here sorts first in the range.
    if (lo < p.hi && codes[uniq[lo]].size() == p.depth) {
      nodes[index].key = static_cast<uint32_t>(lo);
      ++lo;
    }
    kids.clear();
    while (lo < p.hi) {
      const uint16_t c = codes[uniq[lo]][p.depth];
      size_t hi = lo;
      while (hi < p.hi && codes[uniq[hi]][p.depth] == c) ++hi;
      kids.push_back({lo, hi, p.depth + 1, index, c});
      lo = hi;
    }
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  // Offsets in 4-byte units; the root has no edges of its own (the root table holds them).
  std::vector<uint32_t> offset(nodes.size());
  size_t at = 0, edge_count = 0;
  for (size_t n = 0; n < nodes.size(); ++n) {
    offset[n] = static_cast<uint32_t>(at);
    const size_t edges = n == 0 ? 0 : nodes[n].edges.size();
    at += NodeWords(edges);
    edge_count += edges;
  }
  std::string out;
  out.reserve(kNodesAt + 4 * at);
  PutU32(&out, static_cast<uint32_t>(nodes.size()));
  PutU32(&out, static_cast<uint32_t>(edge_count));
  PutU32(&out, static_cast<uint32_t>(uniq.size()));
  PutU32(&out, CharTrie::kLayoutVersion);
  std::vector<uint32_t> root(kRootEntries, 0);
  for (const auto& [c, child] : nodes[0].edges) root[c] = offset[child];
  for (uint32_t r : root) PutU32(&out, r);
  for (size_t n = 0; n < nodes.size(); ++n) {
    const auto& edges = n == 0 ? std::vector<std::pair<uint16_t, uint32_t>>() : nodes[n].edges;
    PutU32(&out, nodes[n].key);
    PutU16(&out, 0);
    PutU16(&out, static_cast<uint16_t>(edges.size()));
    for (const auto& e : edges) PutU16(&out, e.first);
    if (edges.size() % 2) PutU16(&out, 0);
    for (const auto& e : edges) PutU32(&out, offset[e.second]);
  }
  return out;
}

void SetCharTrieValues(std::string* section, const std::vector<uint16_t>& values) {
  if (section->size() < kNodesAt) return;
  char* area = section->data() + kNodesAt;
  const size_t words = (section->size() - kNodesAt) / 4;
  for (size_t at = 0; at + 2 <= words;) {
    char* rec = area + 4 * at;
    const uint32_t key = DecodeU32(rec);
    if (key != CharTrie::kNoKey && key < values.size()) EncodeU16(rec + 4, values[key]);
    at += NodeWords(DecodeU16(rec + 6));
  }
}

}  // namespace quorvex::lexicon
