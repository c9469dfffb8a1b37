#include "lexicon/char_trie.h"

#include <algorithm>
#include <numeric>

namespace quorvex::lexicon {
namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kRootEntries = 65536;
constexpr size_t kNodeBytes = 12;

size_t PaddedCodeBytes(size_t edges) { return (2 * edges + 3) & ~static_cast<size_t>(3); }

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
  if (s.size() < kHeaderBytes + 4 * kRootEntries) return bad("word trie cut");
  const uint64_t nodes = DecodeU32(s.data()), edges = DecodeU32(s.data() + 4), keys = DecodeU32(s.data() + 8);
  if (nodes == 0) return bad("word trie has no root");
  const uint64_t need = kHeaderBytes + 4 * kRootEntries + kNodeBytes * nodes + PaddedCodeBytes(edges) + 4 * edges;
  if (need != s.size()) return bad("word trie size does not match its counts");
  const char* root = s.data() + kHeaderBytes;
  const char* node_recs = root + 4 * kRootEntries;
  const char* codes = node_recs + kNodeBytes * nodes;
  const char* targets = codes + PaddedCodeBytes(edges);
  for (size_t c = 0; c < kRootEntries; ++c)
    if (DecodeU32(root + 4 * c) >= nodes) return bad("word trie damaged (root entry outside the nodes)");
  // Edge lists follow one another in node order, so the check reads every edge once.
  uint64_t next_edge = 0;
  for (uint64_t n = 0; n < nodes; ++n) {
    const char* rec = node_recs + kNodeBytes * n;
    uint64_t first = DecodeU32(rec), count = DecodeU32(rec + 4);
    uint32_t key = DecodeU32(rec + 8);
    if (key != kNoKey && key >= keys) return bad("word trie damaged (key id out of range)");
    if (n == 0 && count != 0) return bad("word trie damaged (root with edges)");
    if (first != next_edge || count > edges - first) return bad("word trie damaged (edges outside the table)");
    next_edge += count;
    for (uint64_t e = first; e < first + count; ++e) {
      uint32_t t = DecodeU32(targets + 4 * e);
      if (t <= n || t >= nodes) return bad("word trie damaged (edge target out of order)");
      if (e > first && DecodeU16(codes + 2 * e) <= DecodeU16(codes + 2 * (e - 1)))
        return bad("word trie damaged (edge codes out of order)");
    }
  }
  if (next_edge != edges) return bad("word trie damaged (edges left over)");
  root_ = root;
  nodes_ = node_recs;
  codes_ = codes;
  targets_ = targets;
  node_count_ = static_cast<uint32_t>(nodes);
  key_count_ = static_cast<uint32_t>(keys);
  return Status::Ok();
}

bool CharTrie::Find(std::string_view text, uint32_t* key_id) const {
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
  // Nodes in breadth-first order: a node stands for the range of unique keys sharing its
  // first `depth` codes.
  struct Pending {
    size_t lo, hi, depth;
  };
  std::vector<Pending> queue{{0, uniq.size(), 0}};
  std::vector<uint32_t> root(kRootEntries, 0), node_first{0}, node_count{0}, node_key{CharTrie::kNoKey};
  std::vector<uint16_t> edge_codes;
  std::vector<uint32_t> edge_targets;
  for (size_t q = 0; q < queue.size(); ++q) {
    Pending p = queue[q];
    size_t lo = p.lo;
    // The key that ends here sorts first in the range.
    if (lo < p.hi && codes[uniq[lo]].size() == p.depth) {
      node_key[q] = static_cast<uint32_t>(lo);
      ++lo;
    }
    node_first[q] = static_cast<uint32_t>(edge_codes.size());
    uint32_t count = 0;
    while (lo < p.hi) {
      uint16_t c = codes[uniq[lo]][p.depth];
      size_t hi = lo;
      while (hi < p.hi && codes[uniq[hi]][p.depth] == c) ++hi;
      uint32_t child = static_cast<uint32_t>(queue.size());
      queue.push_back({lo, hi, p.depth + 1});
      node_first.push_back(0);
      node_count.push_back(0);
      node_key.push_back(CharTrie::kNoKey);
      if (q == 0) {
        root[c] = child;
      } else {
        edge_codes.push_back(c);
        edge_targets.push_back(child);
        ++count;
      }
      lo = hi;
    }
    node_count[q] = count;
  }
  std::string out;
  PutU32(&out, static_cast<uint32_t>(queue.size()));
  PutU32(&out, static_cast<uint32_t>(edge_codes.size()));
  PutU32(&out, static_cast<uint32_t>(uniq.size()));
  PutU32(&out, 0);
  for (uint32_t r : root) PutU32(&out, r);
  for (size_t n = 0; n < queue.size(); ++n) {
    PutU32(&out, node_first[n]);
    PutU32(&out, node_count[n]);
    PutU32(&out, node_key[n]);
  }
  for (uint16_t c : edge_codes) PutU16(&out, c);
  out.append(PaddedCodeBytes(edge_codes.size()) - 2 * edge_codes.size(), '\0');
  for (uint32_t t : edge_targets) PutU32(&out, t);
  return out;
}

}  // namespace quorvex::lexicon
