// One display line of the source text in the editor's cell model: every byte column is one cell
// of the character width, a two-byte character (and a byte that begins no valid pair) takes two
// cells, a TAB runs to the next multiple of the tab size counted from the line's start. The
// layout, the caret, the hit test and the drawing all measure with these rules, so a character
// is drawn exactly where the caret and a click expect it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/text_store.h"

namespace quorvex {

class SourceMarkLookup;

// Cells of character `c` standing at cell `column` of its line.
inline int32_t CellWidthAt(const TextChar& c, int32_t column, int32_t tab_size) {
  return c.code == '\t' ? tab_size - column % tab_size : c.columns;
}

// The characters of one display line, the line end left out.
struct LineText {
  std::string bytes;             // at most 2 × wrap width bytes
  std::vector<uint8_t> classes;  // per byte: MarkClass of the character holding it
  std::vector<int32_t> cells;    // per byte: first cell of the character holding it
  int32_t width = 0;             // cells of the whole line
  bool line_end_shown = false;   // the line ends its paragraph and is shorter than the full width
};

// Fills `out` for the display line starting at `line_start`: its characters up to the line
// end, the end of the text or the start of the next display line (`next_line_start`, -1 when
// the text ends on this line), with the mark class of each from `marks` (nullptr: none).
void GetLineText(const TextStore& store, CTextPos line_start, TextOffset next_line_start,
                 int32_t wrap_width, int32_t tab_size, const SourceMarkLookup* marks,
                 LineText* out);

}  // namespace quorvex
