// Drawing one display line of the source text onto a Canvas, cell by cell in the cell model of
// line_text.h: each character at its first cell, in the colour of the mark covering it, the
// page-file symbol codes through the glyph fonts, blank cells for a TAB, and the line-end mark
// behind a line that ends its paragraph (on screen only). The editor's screen and its tests
// draw through here.
#pragma once

#include <cstdint>

#include "editor/line_text.h"
#include "platform/canvas.h"

namespace quorvex {

class CGlyphFontSet;

struct LineMetrics {
  int32_t char_width = 8;    // one cell, in device units
  int32_t font_height = 16;  // the editor font's height
};

// Text colour of a mark class: 1 red, 2 magenta, 10 blue, anything else black.
Color MarkClassColor(uint8_t cls);

// The two-byte codes (first byte × 256 + second byte) that are page-file symbols drawn with
// the glyph fonts rather than the text font.
bool IsSourceSymbolCode(uint16_t code);

// Draws `line` with its first cell at (x, y) and returns the x behind its last cell.
// `glyphs` (nullptr: the symbols are drawn as text) provides the symbol glyphs.
int DrawLineText(Canvas& canvas, int x, int y, const LineText& line, const LineMetrics& metrics,
                 const CGlyphFontSet* glyphs, bool show_line_end);

// The line-end mark: a 1-bit bitmap of kLineEndMarkWidth × kLineEndMarkHeight pixels.
inline constexpr int kLineEndMarkWidth = 8;
inline constexpr int kLineEndMarkHeight = 12;
void DrawLineEndMark(Canvas& canvas, int x, int y);

}  // namespace quorvex
