// The mark sort gives exactly the exchange sort's order, equal keys included, on fixed cases
// and on random blocks; sorting and compacting a random block keeps the records that the
// exchange sort would have kept.
#include "proof/mark_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "proof/mark_block_ops.h"
#include "tests/support/exchange_sort.h"
#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

using testing::ExchangeSortOrderByExchanges;

TEST(MarkSort, FixedCasesInTheExchangeSortsOrder) {
  struct Case {
    std::vector<int32_t> keys;
    std::vector<size_t> order;
  } cases[] = {
      {{}, {}},
      {{4}, {0}},
      {{7, 7, 7}, {0, 1, 2}},
      {{3, 2, 1}, {2, 1, 0}},
      // Equal keys change places: worked out by hand from the exchanges.
      {{5, 3, 5, 1, 5}, {3, 1, 2, 0, 4}},
      {{2, 2, 1, 2, 1, 2}, {2, 4, 0, 3, 1, 5}},
      {{INT32_MAX, INT32_MIN, 0, INT32_MIN}, {1, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExchangeSortOrder(c.keys), c.order) << c.keys.size();
    EXPECT_EQ(ExchangeSortOrderByExchanges(c.keys), c.order) << c.keys.size();
  }
}

TEST(MarkSort, RandomKeysGiveTheExchangeSortsOrder) {
  std::mt19937 rng(12345);
  struct Range {
    int32_t low, high;
  } ranges[] = {{0, 1}, {0, 3}, {-5, 5}, {0, 40}, {INT32_MIN, INT32_MAX}};
  int compared = 0;
  for (const Range& range : ranges) {
    std::uniform_int_distribution<int32_t> key(range.low, range.high);
    for (int round = 0; round < 150; ++round) {
      const size_t n = round < 140 ? static_cast<size_t>(round % 70) : 1500;
      std::vector<int32_t> keys(n);
      for (int32_t& k : keys) k = key(rng);
      // Some blocks nearly sorted or reversed, as runs and merges leave them.
      if (round % 5 == 1) std::sort(keys.begin(), keys.end());
      if (round % 5 == 2) std::sort(keys.rbegin(), keys.rend());
      if (round % 5 != 0 && n > 3) std::swap(keys[n / 3], keys[n - 1]);
      ASSERT_EQ(ExchangeSortOrder(keys), ExchangeSortOrderByExchanges(keys))
          << "range " << range.low << ".." << range.high << ", round " << round;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 750);
}

TEST(MarkSort, SortAndCompactKeepsWhatTheExchangeSortKept) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int32_t> first(0, 12), coin(0, 3);
  for (int round = 0; round < 60; ++round) {
    MarkBlock in = NewMarkBlock();
    for (int i = 0; i < 80; ++i) {
      testing::MarkSpec spec;
      spec.first = first(rng);
      spec.word = "w" + std::to_string(i);
      spec.side = coin(rng) == 0 ? 1 : 0;
      spec.valid = coin(rng) == 0 ? 0 : 1;
      in.records.push_back(testing::MakeMark(spec));
    }
    std::vector<int32_t> keys;
    for (const MarkRecord& r : in.records) keys.push_back(r.FirstPos());
    std::vector<std::string> expected;
    const MarkRecord* last = nullptr;
    for (size_t k : ExchangeSortOrderByExchanges(keys)) {
      const MarkRecord& r = in.records[k];
      if (r.valid == 0) continue;
      if (last && r.FirstPos() == last->FirstPos() && r.sourceSide == last->sourceSide) continue;
      expected.push_back(r.word);
      last = &r;
    }
    OptionalMarkBlock block = in;
    SortAndCompactMarks(block);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(testing::Words(*block), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace quorvex
