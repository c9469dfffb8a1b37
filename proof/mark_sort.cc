#include "proof/mark_sort.h"

#include <algorithm>

namespace quorvex {

// How the exchange sort treats equal keys. Pass i leaves at place i the first occurrence of
// the smallest key left, and moves each running minimum it passes over to the place of the
// next smaller key. Restricted to the elements of keys <= v, every pass acts on them as the
// same sort would on that subsequence alone. Within it, only the first element of key v can
// move, and only when a smaller key follows the run of v's at the front: it then goes to the
// end of that run, whose next element takes the front, and the smaller key leaves. So, walking
// the elements of keys <= v in their first order, the v's form a queue that every v joins at
// the back and that turns by one (front to back) at every smaller key met after the first v;
// its order at the end is the order of the v's in the result.
//
// The queue is kept as a cyclic list: a joining v is inserted just before the front, a turn
// advances the front. The list's final order is rebuilt from the insertion places afterwards
// (each element, taken last to first, takes the place-th free slot), and read from the front.

namespace {

// Counts over 0 .. n-1 with prefix sums and the k-th set slot, in O(log n) each.
class FenwickTree {
 public:
  explicit FenwickTree(size_t n) : tree_(n + 1, 0) {}
  void Add(size_t index, int delta) {
    for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  // Sum of the counts at 0 .. index - 1.
  int64_t PrefixSum(size_t index) const {
    int64_t sum = 0;
    for (size_t i = index; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  // The slot at which the prefix sum first exceeds k (all counts 0 or 1): the k-th set slot.
  size_t FindKth(int64_t k) const {
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (pos + step < tree_.size() && tree_[pos + step] <= k) {
        pos += step;
        k -= tree_[pos];
      }
    }
    return pos;
  }

 private:
  std::vector<int64_t> tree_;
};

// The final order of one group of equal keys: `members` their indexes in first order,
// `turns[j]` the smaller keys met after members[j] and before the next member (or the end).
void OrderGroup(const std::vector<size_t>& members, const std::vector<int64_t>& turns, std::vector<size_t>* out) {
  const size_t m = members.size();
  std::vector<size_t> place(m);
  size_t front = 0;
  for (size_t j = 0; j < m; ++j) {
    const size_t size = j;  // before the insertion
    place[j] = size == 0 ? 0 : front;
    if (size > 0) ++front;
    front = static_cast<size_t>((static_cast<int64_t>(front) + turns[j]) % static_cast<int64_t>(size + 1));
  }
  std::vector<size_t> list(m);
  FenwickTree free_slots(m);
  for (size_t slot = 0; slot < m; ++slot) free_slots.Add(slot, 1);
  for (size_t j = m; j-- > 0;) {
    const size_t slot = free_slots.FindKth(static_cast<int64_t>(place[j]));
    list[slot] = members[j];
    free_slots.Add(slot, -1);
  }
  for (size_t k = 0; k < m; ++k) out->push_back(list[(front + k) % m]);
}

}  // namespace

std::vector<size_t> ExchangeSortOrder(std::span<const int32_t> keys) {
  const size_t n = keys.size();
  std::vector<size_t> order;
  order.reserve(n);
  if (n == 0) return order;

  std::vector<int32_t> distinct(keys.begin(), keys.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<size_t> rank(n);
  for (size_t t = 0; t < n; ++t)
    rank[t] = static_cast<size_t>(std::lower_bound(distinct.begin(), distinct.end(), keys[t]) - distinct.begin());

  // For each element: how many smaller keys come before it.
  std::vector<int64_t> smaller_before(n);
  FenwickTree seen(distinct.size());
  for (size_t t = 0; t < n; ++t) {
    smaller_before[t] = seen.PrefixSum(rank[t]);
    seen.Add(rank[t], 1);
  }

  // Members of each key in first order, grouped by rank (a counting sort).
  std::vector<size_t> group_start(distinct.size() + 1, 0);
  for (size_t t = 0; t < n; ++t) ++group_start[rank[t] + 1];
  for (size_t g = 0; g < distinct.size(); ++g) group_start[g + 1] += group_start[g];
  std::vector<size_t> by_group(n);
  std::vector<size_t> next = group_start;
  for (size_t t = 0; t < n; ++t) by_group[next[rank[t]]++] = t;

  std::vector<size_t> members;
  std::vector<int64_t> turns;
  for (size_t g = 0; g < distinct.size(); ++g) {
    members.assign(by_group.begin() + static_cast<std::ptrdiff_t>(group_start[g]),
                   by_group.begin() + static_cast<std::ptrdiff_t>(group_start[g + 1]));
    const int64_t smaller_total = static_cast<int64_t>(group_start[g]);
    turns.resize(members.size());
    for (size_t j = 0; j < members.size(); ++j) {
      const int64_t until = j + 1 < members.size() ? smaller_before[members[j + 1]] : smaller_total;
      turns[j] = until - smaller_before[members[j]];
    }
    OrderGroup(members, turns, &order);
  }
  return order;
}

}  // namespace quorvex
