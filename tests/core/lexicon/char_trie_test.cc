// The character trie read in place: every lookup (exact, pair, every prefix) agrees with a
// plain map of the keys, old layouts and damaged node areas are refused at attach, and the
// word lexicon's quick two-character test agrees with its trie.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lexicon/char_trie.h"
#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/lexicon_sections.h"
#include "lexicon/word_lexicon.h"
#include "platform/coding.h"
#include "platform/gbk.h"
#include "tests/support/small_lexicon.h"

namespace quorvex::lexicon {
namespace {

// Offsets in a section: the root table (12-byte edge records) and the first node.
constexpr size_t kRoot = 16;
constexpr size_t kNodes = kRoot + 12 * 65536;

std::string Text(const std::vector<uint16_t>& codes) {
  std::string s;
  for (uint16_t c : codes) {
    if (c >= 0x80) s += static_cast<char>(c >> 8);
    s += static_cast<char>(c & 0xFF);
  }
  return s;
}

TEST(LexiconCharTrie, EveryLookupAgreesWithAMapOfTheKeys) {
  // Keys over a few one-byte and two-byte characters, of 1 to 5 characters, with duplicates,
  // an empty key and one first character followed by 40 others (a long edge list).
  const uint16_t alphabet[] = {'a', 'b', 'z', 0x8140, 0xB0A1, 0xB0A2, 0xC4E3, 0xFEFE};
  std::vector<std::string> keys{"", "a"};
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < 600; ++i) {
    std::vector<uint16_t> k(1 + next() % 5);
    for (uint16_t& c : k) c = alphabet[next() % 8];
    keys.push_back(Text(k));
  }
  for (uint16_t c = 0xB0B0; c < 0xB0B0 + 40; ++c) keys.push_back(Text({0xC4E3, c}));
  keys.push_back(keys[5]);
  std::vector<uint32_t> ids;
  std::string section = BuildCharTrie(keys, &ids);
  // Reference: key text -> id by the rank of its codes.
  std::map<std::vector<uint16_t>, std::string> by_codes;
  for (const std::string& k : keys) {
    std::vector<uint16_t> c;
    CharCodes(k, &c);
    if (!c.empty()) by_codes[c] = k;
  }
  std::map<std::string, uint32_t> id_of;
  for (const auto& [c, k] : by_codes) id_of[k] = static_cast<uint32_t>(id_of.size());
  std::vector<uint16_t> values(id_of.size());
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint16_t>(i * 7919 % 65536);
  SetCharTrieValues(&section, values);
  CharTrie trie;
  ASSERT_TRUE(trie.Attach(section, "t.lex").ok());
  ASSERT_EQ(trie.key_count(), id_of.size());
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(ids[i], keys[i].empty() ? CharTrie::kNoKey : id_of.at(keys[i])) << i;

