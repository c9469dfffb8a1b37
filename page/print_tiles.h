// Layout of page printing: the paper size in page units, the tiles of a job (several pages to a
// sheet, or one page over several sheets), the plan of sheets that a job prints, and the
// conversion from page units to printer units.
//
// All of it is plain arithmetic on page units (1/742 inch); divisions truncate.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvex {

// A place on the sheet for one page (several pages to a sheet), or the part of the page that
// one sheet shows (one page over several sheets). Page units.
struct PrintTile {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PrintTile&) const = default;
};

inline constexpr int kMaxPrintTiles = 1024;
inline constexpr int kPrintMargin = 146;   // around the usable paper, 5 mm
inline constexpr int kSheetOverlap = 438;  // shared by neighbouring sheets of one page
inline constexpr int kA4Width = 6132;      // 210 mm x 29.2
inline constexpr int kA4Height = 8672;     // 297 mm x 29.2

// The page-print scale list, index 0 to 8, in percent.
inline constexpr int kPrintScalePercents[9] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// The percentage of a scale-list index; 100 for an index outside the list (no selection).
int PrintScalePercent(int index);

struct PaperSize {
  int width = kA4Width;  // page units
  int height = kA4Height;
  bool fell_back = false;  // the printer gave no usable size; A4 is used both ways
};

// Paper size from the printer's millimetres (x 29.2, truncated). When either side is not
// positive the paper is unknown and A4 is used for both sides.
PaperSize PaperFromMillimetres(int width_mm, int height_mm);

struct TileLayout {
  std::vector<PrintTile> tiles;   // never more than kMaxPrintTiles
  bool turn = false;              // the paper is to be turned (portrait and landscape swap)
  bool page_over_sheets = false;  // one page over several sheets
};

// Tiles of a job for a page of w x h on paper of W x H (page units). `can_turn` is false when
// the printer cannot turn the paper; the tiles are then laid out for the sheet as it is.
// Every page that fits the usable paper lies wholly on it; a larger page is covered by the
// sheets' tiles to its last unit. The layout is empty only when the paper has no usable room
// or the page has no size.
TileLayout LayoutPrintTiles(int w, int h, int paper_w, int paper_h, bool can_turn = true);

// One page printed on a sheet at a tile offset (page units).
struct PlacedPage {
  int page = 0;
  int offset_x = 0, offset_y = 0;
  bool operator==(const PlacedPage&) const = default;
};

using PrintSheet = std::vector<PlacedPage>;

// The sheets that print pages first .. last (0-based, inclusive) with `layout`: several pages
// to a sheet at (tile left, tile top), or each page over its sheets at (-tile left, -tile top).
// `copies` are the copies the program prints itself (1 when the printer makes them): the whole
// range repeated when collating, each sheet repeated otherwise. An empty range, a negative
// first page or an empty layout plan no sheets.
std::vector<PrintSheet> PlanPrintSheets(const TileLayout& layout, int first, int last, int copies,
                                        bool collate);

// Page units to printer units, with a scale for each axis so that printers whose horizontal
// and vertical resolutions differ print the page undistorted.
struct PrintConversion {
  float ref_units = 0.0f;  // 108 once set up
  float scale_x = 0.0f;    // printer units that 108 page units cover across
  float scale_y = 0.0f;    // and down
  int offset_x = 0;        // offset of the current tile, page units
  int offset_y = 0;

  // (v, plus the tile offset when asked) x scale / ref_units + 0.5, truncated; v itself while
  // ref_units is 0.
  int ToDeviceX(int v, bool with_offset) const;
  int ToDeviceY(int v, bool with_offset) const;
};

// The conversion for a printer of dpi_x x dpi_y at `scale_percent` (100 for actual size).
PrintConversion MakePrintConversion(int dpi_x, int dpi_y, int scale_percent);

}  // namespace quorvex
