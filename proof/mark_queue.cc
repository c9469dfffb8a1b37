#include "proof/mark_queue.h"

#include <algorithm>

namespace quorvex {

void MarkQueue::Reset() {
  for (MarkRecord& r : records_) InitMark(r);
  count_ = 0;
  next_ = 0;
}

bool MarkQueue::Append(const MarkRecord& record) {
  if (count_ >= kCapacity) return false;
  records_[count_++] = record;
  return true;
}

void MarkQueue::Erase(int index) {
  if (index < 0 || index >= count_) return;
  std::rotate(records_.begin() + index, records_.begin() + index + 1, records_.begin() + count_);
  --count_;
}

MarkRecord MarkQueue::HandOut(int index) {
  // Move the handed-out record to the front so that the rest keep their order behind it;
  // handing out "the record after the first" then never repeats it nor skips another.
  std::rotate(records_.begin(), records_.begin() + index, records_.begin() + index + 1);
  next_ = 1;
  if (next_ >= count_) Clear();
  return records_[0];
}

MarkRecord MarkQueue::TakeNext() {
  MarkRecord r = records_[next_++];
  if (next_ >= count_) Clear();
  return r;
}

}  // namespace quorvex
