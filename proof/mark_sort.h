// The order in which mark blocks are sorted: ascending first position, with equal positions in
// exactly the order that the exchange sort of the results gives them (for i, for j > i:
// exchange records i and j when i's key is greater). That sort is not stable, and compaction
// keeps the first of the records that share a position and side, so the order of equal keys
// decides which record survives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvex {

// The permutation the exchange sort applies to `keys`: result[k] is the index in `keys` of the
// element that it puts at place k. O(n log n) time, O(n) memory.
std::vector<size_t> ExchangeSortOrder(std::span<const int32_t> keys);

}  // namespace quorvex
