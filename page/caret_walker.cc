/*
 * Finds characters in a page's stream of cells: the one before or after the caret, the first on
 * the page, the one under a point, and the text of the word at the caret. Caret offsets come in
 * bytes and are halved to word indexes. CaretWalker's backward searches step over raw words two at
 * a time, while its forward ones go through CellWalker. Baseline commands give the line that
 * characters stand on, and in vertical text the line becomes x and the position along it y.
 */
#include "page/caret_walker.h"

#include <algorithm>
#include <cstdlib>

#include "page/cell_walker.h"
#include "page/drawing_state.h"
#include "page/page_op.h"
#include "page/text_reader.h"
#include "platform/gbk.h"

namespace quorvex {
namespace {

constexpr uint16_t kBaselineWord = 0x8001;
constexpr uint16_t kVerticalOnWord = 0x8018;
constexpr uint16_t kVerticalOffWord = 0x8019;
// Baseline arguments further apart than this belong to different lines.
constexpr int kLineGap = 50;

// The commands matched here have 0x8000 set in their first word, which a character's position
// lacks; codes below the limit are no caret stops.
bool IsCaretCharacter(uint16_t w0, uint16_t w1) { return w0 < 0x8000 && w1 >= kFirstCaretCode; }

}  // namespace

// Keeps a pointer to `memory`, which must outlive the walker. Bounds are clamped to the memory and
// to each other: start 500 with end 300 in 1000 words gives the empty page 500 to 500.
CaretWalker::CaretWalker(const PageMemory& memory, PageFileKind kind, const PageTableEntry& page)
    : memory_(&memory), kind_(kind) {
  const int64_t words = static_cast<int64_t>(memory.word_count());
  start_ = std::clamp<int64_t>(page.start, 0, words);
  end_ = std::clamp<int64_t>(page.end, start_, words);
  if (DrawingUsesOrigin(kind)) {
    ox_ = memory.origin_x();
    oy_ = memory.origin_y();
  }
}

// Goes back over Baselines until two neighbours differ by more than kLineGap, and returns the one
// nearer the caret. Meeting 400, 390 and then 300 gives the cell of 390. With no Baseline met, the
// line starts at the page start.
int64_t CaretWalker::FindLineStartCell(int64_t i) const {
  bool seen = false;
  int previous = 0;
  int64_t previous_index = start_;
  for (int64_t k = std::min(i, end_ - 1); k > start_; k -= 2) {
    if (Word(k) != kBaselineWord) continue;
    const int v = Word(k + 1);
    if (seen && std::abs(v - previous) > kLineGap) return previous_index;
    previous = v;
    previous_index = k;
    seen = true;
  }
  return seen ? previous_index : start_;
}

// Walking forward from j, each Baseline argument v is compared with the previous Baseline of
// the walk that lay 50 or more units from the caret's line: a jump of more than 50 from it
// ends the line. The result is the index of the last Baseline passed (the page end when none
// is met), so the characters after a next line's first Baselines stay reachable while that
// line's Baselines stay within 50 units of each other.
int64_t CaretWalker::FindLineEndCell(int64_t j, int line_y, bool line_known) const {
  int64_t result = end_;
  bool have_previous = false;
  int previous = 0;
  CellWalker walker(*memory_, kind_, Stepping::kDrawing);
  for (Cell c = walker.At(static_cast<size_t>(std::max(j, start_)));
       !c.at_end() && static_cast<int64_t>(c.index) < end_; c = walker.Next(c)) {
    if (!c.is_command() || c.op() != kBaselineWord) continue;
    const int v = c.arg();
    if (have_previous && std::abs(v - previous) > kLineGap) return result;
    // Only a Baseline off the caret's line can start a jump. With that line at 300, Baselines 300,
    // 380 and 460 stop the walk at 460 and return the cell of 380. When the line is unknown, each
    // Baseline counts as off it.
    const bool other_line = !line_known || std::abs(line_y - v) >= kLineGap;
    have_previous = other_line;
    previous = v;
    result = static_cast<int64_t>(c.index);
  }
  return result;
}

// Takes the nearest caret character before the caret, within the caret's line as FindLineStartCell
// bounds it. On failure *out is left as it was.
bool CaretWalker::CaretPrevChar(int32_t caret_offset, CaretCell* out) const {
  const int64_t caret = caret_offset / 2;
  // A caret left on another page has nothing before it here.
  if (!InPage(caret)) return false;
  // The cell before the caret: byte offset 208 is word 104, so the search starts at word 102.
  const int64_t i = caret - 2;
  if (i < start_) return false;
  const int64_t b = FindLineStartCell(i);
  bool found = false;
  uint16_t x_raw = 0;
  int64_t index = 0;
  int y_raw = -1;
  for (int64_t k = i; k >= b; k -= 2) {
    const uint16_t w0 = Word(k), w1 = Word(k + 1);
    if (!found && IsCaretCharacter(w0, w1)) {
      found = true;
      x_raw = w0;
      index = k;
    }
    // The loop runs on after the character is found, so the Baseline furthest back in the line
    // decides y, not the nearest one.
    if (w0 == kBaselineWord) y_raw = w1;
  }
  if (!found) return false;
  const bool vertical = IsVerticalAt(index);
  const int along = CharValue(x_raw, vertical);
  // With no Baseline in the range the line is reported as -1.
  const int line = y_raw < 0 ? -1 : LineValue(static_cast<uint16_t>(y_raw), vertical);
  *out = vertical ? CaretCell{line, along, index} : CaretCell{along, line, index};
  return true;
}

// Steps to the next caret character, stopping where FindLineEndCell puts the end of the line.
// Returns false, with *out untouched, when none comes before that.
bool CaretWalker::CaretNextChar(int32_t caret_offset, CaretCell* out) const {
  const int64_t caret = caret_offset / 2;
  CellWalker walker(*memory_, kind_, Stepping::kDrawing);
  auto emit = [&](const Cell& cell, uint16_t line_arg) {
    const int64_t index = static_cast<int64_t>(cell.index);
    // The direction is looked up at the character found, not at the caret, since a switch may lie
    // between them.
    const bool vertical = IsVerticalAt(index);
    const int along = CharValue(cell.position(), vertical);
    const int line = LineValue(line_arg, vertical);
    *out = vertical ? CaretCell{line, along, index} : CaretCell{along, line, index};
    return true;
  };
  if (!InPage(caret)) {
    // A caret left on another page steps to this page's first caret character.
    uint16_t line = 0;
    for (Cell cell = walker.At(static_cast<size_t>(start_));
         !cell.at_end() && static_cast<int64_t>(cell.index) < end_; cell = walker.Next(cell)) {
      if (cell.is_command()) {
        if (cell.op() == kBaselineWord) line = cell.arg();
      } else if (IsCaretCharacter(cell.position(), cell.code())) {
        return emit(cell, line);
      }
    }
    return false;
  }
  bool line_known = false;
  uint16_t line_y = 0;
  // The nearest Baseline before the caret gives the line here, whereas CaretPrevChar uses the
  // furthest one back in the line. It must be known before FindLineEndCell compares other
  // Baselines with it.
  for (int64_t k = caret - 2; k >= start_; k -= 2) {
    if (Word(k) == kBaselineWord) {
      line_y = Word(k + 1);
      line_known = true;
      break;
    }
  }
  // Starts past the cell at the caret, so that cell is never the result.
  const int64_t j = caret + 2;
  const int64_t c = FindLineEndCell(j, line_y, line_known);
  // Without a Baseline before the caret, the line is the one the walk passes on its way.
  uint16_t forward_line = 0;
  for (Cell cell = walker.At(static_cast<size_t>(j));
       !cell.at_end() && static_cast<int64_t>(cell.index) < c &&
       static_cast<int64_t>(cell.index) < end_;
       cell = walker.Next(cell)) {
    if (cell.is_command()) {
      if (cell.op() == kBaselineWord) forward_line = cell.arg();
      continue;
    }
    if (IsCaretCharacter(cell.position(), cell.code()))
      return emit(cell, line_known ? line_y : forward_line);
  }
  return false;
}

// The nearest switch before i decides: on at 10 and off at 20 make a character at 30 horizontal.
// With no switch found the text is horizontal.
bool CaretWalker::IsVerticalAt(int64_t i) const {
  for (int64_t k = std::min(i, end_) - 2; k > start_; k -= 2) {
    const uint16_t w0 = Word(k);
    if (w0 == kVerticalOffWord) return false;
    if (w0 == kVerticalOnWord) return true;
  }
  return false;
}

std::optional<CaretCell> CaretWalker::FirstCharOfPage() const {
  DrawingState state;
  bool after_baseline = false;
  CellWalker walker(*memory_, kind_, Stepping::kDrawing);
  for (Cell c = walker.At(static_cast<size_t>(start_));
       !c.at_end() && static_cast<int64_t>(c.index) < end_; c = walker.Next(c)) {
    if (c.is_command()) {
      // Commands must be applied in page order, because the character's line and direction are
      // read from this state.
      state.Apply(c, kind_);
      if (c.op() == kBaselineWord) after_baseline = true;
      continue;
    }
    // Characters before the first Baseline have no line yet, and full-width spaces are passed
    // over. Other codes count here even below kFirstCaretCode.
    if (!after_baseline || c.code() == kFullWidthSpace) continue;
    const int along = CharValue(c.position(), state.vertical);
    const int at = LineValue(state.line, state.vertical);
    const int64_t index = static_cast<int64_t>(c.index);
    return state.vertical ? CaretCell{at, along, index} : CaretCell{along, at, index};
  }
  return std::nullopt;
}

std::optional<CaretCell> CaretWalker::HitTestChar(int x, int y) const {
  DrawingState state;
  CellWalker walker(*memory_, kind_, Stepping::kDrawing);
  for (Cell c = walker.At(static_cast<size_t>(start_));
       !c.at_end() && static_cast<int64_t>(c.index) < end_; c = walker.Next(c)) {
    if (c.is_command()) {
      state.Apply(c, kind_);
      continue;
    }
    const int along = CharValue(c.position(), state.vertical);
    const int at = LineValue(state.line, state.vertical);
    const int left = state.vertical ? at : along, top = state.vertical ? along : at;
    // Right and bottom edges are exclusive: left 100 with width 20 takes x from 100 to 119. Where
    // boxes overlap, the earlier character in the page wins.
    if (x >= left && x < left + state.width && y >= top && y < top + state.height)
      return CaretCell{left, top, static_cast<int64_t>(c.index)};
  }
  return std::nullopt;
}

namespace {

constexpr size_t kWordAtCaretBytes = 30;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool At(const std::string& s, size_t i, char c) { return i < s.size() && s[i] == c; }
// A pair cut off by the end of either string counts as different, so a single remaining letter
// never matches.
bool SamePair(const std::string& a, size_t i, const std::string& b, size_t j) {
  return i + 2 <= a.size() && j + 2 <= b.size() && a.compare(i, 2, b, j, 2) == 0;
}

}  // namespace

// Returns the text at the caret as it is unless it starts with an ASCII letter. For a letter it
// goes back 4 bytes at a time to the start of the word, without entering the header.
std::string GetWordAtCaret(const PageMemory& memory, PageFileKind kind, int32_t caret_offset) {
  CPageTextReader reader;
  reader.AttachPage(memory, kind);
  // The text from s, cut to 30 bytes on a character boundary so that no half character
  // reaches a lexicon.
  auto text = [&](int32_t s) {
    return std::string(gbk::CutToBoundary(reader.GetRangeText(memory, kind, s, s + 1024),
                                          kWordAtCaretBytes));
  };
  const int32_t header = GetHeaderSize(kind);
  int32_t s = std::max(caret_offset, header);
  std::string t = text(s);
  if (t.empty() || !IsAsciiLetter(t[0])) return t;
  std::string c = t;
  int32_t r = s;
  int32_t start;
  for (;;) {
    if (s - 4 < header) {
      start = s;
      break;
    }
    t = text(s - 4);
    // A letter, one or two blanks and then the text held in c mean that the step reached the
    // previous word: "e cat" after "cat" ends the search at r, the start of "cat".
    if (!t.empty() && IsAsciiLetter(t[0]) && At(t, 1, ' ') &&
        (SamePair(t, 2, c, 0) || (At(t, 2, ' ') && SamePair(t, 3, c, 0)))) {
      start = r;
      break;
    }
    // A step that adds no text leaves c and r alone, so r stays at the offset nearest the caret
    // that gives this text.
    if (t != c) {
      c = t;
      r = s - 4;
    }
    // The step back met something other than a letter, so the word starts at s, the last offset
    // whose text began with one.
    if (t.empty() || !IsAsciiLetter(t[0])) {
      start = s;
      break;
    }
    s -= 4;
  }
  return text(start);
}

}  // namespace quorvex