  // Every key, and texts around them: each prefix and each key with a character more.
  std::vector<std::string> probes;
  for (const auto& [k, id] : id_of) {
    probes.push_back(k);
    probes.push_back(k + "b");
    probes.push_back(k + "\xB0");  // ends inside a character
    for (size_t n = 1; n < k.size(); ++n) probes.push_back(k.substr(0, n));
  }
  for (const std::string& p : probes) {
    auto it = id_of.find(p);
    uint32_t id = 12345;
    uint16_t value = 0;
    ASSERT_EQ(trie.Find(p, &id, &value), it != id_of.end()) << p;
    if (it != id_of.end()) {
      EXPECT_EQ(id, it->second);
      EXPECT_EQ(value, values[id]);
    }
    std::vector<uint16_t> codes;
    CharCodes(p, &codes);
    if (codes.size() == 2 && codes[0] >= 0x8000 && codes[1] >= 0x8000 && p.size() == 4) {
      uint32_t pair_id = 0;
      uint16_t pair_value = 0;
      ASSERT_EQ(trie.FindPair(codes[0], codes[1], &pair_id, &pair_value), it != id_of.end()) << p;
      if (it != id_of.end()) EXPECT_EQ(pair_value, values[it->second]);
    }
    // The prefixes that are keys, shortest first.
    std::vector<std::pair<size_t, uint32_t>> want, got, got_values;
    for (size_t n = 1; n <= codes.size(); ++n) {
      std::vector<uint16_t> head(codes.begin(), codes.begin() + static_cast<long>(n));
      auto k = by_codes.find(head);
      if (k != by_codes.end()) want.emplace_back(n, id_of.at(k->second));
    }
    trie.ForEachPrefix(codes.data(), codes.size(), [&](size_t n, uint32_t key) { got.emplace_back(n, key); });
    trie.ForEachPrefix(codes.data(), codes.size(), [&](size_t n, uint32_t key, uint16_t v) {
      EXPECT_EQ(v, values[key]);
      got_values.emplace_back(n, key);
    });
    EXPECT_EQ(got, want) << p;
    EXPECT_EQ(got_values, want) << p;
  }
}

TEST(LexiconCharTrie, OldLayoutsAndDamagedNodesAreRefused) {
  // Root entries: "a" leads to the node at word 1, "b" is a key (id 2) without a node. Node
  // "a" (words 1-8): its edge count, codes b and c, the records of "ab" (key 0, words 3-5)
  // and "ac" (key 1, words 6-8), neither with a node of its own.
  std::vector<uint32_t> ids;
  const std::string good = BuildCharTrie({"ab", "ac", "b"}, &ids);
  ASSERT_EQ(good.size(), kNodes + 4 * 9);
  ASSERT_EQ(DecodeU32(good.data() + kRoot + 12 * 'a' + 4), 1u);
  ASSERT_EQ(DecodeU32(good.data() + kNodes + 4 * 3), 0u);
  CharTrie trie;
  ASSERT_TRUE(trie.Attach(good, "t.lex").ok());
  struct Damage {
    const char* what;
    size_t at;       // byte in the section
    uint32_t value;  // u32 written there
    const char* message;
  } damages[] = {
      {"a section of an earlier layout", 12, 2, "build the lexicon files again"},
      {"an edge into the middle of a node", kNodes + 4 * 4, 2, "middle of a node"},
      {"an edge back to its own node", kNodes + 4 * 4, 1, "out of order"},
      {"a root entry into the middle of a node", kRoot + 12 * 'a' + 4, 3, "middle of a node"},
      {"a root entry past the nodes", kRoot + 12 * 'b' + 4, 9, "out of order"},
      {"a key id out of range", kNodes + 4 * 3, 3, "key id"},
      {"an edge leading nowhere", kNodes + 4 * 6, CharTrie::kNoKey, "nowhere"},
      {"an edge count past the end", kNodes + 4 * 1, 5, "outside"},
      {"edge codes out of order", kNodes + 4 * 2, 'b' | 'b' << 16, "codes out of order"},
      {"a root with edges of its own", kNodes, 1, "root with edges"},
      {"a node count that does not match", 0, 4, "does not match"},
  };
  for (const Damage& d : damages) {
    std::string bad = good;
    EncodeU32(bad.data() + d.at, d.value);
    Status st = trie.Attach(bad, "t.lex");
    ASSERT_FALSE(st.ok()) << d.what;
    EXPECT_NE(st.message().find("t.lex"), std::string::npos) << d.what;
    EXPECT_NE(st.message().find(d.message), std::string::npos) << d.what << ": " << st.message();
    EXPECT_TRUE(trie.empty()) << d.what;
  }
  std::string cut = good.substr(0, good.size() - 4);
  EXPECT_FALSE(trie.Attach(cut, "t.lex").ok());
  std::string longer = good + std::string(4, '\0');
  EXPECT_FALSE(trie.Attach(longer, "t.lex").ok());
}

TEST(LexiconCharTrie, TheTwoCharacterTestAgreesWithTheTrieWithOrWithoutItsTable) {
  bool built = false;
  const BuildOutput out = testing::BuildSmallLexicons(&built);
  ASSERT_TRUE(built);
  LexiconFile file;
  ASSERT_TRUE(LexiconFile::Parse(out.words_lex, "words.lex", &file).ok());
  ASSERT_TRUE(file.Has(kTagWordPairs));
  // The same image without the table, as files written before it had it.
  LexiconFileWriter older;
  for (uint32_t tag : {kTagWordTrie, kTagWordCosts, kTagFlags, kTagSuggestions, kTagReadings, kTagSimilar,
                       kTagTraditional, kTagReadingIndex, kTagConfusions})
    older.Add(tag, std::string(file.Section(tag)));
  WordLexicon with, without;
  ASSERT_TRUE(with.LoadImage(out.words_lex, "words.lex").ok());
  ASSERT_TRUE(without.LoadImage(older.Finish(), "words.lex").ok());
  // Every pair of the characters of the small lexicon's words, in both orders: plain words
  // (经济, 未来), flagged entries and pieces of longer words (按步).
  const char* chars = "经济挤发展其它他未来末主席按步就班的是";
  std::vector<uint16_t> codes;
  std::string gbk;
  ASSERT_TRUE(gbk::FromUtf8(chars, &gbk).ok());
  CharCodes(gbk, &codes);
  size_t words = 0;
  for (uint16_t a : codes)
    for (uint16_t b : codes) {
      const char w[4] = {static_cast<char>(a >> 8), static_cast<char>(a & 0xFF), static_cast<char>(b >> 8),
                         static_cast<char>(b & 0xFF)};
      size_t id;
      const bool plain = with.Find(std::string_view(w, 4), &id) && with.PlainCost(id) >= 0;
      words += plain;
      EXPECT_EQ(with.IsPlainPair(a, b), plain) << std::string(w, 4);
      EXPECT_EQ(without.IsPlainPair(a, b), plain) << std::string(w, 4);
    }
  EXPECT_GE(words, 5u);
}

}  // namespace
}  // namespace quorvex::lexicon
