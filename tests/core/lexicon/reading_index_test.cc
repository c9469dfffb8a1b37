// The reading index: a lookup gives exactly the words stored under its key, whichever
// bucket of the index the key falls in, and a section whose keys are out of order is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "lexicon/lexicon_sections.h"
#include "lexicon/word_lexicon.h"
#include "platform/coding.h"

namespace quorvex::lexicon {
namespace {

// A reading index section of (key, word, cost) rows, in the given order.
std::string Section(const std::vector<std::tuple<uint64_t, std::string, uint16_t>>& rows) {
  std::string s;
  PutU32(&s, static_cast<uint32_t>(rows.size()));
  PutU32(&s, 0);
  for (const auto& [key, w, c] : rows) {
    PutU32(&s, static_cast<uint32_t>(key));
    PutU32(&s, static_cast<uint32_t>(key >> 32));
  }
  for (const auto& [key, w, c] : rows) {
    std::string padded = w;
    padded.resize(8, '\0');
    s += padded;
  }
  for (const auto& [key, w, c] : rows) PutU16(&s, c);
  return s;
}

uint64_t Key(std::initializer_list<uint16_t> syllables) {
  std::vector<uint16_t> v(syllables);
  return ReadingKey(v.data(), static_cast<int>(v.size()));
}

TEST(LexiconReadingIndex, ALookupGivesExactlyTheWordsOfItsKey) {
  // Keys of every length, sharing and not sharing their first syllable, the highest
  // syllable id, and several words under one key.
  std::vector<std::tuple<uint64_t, std::string, uint16_t>> rows = {
      {Key({1, 2}), "\xB0\xA1\xB0\xA2", 100},
      {Key({1, 2}), "\xB0\xA3\xB0\xA4", 200},
      {Key({1, 3}), "\xB0\xA5\xB0\xA6", 300},
      {Key({2, 1}), "\xB0\xA7\xB0\xA8", 400},
      {Key({1023, 1023}), "\xB0\xA9\xB0\xAA", 500},
      {Key({1, 2, 3}), "\xB0\xA1\xB0\xA2\xB0\xA3", 600},
      {Key({1, 2, 3, 4}), "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4", 700},
      {Key({1023, 0, 0, 1}), "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA5", 800},
  };
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  // The index reads the section in place.
  const std::string section = Section(rows);
  ReadingIndex index;
  ASSERT_TRUE(index.Attach(section, "w.lex").ok());
  std::map<uint64_t, std::vector<std::pair<std::string, double>>> want;
  for (const auto& [key, w, c] : rows) want[key].emplace_back(w, c / 100.0);
  for (uint64_t key : {Key({1, 2}), Key({1, 3}), Key({2, 1}), Key({1023, 1023}), Key({1, 2, 3}), Key({1, 2, 3, 4}),
                       Key({1023, 0, 0, 1}), Key({1, 4}), Key({0, 0}), Key({1, 2, 4}), Key({5}), uint64_t{0}}) {
    std::vector<std::pair<std::string, double>> got;
    index.ForEach(key, [&](const ReadingEntry& e) { got.emplace_back(std::string(e.word), e.cost); });
    EXPECT_EQ(got, want[key]) << std::hex << key;
  }
  std::reverse(rows.begin(), rows.end());
  Status st = index.Attach(Section(rows), "w.lex");
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.message().find("w.lex"), std::string::npos);
}

}  // namespace
}  // namespace quorvex::lexicon
