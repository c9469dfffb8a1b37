#include "editor/document_source_marks.h"

#include <algorithm>
#include <cstdint>

namespace quorvex {

namespace {

int32_t ToPosition(TextOffset v) {
  return static_cast<int32_t>(std::clamp<TextOffset>(v, INT32_MIN, INT32_MAX));
}

// Deactivates the valid source-side records with a byte in [from, to).
bool DeactivateIn(MarkBlock* block, TextOffset from, TextOffset to) {
  bool changed = false;
  if (!block) return changed;
  for (MarkRecord& r : block->records) {
    if (r.sourceSide == 0 || r.valid == 0) continue;
    const size_t n = std::min(r.word.size(), r.pos.size());
    for (size_t i = 0; i < n; ++i) {
      if (r.pos[i] >= from && r.pos[i] < to) {
        r.valid = 0;
        changed = true;
        break;
      }
    }
  }
  return changed;
}

}  // namespace

void DocumentSourceMarks::ShiftSourceMarks(TextOffset at, TextOffset delta) {
  if (delta < 0) {
    if (DeactivateIn(marks_.EditResults(), at, at - delta)) marks_.marks_moved = true;
    DeactivateIn(marks_.EditFindMarks(), at, at - delta);
    // Only what lies behind the deleted bytes moves back.
    marks_.ShiftSourceMarks(ToPosition(at - delta), ToPosition(delta));
    return;
  }
  marks_.ShiftSourceMarks(ToPosition(at), ToPosition(delta));
}

}  // namespace quorvex
