// How the text store tells the document's source-side marks that text moved.
#pragma once

#include "editor/text_block.h"

namespace quorvex {

// Called by the store before the bytes of an edit move. `at` is the absolute byte offset of the
// edit; delta > 0 opens delta bytes at `at`, delta < 0 removes -delta bytes starting at `at`.
// Positions are absolute offsets, so marks in different blocks are told apart.
class SourceMarkShifter {
 public:
  virtual ~SourceMarkShifter() = default;
  virtual void ShiftSourceMarks(TextOffset at, TextOffset delta) = 0;
};

// Until a document's mark blocks are attached, the store uses this one.
class NoSourceMarks final : public SourceMarkShifter {
 public:
  void ShiftSourceMarks(TextOffset, TextOffset) override {}
};

}  // namespace quorvex
