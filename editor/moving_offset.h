// A byte offset that the text store keeps in step with every edit (caret, selection ends,
// remembered ranges). The store moves all of them through one shift routine, called by every
// edit before its bytes move, so no holder keeps a stale position.
#pragma once

#include "editor/text_block.h"

namespace quorvex {

class TextStore;

// What an offset does when bytes are opened exactly at it.
enum class InsertBehavior {
  kStay,        // stays in front of the new bytes
  kMoveBehind,  // moves behind them
};

// Registers itself with the store for its lifetime. Neither copyable nor movable: hold it as
// a member or in a unique_ptr. Outliving the store is safe (it then stops moving).
class MovingOffset {
 public:
  MovingOffset(TextStore& store, TextOffset offset = 0,
               InsertBehavior behavior = InsertBehavior::kStay);
  ~MovingOffset();
  MovingOffset(const MovingOffset&) = delete;
  MovingOffset& operator=(const MovingOffset&) = delete;

  TextOffset offset() const { return offset_; }
  void set_offset(TextOffset offset) { offset_ = offset; }
  // The block position for the moment of use; no position when the offset lies past the text.
  CTextPos pos() const;

 private:
  friend class TextStore;
  // Applies one edit (see SourceMarkShifter for `at` and `delta`). Offsets inside removed
  // bytes go to `at`.
  void Shift(TextOffset at, TextOffset delta);

  TextStore* store_;
  TextOffset offset_;
  InsertBehavior behavior_;
};

}  // namespace quorvex
