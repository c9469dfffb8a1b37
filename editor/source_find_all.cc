/*
 * Walks the source text one hit per call and turns each hit into a mark record. StartFindAll
 * stores the pattern and moves the view to the top; each FindAllStep then searches from the
 * cursor, moves the cursor behind the hit and fills the record. StartFindAll does not touch the
 * cursor, so a new run begins at the first byte only if the caller has reset it.
 */
#include "editor/source_find_all.h"

#include <algorithm>
#include <string_view>

#include "editor/source_editor.h"
#include "editor/source_find.h"
#include "editor/source_find_next.h"

namespace quorvex {

namespace {

// The paragraph around `at` of `text`: its first byte and the offset of its line end.
void ParagraphAround(std::string_view text, size_t at, size_t* start, size_t* end) {
  const size_t before = at == 0 ? std::string_view::npos : text.find_last_of("\r\n", at - 1);
  *start = before == std::string_view::npos ? 0 : before + 1;
  // The explicit length 3 keeps the NUL in the set; a view built from the bare literal would stop
  // before it.
  const size_t behind = text.find_first_of(std::string_view("\r\n\0", 3), at);
  *end = behind == std::string_view::npos ? text.size() : behind;
}

}  // namespace

void ResetToTop(SourceEditor& editor) {
  editor.ClearSelection();
  editor.ScrollTo(0, 0);
  editor.SetCaret(0);
}

void StartFindAll(SourceEditor& editor, SourceFindState& state, const std::string& pattern) {
  state.m_strFind = pattern;
  state.m_bFindBegun = true;
  ResetToTop(editor);
}

void FindAllStep(SourceEditor& editor, const SourceFindState& state, FindAllCursor& cursor, bool mark_found,
                 MarkRecord& record) {
  if (state.m_strFind.empty()) return;
  // Behind the last hit; before the first, from the text's first byte, where StartFindAll and
  // ResetToTop put the caret.
  const TextOffset start = cursor.has_hit() ? cursor.next() : 0;
  const FindResult r = FindText(editor, start, state.m_strFind, false, false);
  if (r.kind == FindResult::Kind::kEmptyPattern) return;
  if (!r.hit()) {
    // Only the class changes at the end; the other fields keep what the caller passed in.
    record.markClass = ClassValue(MarkClass::End);
    return;
  }
  const std::string& word = state.m_strFind;
  cursor.Set(r.at, r.at + static_cast<TextOffset>(word.size()));
  record.valid = mark_found ? 1 : 0;
  record.markClass = 1;
  record.sourceSide = 1;
  record.word = FitField(word, MarkRecord::kWordBytes);
  // Bounded by the fitted word and by the position array. A hit at 40 for "abc" stores 40, 41 and
  // 42.
  for (size_t i = 0; i < record.word.size() && i < record.pos.size(); ++i) {
    record.pos[i] = static_cast<int32_t>(r.at + static_cast<TextOffset>(i));
  }
  const std::string_view text = editor.store().TextView();
  size_t para = 0, end = 0;
  ParagraphAround(text, static_cast<size_t>(r.at), &para, &end);
  const size_t at = static_cast<size_t>(r.at);
  int32_t char_index = 0;
  std::string sentence = CutContextBefore(text.substr(para, at - para), word, &char_index);
  sentence += CutContextAfter(text.substr(at, end > at ? end - at : 0), word, char_index);
  record.sentence = FitField(sentence, MarkRecord::kSentenceBytes);
  record.charIndex = char_index;
}

}  // namespace quorvex
