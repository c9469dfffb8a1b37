/*
 * Steps through the store one character at a time and turns a display line into parallel per-byte
 * arrays of text, mark class and first cell.
 */
#include "editor/line_text.h"

#include "editor/source_mark_lookup.h"

namespace quorvex {

void GetLineText(const TextStore& store, CTextPos line_start, TextOffset next_line_start,
                 int32_t wrap_width, int32_t tab_size, const SourceMarkLookup* marks,
                 LineText* out) {
  out->bytes.clear();
  out->classes.clear();
  out->cells.clear();
  out->width = 0;
  out->line_end_shown = false;
  if (line_start.IsNone()) return;
  const int32_t full = 2 * wrap_width;
  CTextPos pos = line_start;
  for (;;) {
    const TextChar c = store.CharAt(pos);
    if (c.bytes == 0) break;
    if (c.code == '\r') {
      out->line_end_shown = out->width < full;
      break;
    }
    const TextOffset at = pos.Absolute();
    if (next_line_start >= 0 && at >= next_line_start) break;
    const int32_t w = CellWidthAt(c, out->width, tab_size);
    // A character that would cross the full width ends the line: at 79 of 80 cells, a two-cell
    // character is left out. The first character is taken whatever its width.
    if (out->width + w > full && out->width > 0) break;
    const uint8_t cls = marks ? marks->ClassAt(at) : 0;
    out->bytes.append(pos.GetPtr(), 1);
    if (c.bytes == 2) out->bytes.push_back(static_cast<char>(c.code >> 8));
    for (int32_t i = 0; i < c.bytes; ++i) {
      out->classes.push_back(cls);
      out->cells.push_back(out->width);
    }
    out->width += w;
    pos = store.StepChar(pos);
  }
}

}  // namespace quorvex
