// The marks of one segment waiting to be handed out. The checks of a segment append to it;
// the checker hands its records out one call at a time, each exactly once, before it reads
// the next segment. One queue per run (a member of the run's checker).
#pragma once

#include <array>

#include "proof/mark_record.h"

namespace quorvex {

class MarkQueue {
 public:
  static constexpr int kCapacity = 40;

  // Start of a run: no records, every slot reset.
  void Reset();
  // Start of a segment: no records. Slots keep their old contents (they are never read).
  void Clear() { count_ = 0, next_ = 0; }
  // Appends a copy while fewer than kCapacity records are queued; false (dropped) otherwise.
  bool Append(const MarkRecord& record);

  int count() const { return count_; }
  bool full() const { return count_ >= kCapacity; }
  const MarkRecord& at(int index) const { return records_[index]; }
  // Records appended since `count() == mark` (the marks of one check).
  bool AppendedSince(int mark) const { return count_ > mark; }
  // Takes the record at `index` out of the queue (before any is handed out); the records after
  // it move up and keep their order.
  void Erase(int index);

  // The record at `index` is the one the step hands out now: it leaves the queue, and the
  // records left are handed out by TakeNext in queue order.
  MarkRecord HandOut(int index);
  // True while a record of the last step waits to be handed out.
  bool HasWaiting() const { return next_ < count_; }
  // Hands out the next waiting record; the queue is emptied when none is left. Precondition:
  // HasWaiting().
  MarkRecord TakeNext();

 private:
  std::array<MarkRecord, kCapacity> records_;
  int count_ = 0;
  int next_ = 0;  // first record not yet handed out
};

}  // namespace quorvex
