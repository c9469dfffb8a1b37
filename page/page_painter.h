// Drawing a page of a page file onto a Canvas: hanzi in the system's Chinese typefaces, every
// other character with the glyph fonts, rules, polylines and box outlines, all scaled from
// page units by the view's geometry; characters covered by marks in the mark's colour. One
// painter serves the page view, page images and page printing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "page/glyph_font.h"
#include "page/page_source.h"
#include "page/print_tiles.h"
#include "page/view_geometry.h"
#include "platform/canvas.h"

namespace quorvex {

inline constexpr Color kErrorColor = Rgb(255, 0, 0);
inline constexpr Color kSuspectColor = Rgb(255, 0, 255);
inline constexpr Color kFindColor = Rgb(0, 0, 255);
inline constexpr Color kLightGrey = Rgb(192, 192, 192);  // the view's background
inline constexpr Color kWindowColor = Rgb(255, 255, 255);  // the paper

// What one call draws.
struct PagePaintInput {
  const PageMemory* memory = nullptr;
  PageFileKind kind = kNotAPageFile;
  PageTableEntry page;  // the page's bounds (word indexes)
  int page_index = 0;
  std::span<const PageMark> results;
  std::span<const PageMark> find_marks;
};

// The input for the current page of a source (an empty page when there is none).
PagePaintInput CurrentPageInput(const PageSource& source);

// Whether the drawing, printing and caret subtract the header origin (kinds 1-4 and 7).
bool UsesPageOrigin(PageFileKind kind);

// The colour of the character whose cell starts at word index `word` on page `page`, from a
// mark block; nullopt when no mark covers it. An error and a suspect mark on one character
// show the error.
std::optional<Color> GetMarkColor(std::span<const PageMark> marks, int64_t word, int page);

// The top-left corner of a device box {x, y, w, h} moved so that a symbol turned by `angle`
// degrees about its centre stays in its place.
Point AdjustRotatedBox(Point corner, int w, int h, int angle);

// Typeface of a page font number in a file of `kind`.
Typeface HanziTypeface(int font_number, PageFileKind kind);

// Draws the page's cells. Characters whose box misses the canvas's paint region are skipped
// before any colour lookup.
void DrawPage(Canvas& canvas, const PageGeometry& geometry, const PagePaintInput& input,
              const CGlyphFontSet& glyphs);

// How a page prints: marks in their colours, or black with underlines (a double one under a
// suspect character, a thick one under an error); `aborted` is asked before each cell and stops
// the page once it says yes.
struct PrintPagePolicy {
  bool color = true;
  std::function<bool()> aborted;
};

// The same walk as DrawPage, onto a printer at the conversion's scales and tile offset: rules
// and boxes in black lines 3 printer units wide, no clip test, a character printed when its
// page position is not negative and its printer position not left of or above -150, the
// results' marks only (find hits print plain).
void PrintPage(Canvas& canvas, const PrintConversion& conversion, const PagePaintInput& input,
               const CGlyphFontSet& glyphs, const PrintPagePolicy& policy);

// The marks of black-and-white printing, in printer units, for a character at (x, y) of w x h:
// two lines of pen p = h / 16 (1 to 72) at y + 2 + h and y + 2 + h + 2p, or one line of pen
// p = h / 6 (4 to 144) at y + p / 2 + h + 2, from x to x + w.
void PrintDoubleUnderline(Canvas& canvas, int x, int y, int w, int h);
void PrintThickUnderline(Canvas& canvas, int x, int y, int w, int h);

// The view's background: light grey over `area` (the client, widened to the scroll total),
// then the paper (the page size plus 92 units each way from the page's corner) framed in
// black with a four-unit shadow 3 units right of and below it.
void DrawPageBackground(Canvas& canvas, const PageGeometry& geometry, int page_width,
                        int page_height, const Rect& area);

}  // namespace quorvex
