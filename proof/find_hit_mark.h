// A hit of the page view's find in page turned into a pink mark of the results.
#pragma once

#include <optional>

#include "proof/document_marks.h"
#include "proof/mark_record.h"

namespace quorvex {

// Puts `mark` (a Suspect record of a find hit) into the results: into a new block of this one
// record when there are none, else sorted into a copy of them that replaces them (and the
// previous-results copy is dropped). A record already at the hit's first position is kept and
// the hit not added. Returns the index of the record at the hit's first position in the
// results, or nullopt when the results cannot be changed now (a run fills them), in which case
// every block stays as it was.
std::optional<int> PutFindHitMark(DocumentMarks& marks, const MarkRecord& mark);

}  // namespace quorvex
