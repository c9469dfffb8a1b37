// Find-all in the source text: the cursor that follows the hits of one run and the step that
// turns the next occurrence into a source-side mark whose sentence is cut at punctuation. The
// check run calls the step once per turn (through the window's source link).
#pragma once

#include <string>

#include "editor/moving_offset.h"
#include "proof/mark_record.h"

namespace quorvex {

class SourceEditor;
struct SourceFindState;

// m_findAllHit and m_findAllNext: the last hit and the offset behind it, moved by every edit of
// the text, so a run resumes behind its last hit whatever the caret did meanwhile.
class FindAllCursor {
 public:
  explicit FindAllCursor(TextStore& store)
      : hit_(store, 0, InsertBehavior::kMoveBehind), next_(store, 0, InsertBehavior::kMoveBehind) {}
  // ResetFindAllCursor: no last hit.
  void Reset() { has_hit_ = false; }
  bool has_hit() const { return has_hit_; }
  TextOffset hit() const { return hit_.offset(); }
  TextOffset next() const { return next_.offset(); }
  void Set(TextOffset hit, TextOffset next) {
    hit_.set_offset(hit);
    next_.set_offset(next);
    has_hit_ = true;
  }

 private:
  MovingOffset hit_;
  MovingOffset next_;
  bool has_hit_ = false;
};

// ResetToTop: the selection dropped, the top line 0, the caret at the text's first byte.
void ResetToTop(SourceEditor& editor);
// StartFindAll: `pattern` (GBK) becomes the find text, a find is under way, and the view goes to
// the top with the caret at the text's first byte.
void StartFindAll(SourceEditor& editor, SourceFindState& state, const std::string& pattern);

// FindAllStep: the next occurrence of the find text (without match case and whole word) behind
// the last hit, or from the text's first byte before the first, selected in the view and written into
// `record` as a source-side mark: valid = `mark_found`, class 1, the word, the position of each
// of its bytes, and the sentence around it cut at punctuation with the hit's character index in
// it. At the end of the text the class becomes -1; an empty find text leaves the record as it
// is.
void FindAllStep(SourceEditor& editor, const SourceFindState& state, FindAllCursor& cursor, bool mark_found,
                 MarkRecord& record);

}  // namespace quorvex
