// The caret's walks over one page of the page stream: the caret character before and after
// the caret, line bounds, the vertical test, the first character of a page, the hit test of
// a click and the word at the caret.
//
// Positions: word indexes into the page memory (the caret's byte offset is twice its cell's
// index). Points are page units made origin-relative as the page drawing makes them (kinds
// 1-4 and 7 subtract the header origin); inside a vertical run a character's first word is
// its y and the line position its x.
//
// Forward walks step by the drawing counts of the cell walker. Backward walks go cell by cell
// (two words at a time), looking only at the Baseline and vertical-run cells they meet. Every
// walk stays within the page's [start, end) bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "page/page_table.h"

namespace quorvex {

// A caret character: a character cell whose code is 0x8580 or above (one-byte characters
// are passed over by the stepping keys).
constexpr uint16_t kFirstCaretCode = 0x8580;

struct CaretCell {
  int x = 0;          // page units, origin-relative
  int y = 0;
  int64_t index = 0;  // word index of the character cell
  bool operator==(const CaretCell&) const = default;
};

class CaretWalker {
 public:
  // `memory` must outlive the walker; `page` is the current page's entry.
  CaretWalker(const PageMemory& memory, PageFileKind kind, const PageTableEntry& page);

  // The start of the line that holds word index i: walking back from i (down to, not
  // including, the page start), the Baseline before the first jump of more than 50 units
  // between consecutive Baseline arguments; the page start when no Baseline is met.
  int64_t FindLineStartCell(int64_t i) const;
  // The end of the caret's line (argument `line_y`) walking forward from j: see the .cc.
  // Without a known line (`line_known` false) every Baseline counts as another line's.
  int64_t FindLineEndCell(int64_t j, int line_y, bool line_known = true) const;

  // The caret character before / after the caret's cell (`caret_offset`, bytes). Left never
  // leaves the caret's line; Right reaches the next characters of the line (and of a next
  // line whose first Baselines lie within 50 units of each other), keeping the line's y.
  bool CaretPrevChar(int32_t caret_offset, CaretCell* out) const;
  bool CaretNextChar(int32_t caret_offset, CaretCell* out) const;

  // Whether the cell at word index i lies in a vertical run (looking back from i - 2).
  bool IsVerticalAt(int64_t i) const;

  // The first character after a Baseline whose code is not the full-width space; nullopt when
  // the page has none (the caller then takes the point (1, 1)).
  std::optional<CaretCell> FirstCharOfPage() const;

  // The first character whose box (left and top inclusive, right and bottom exclusive)
  // contains the page point (x, y); the box's corner and the cell's index.
  std::optional<CaretCell> HitTestChar(int x, int y) const;

 private:
  uint16_t Word(int64_t i) const { return i < 0 ? 0 : memory_->Word(static_cast<size_t>(i)); }
  bool InPage(int64_t i) const { return i >= start_ && i < end_; }
  // Origin-relative character and line values.
  int CharValue(uint16_t w0, bool vertical) const { return w0 - (vertical ? oy_ : ox_); }
  int LineValue(uint16_t arg, bool vertical) const { return arg - (vertical ? ox_ : oy_); }

  const PageMemory* memory_;
  PageFileKind kind_;
  int64_t start_, end_;
  int ox_ = 0, oy_ = 0;
};

// The text at the caret for the word commands: the page text from the caret (an ASCII word
// from its first letter), at most 30 bytes cut on a character boundary.
std::string GetWordAtCaret(const PageMemory& memory, PageFileKind kind, int32_t caret_offset);

}  // namespace quorvex
