/*
 * Answers which mark the caret is on or should go to, changes marks through DocumentMarks, and
 * works out where the suggestion popup and its leader line go. The target searches are plain scans
 * that return an index or nothing and leave the block alone. The editing functions look up the
 * record on the read-only results first, then ask for an editable block, and after a change
 * recount and set the current record. Any refusal by DocumentMarks ends the operation before the
 * current record is touched.
 */
#include "proof/mark_navigation.h"

#include <algorithm>

#include "proof/mark_block_ops.h"

namespace quorvex {

bool CoversCaret(const MarkRecord& record, int32_t caret) {
  if (record.word.size() > 1) return record.FirstPos() <= caret && caret <= LastBytePosition(record);
  return record.FirstPos() == caret;
}

int32_t LastBytePosition(const MarkRecord& record) {
  if (record.word.empty()) return record.pos[0];
  // Limited to the slots of `pos`, so a word longer than the array ends at the last stored
  // position. A three-byte word uses pos[2].
  const size_t last = std::min(record.word.size(), record.pos.size()) - 1;
  return record.pos[last];
}

namespace {

bool PageSideValid(const MarkRecord& r) { return r.sourceSide == 0 && r.valid == 1; }

bool Considered(const MarkRecord& r, CaretRule rule) {
  if (r.sourceSide != 0) return false;
  // Words of one byte or none skip the validity test, so a deactivated one is still found at the
  // caret.
  if (rule == CaretRule::kSuggestion && r.word.size() > 1) return r.valid == 1;
  return true;
}

// The single-record rule: a block of one record whose first position is not the caret's.
std::optional<int> SingleRecord(const MarkBlock& block, int32_t caret) {
  // Side and validity are not tested, and direction does not matter: with the caret at 50 and a
  // lone record at 20, both the next and the previous search go to it.
  if (block.count() == 1 && block.records[0].FirstPos() != caret) return 0;
  return std::nullopt;
}

}  // namespace

std::optional<int> FindRecordAtCaret(const MarkBlock& block, int32_t caret, CaretRule rule) {
  for (int i = 0; i < block.count(); ++i) {
    const MarkRecord& r = block.records[static_cast<size_t>(i)];
    if (Considered(r, rule) && CoversCaret(r, caret)) return i;
  }
  return std::nullopt;
}

std::optional<int> NextMarkTarget(const MarkBlock& block, int32_t caret) {
  for (int i = 0; i < block.count(); ++i) {
    const MarkRecord& r = block.records[static_cast<size_t>(i)];
    // Strictly greater, so a mark starting at the caret is passed over and repeated calls move on.
    if (PageSideValid(r) && r.FirstPos() > caret) return i;
  }
  return SingleRecord(block, caret);
}

std::optional<int> PrevMarkTarget(const MarkBlock& block, int32_t caret) {
  // Walks backwards, so that in a sorted block the nearest earlier mark is met first.
  for (int i = block.count() - 1; i >= 0; --i) {
    const MarkRecord& r = block.records[static_cast<size_t>(i)];
    if (PageSideValid(r) && r.FirstPos() < caret) return i;
  }
  return SingleRecord(block, caret);
}

FirstMarkTarget FindFirstMarkTarget(const MarkBlock& block, int32_t caret, bool message_asked) {
  for (int i = 0; i < block.count(); ++i) {
    const MarkRecord& r = block.records[static_cast<size_t>(i)];
    // Unlike NextMarkTarget, a mark starting exactly at the caret counts.
    if (PageSideValid(r) && r.FirstPos() >= caret) return {i, false};
  }
  if (block.count() == 1) {
    if (std::optional<int> single = SingleRecord(block, caret)) return {single, false};
    // The lone record starts at the caret but failed the page-side or validity test, as otherwise
    // the loop would have returned it. The message is shown whatever `message_asked` says.
    return {std::nullopt, true};
  }
  return {std::nullopt, message_asked};
}

std::optional<int> PopupPrevTarget(const MarkBlock& block, int32_t caret) {
  for (int i = block.count() - 1; i >= 0; --i)
    if (block.records[static_cast<size_t>(i)].FirstPos() < caret) return i;
  return std::nullopt;
}

std::optional<int> PopupNextTarget(const MarkBlock& block, int32_t caret) {
  for (int i = 0; i < block.count(); ++i)
    if (block.records[static_cast<size_t>(i)].FirstPos() > caret) return i;
  return std::nullopt;
}

bool ClearAllMarks(DocumentMarks& marks) {
  // The current record is reset only once the results are really gone; a refusal must leave it
  // pointing where it did.
  if (!marks.SetResults(std::nullopt)) return false;
  marks.SetReportSel(0, false);
  return true;
}

bool ClearMarksOfColour(DocumentMarks& marks, bool keep_errors) {
  const MarkBlock* old = marks.results();
  if (!old || marks.results_owned_by_run()) return false;
  MarkBlock kept;
  // Keeps the version and start page of the old block; the copied counters are replaced by the
  // recount below.
  kept.header = old->header;
  for (const MarkRecord& r : old->records)
    if (r.IsError() == keep_errors) kept.records.push_back(r);
  RecountMarks(kept);
  if (!marks.SetResults(std::move(kept))) return false;
  marks.SetReportSel(0, false);
  return true;
}

std::optional<int32_t> ClearCurrentMark(DocumentMarks& marks, int32_t caret) {
  const MarkBlock* results = marks.results();
  if (!results || marks.results_owned_by_run()) return std::nullopt;
  std::optional<int> k = FindRecordAtCaret(*results, caret, CaretRule::kPageSideAny);
  if (!k) return std::nullopt;
  // The index was found through results(), so it is valid here only because the editable block
  // holds the same records in the same order.
  MarkBlock* block = marks.EditResults();
  if (!block) return std::nullopt;
  // Read before the erase, which destroys this record or shifts its successor into the slot.
  const int32_t first = block->records[static_cast<size_t>(*k)].FirstPos();
  block->records.erase(block->records.begin() + *k);
  RecountMarks(*block);
  // Removing index 3 passes 2; removing index 0 passes -1.
  marks.SetReportSel(*k - 1, false);
  return first;
}

std::optional<int> ToggleMarkAtCaret(DocumentMarks& marks, int32_t caret) {
  const MarkBlock* results = marks.results();
  if (!results || marks.results_owned_by_run()) return std::nullopt;
  std::optional<int> k = FindRecordAtCaret(*results, caret, CaretRule::kPageSideAny);
  if (!k) return std::nullopt;
  MarkBlock* block = marks.EditResults();
  if (!block || !ToggleMarkClass(*block, *k)) return std::nullopt;
  // ToggleMarkClass has only moved one count across. The full recount also corrects counters that
  // did not match the records beforehand, as can happen with a block read from bytes.
  RecountMarks(*block);
  marks.SetReportSel(*k, false);
  return k;
}

bool ClearFindMarks(DocumentMarks& marks) {
  if (!marks.find_marks()) return false;
  return marks.SetFindMarks(std::nullopt);
}

bool DeactivateWord(DocumentMarks& marks, const std::string& word) {
  if (word.empty() || !marks.results()) return false;
  MarkBlock* block = marks.EditResults();
  // No separate ownership test is made here; a null block is the refusal.
  if (!block) return false;
  DeactivateMarksOfWord(block, word);
  // True means the block could be edited, not that a record matched the word.
  return true;
}

PopupPlace CalcPopupPosition(const Rect& visible, const PageRect& mark, int screen_width, int screen_height,
                             int popup_width, int popup_height) {
  const int mid_x = visible.left + (visible.right - visible.left) / 2;
  const int mid_y = visible.top + (visible.bottom - visible.top) / 2;
  // Only the mark's top-left corner decides, and a corner exactly on a middle line counts as left
  // or upper.
  const bool right = mark.left > mid_x;
  const bool lower = mark.top > mid_y;
  PopupPlace place;
  // Right adds 1 and lower adds 2. In a visible area of 1000 by 800 from the origin, a mark at
  // left 700, top 100 gives quadrant 2; on a 1920 by 1080 screen a 300 by 200 popup then goes to
  // (40, 840), the lower left.
  place.quadrant = 1 + (right ? 1 : 0) + (lower ? 2 : 0);
  const int far_x = screen_width - popup_width - 40;
  const int far_y = screen_height - popup_height - 40;
  switch (place.quadrant) {
    case 1:
      place.screen_top_left = {far_x, far_y};
      break;
    case 2:
      place.screen_top_left = {40, far_y};
      break;
    case 3:
      place.screen_top_left = {far_x, 40};
      break;
    default:
      place.screen_top_left = {40, 40};
      break;
  }
  return place;
}

std::optional<Line> LeaderLine(const Rect& mark, const Rect& popup, int quadrant) {
  // Joins the two corners that face each other, which relies on the popup standing diagonally
  // opposite the mark. The direction varies: in quadrant 1 `from` lies on the mark, in 2 to 4 on
  // the popup.
  switch (quadrant) {
    case 1:
      return Line{{mark.right, mark.bottom}, {popup.left, popup.top}};
    case 2:
      return Line{{popup.right, popup.top}, {mark.left, mark.bottom}};
    case 3:
      return Line{{popup.left, popup.bottom}, {mark.right, mark.top}};
    case 4:
      return Line{{popup.right, popup.bottom}, {mark.left, mark.top}};
    default:
      return std::nullopt;
  }
}

}  // namespace quorvex
