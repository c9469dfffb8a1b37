// The document's mark blocks as the text store's SourceMarkShifter: every edit of the source
// text moves the source-side records behind it, and a deletion first deactivates the records
// that cover deleted bytes (their text is gone, so they would otherwise colour other text).
// Positions are absolute byte offsets, in the shift, in the colours and in find-all alike.
#pragma once

#include <vector>

#include "editor/source_mark_shifter.h"
#include "proof/document_marks.h"

namespace quorvex {

class DocumentSourceMarks final : public SourceMarkShifter {
 public:
  // `marks` outlives this object.
  explicit DocumentSourceMarks(DocumentMarks& marks) : marks_(marks) {}
  void ShiftSourceMarks(TextOffset at, TextOffset delta) override;
  // Results, then find marks: the precedence of their colours.
  std::vector<const MarkBlock*> Blocks() const { return {marks_.results(), marks_.find_marks()}; }

 private:
  DocumentMarks& marks_;
};

}  // namespace quorvex
