/*
 * Inserts the hit into a copy of the results and swaps that copy in through SetResults, so a
 * refusal on the way leaves the blocks untouched.
 */
#include "proof/find_hit_mark.h"

#include "proof/mark_block_ops.h"

namespace quorvex {

std::optional<int> PutFindHitMark(DocumentMarks& marks, const MarkRecord& mark) {
  if (marks.results_owned_by_run()) return std::nullopt;
  const MarkBlock* results = marks.results();
  if (!results) {
    MarkBlock block = NewMarkBlock();
    block.records.push_back(mark);
    RecountMarks(block);
    if (!marks.SetResults(std::move(block))) return std::nullopt;
    return 0;
  }
  OptionalMarkBlock inserted = InsertMarkSorted(results, mark);
  if (!inserted) return std::nullopt;
  // Looked up by first position, which also finds the record already there when the hit was a
  // duplicate.
  int index = -1;
  for (int i = 0; i < inserted->count(); ++i) {
    if (inserted->records[static_cast<size_t>(i)].FirstPos() == mark.FirstPos()) {
      index = i;
      break;
    }
  }
  if (index < 0 || !marks.SetResults(std::move(inserted))) return std::nullopt;
  // Dropped only once the new block is in place.
  marks.DropPreviousResults();
  return index;
}

}  // namespace quorvex
