/*
 * Checks the queue that holds marks until they are handed out one at a time. A step may return any
 * queued mark first; the others then follow in the order they were appended, none lost or
 * repeated.
 */
#include "proof/mark_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

using testing::MakeMark;

std::vector<int32_t> DrainAfterHandOut(MarkQueue& q, int index) {
  std::vector<int32_t> out{q.HandOut(index).FirstPos()};
  while (q.HasWaiting()) out.push_back(q.TakeNext().FirstPos());
  return out;
}

TEST(MarkQueue, EveryMarkIsHandedOutOnceWhicheverComesFirst) {
  struct Case {
    int count;
    int first;  // index of the record the step returns
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {1, 0, {10}},
      {3, 0, {10, 20, 30}},
      {3, 2, {30, 10, 20}},  // full check: the wrong word queued last is handed out first
      {3, 1, {20, 10, 30}},
  };
  for (const Case& c : cases) {
    MarkQueue q;
    q.Reset();
    for (int i = 0; i < c.count; ++i) ASSERT_TRUE(q.Append(MakeMark({.first = 10 * (i + 1)})));
    EXPECT_EQ(DrainAfterHandOut(q, c.first), c.order) << "first " << c.first;
    EXPECT_FALSE(q.HasWaiting());
    // Taking the last mark empties the queue by itself, without a call to Clear.
    EXPECT_EQ(q.count(), 0);
  }
}

// The capacity is 40. The refused mark leaves no trace: positions 0 to 39 come out and 99 does
// not.
TEST(MarkQueue, AFullQueueDropsFurtherMarks) {
  MarkQueue q;
  q.Reset();
  for (int i = 0; i < MarkQueue::kCapacity; ++i) EXPECT_TRUE(q.Append(MakeMark({.first = i})));
  EXPECT_FALSE(q.Append(MakeMark({.first = 99})));
  EXPECT_EQ(q.count(), MarkQueue::kCapacity);
  std::vector<int32_t> order = DrainAfterHandOut(q, 0);
  ASSERT_EQ(order.size(), 40u);
  EXPECT_EQ(order.back(), 39);
  // A new segment starts empty.
  q.Append(MakeMark({.first = 7}));
  q.Clear();
  EXPECT_EQ(q.count(), 0);
  EXPECT_FALSE(q.HasWaiting());
}

}  // namespace
}  // namespace quorvex
