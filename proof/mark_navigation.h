// The walk through the marks of the results block from the page caret, the records that cover
// the caret, the clearing and recolouring of marks, and where the suggestion popup goes.
//
// The caret is a byte offset in the page memory, so every rule that compares a record with the
// caret looks at page-side records only (a source-side record's positions are source-text
// offsets). Counters of a block that an operation changes are counted afresh from its records.
// Nothing here changes a block that a check run owns (DocumentMarks refuses it).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/canvas.h"
#include "proof/document_marks.h"
#include "proof/mark_block.h"

namespace quorvex {

// Whether `record` covers the caret: a word of more than one byte from its first position up
// to the position of its last byte; a shorter word at its first position only.
bool CoversCaret(const MarkRecord& record, int32_t caret);
// The position of the word's last byte (the first position for an empty word).
int32_t LastBytePosition(const MarkRecord& record);

// Which records a caret question considers.
enum class CaretRule {
  kSuggestion,    // the popup at the caret: page-side, and valid for words of more than one byte
  kPageSideAny,   // "清除当前标记", "切换标记" and the enabling of 32775, 32776, 32780
};
// The first record in block order that covers the caret under `rule`.
std::optional<int> FindRecordAtCaret(const MarkBlock& block, int32_t caret, CaretRule rule);

// "下一处" and "上一处" of the menu: the first (last) page-side valid record after (before) the
// caret; failing that, a block of exactly one record whose first position is not the caret's
// goes to that record. nullopt: "以下没有错误标记了!" / "以上没有错误标记了!".
std::optional<int> NextMarkTarget(const MarkBlock& block, int32_t caret);
std::optional<int> PrevMarkTarget(const MarkBlock& block, int32_t caret);

// GoToFirstMark: the first page-side valid record at or after the caret, else the single
// record rule of NextMarkTarget. `message` says whether "以下没有错误标记了!" is shown when there
// is none: always for a block of one record, else when `message_asked`.
struct FirstMarkTarget {
  std::optional<int> index;
  bool message = false;
};
FirstMarkTarget FindFirstMarkTarget(const MarkBlock& block, int32_t caret, bool message_asked);

// The popup's own "上一处" and "下一处": the last (first) record before (after) the caret,
// any side, any validity.
std::optional<int> PopupPrevTarget(const MarkBlock& block, int32_t caret);
std::optional<int> PopupNextTarget(const MarkBlock& block, int32_t caret);

// --- clearing and recolouring ------------------------------------------------------------
// Each returns false, changing nothing, when there is nothing to do or a run owns the block.

// "清除所有标记": the results are freed; the current record is 0.
bool ClearAllMarks(DocumentMarks& marks);
// "清除红色标记" (`keep_errors` false: every record not of class Error is kept) and
// "清除粉色标记" (true: only the Error records are kept), in order, counted afresh; the
// current record is 0.
bool ClearMarksOfColour(DocumentMarks& marks, bool keep_errors);
// "清除当前标记": the first page-side record covering the caret (any validity) leaves the
// block; the current record becomes the one before it (0 for the first). Returns the removed
// record's first position (the new caret) or nullopt.
std::optional<int32_t> ClearCurrentMark(DocumentMarks& marks, int32_t caret);
// "切换标记": the first page-side record covering the caret switches between Error and Suspect
// and becomes the current record. Returns its index or nullopt.
std::optional<int> ToggleMarkAtCaret(DocumentMarks& marks, int32_t caret);
// "清除查找标记": the find marks are freed.
bool ClearFindMarks(DocumentMarks& marks);
// The word saved into the user lexicon from the popup: its marks are deactivated (both sides,
// any class). False without results or for an empty word.
bool DeactivateWord(DocumentMarks& marks, const std::string& word);

// --- the suggestion popup's place --------------------------------------------------------
// Quadrant of the visible area holding the mark: 1 upper left, 2 upper right, 3 lower left,
// 4 lower right; and the popup's top-left screen point, in the screen corner diagonally
// opposite the mark, 40 pixels from both screen edges.
struct PopupPlace {
  Point screen_top_left;
  int quadrant = 1;
};
// `visible` and `mark` in page units; `screen` the screen's size and `popup` the popup's size,
// pixels.
PopupPlace CalcPopupPosition(const Rect& visible, const PageRect& mark, int screen_width, int screen_height,
                             int popup_width, int popup_height);

// The leader line from the mark to the popup for `quadrant`, both rectangles in one coordinate
// system; nullopt for a quadrant outside 1 to 4.
struct Line {
  Point from, to;
};
std::optional<Line> LeaderLine(const Rect& mark, const Rect& popup, int quadrant);

}  // namespace quorvex
