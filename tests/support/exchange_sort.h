// The exchange sort of mark blocks as it is written down (quadratic): the reference that the
// fast sort is compared with, in tests and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorvex::testing {

// For i, for j > i: exchange i and j when i's key is greater. result[k] = the index of the
// element put at place k.
inline std::vector<size_t> ExchangeSortOrderByExchanges(std::span<const int32_t> keys) {
  std::vector<int32_t> key(keys.begin(), keys.end());
  std::vector<size_t> order(key.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (size_t i = 0; i < key.size(); ++i) {
    for (size_t j = i + 1; j < key.size(); ++j) {
      if (key[i] > key[j]) {
        std::swap(key[i], key[j]);
        std::swap(order[i], order[j]);
      }
    }
  }
  return order;
}

}  // namespace quorvex::testing
