#include "page/print_tiles.h"

#include <algorithm>
#include <climits>

namespace quorvex {
namespace {

constexpr float kRefPerInch = 0.14555256f;  // 108 / 742

int Truncate(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

int Convert(int v, float scale, float ref_units) {
  if (ref_units == 0.0f) return v;
  const float t = static_cast<float>(v) * scale / ref_units;
  return Truncate(static_cast<double>(t) + 0.5);
}

// How many views of `view` units, `step` apart, it takes to show all of `len` units.
int64_t Cover(int64_t len, int64_t view, int64_t step) {
  if (len <= view) return 1;
  return (len - view + step - 1) / step + 1;
}

// Several pages of d x e to a sheet of sw x sh usable units. At least one tile, and no tile
// starts left of or above the sheet, so a page that fits the sheet is never cut off.
std::vector<PrintTile> GridTiles(int64_t sw, int64_t sh, int64_t d, int64_t e) {
  std::vector<PrintTile> tiles;
  if (sw < 2 * d && sh < 2 * e) {
    const int64_t left = std::max<int64_t>(0, (sw - d) / 2);
    const int64_t top = std::max<int64_t>(0, (sh - e) / 2);
    tiles.push_back({static_cast<int32_t>(left), static_cast<int32_t>(top),
                     static_cast<int32_t>(left + d), static_cast<int32_t>(top + e)});
    return tiles;
  }
  const int64_t columns = std::max<int64_t>(1, sw / d);
  const int64_t rows = std::max<int64_t>(1, sh / e);
  const int64_t mx = std::max<int64_t>(0, (sw - columns * d) / 2);
  const int64_t my = std::max<int64_t>(0, (sh - rows * e) / 2);
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < columns && tiles.size() < kMaxPrintTiles; ++c) {
      tiles.push_back({static_cast<int32_t>(mx + c * d), static_cast<int32_t>(my + r * e),
                       static_cast<int32_t>(mx + (c + 1) * d),
                       static_cast<int32_t>(my + (r + 1) * e)});
    }
  }
  return tiles;
}

// One page of w x h over sheets of sw x sh usable units whose tiles are step_x by step_y apart.
std::vector<PrintTile> SpreadTiles(int64_t w, int64_t h, int64_t sw, int64_t sh, int64_t step_x,
                                   int64_t step_y) {
  const int64_t columns = Cover(w, sw, step_x);
  const int64_t rows = Cover(h, sh, step_y);
  std::vector<PrintTile> tiles;
  for (int64_t r = 0; r < rows && tiles.size() < kMaxPrintTiles; ++r) {
    for (int64_t c = 0; c < columns && tiles.size() < kMaxPrintTiles; ++c) {
      tiles.push_back({static_cast<int32_t>(c * step_x), static_cast<int32_t>(r * step_y),
                       static_cast<int32_t>((c + 1) * step_x),
                       static_cast<int32_t>((r + 1) * step_y)});
    }
  }
  return tiles;
}

}  // namespace

int PrintScalePercent(int index) {
  return index >= 0 && index < 9 ? kPrintScalePercents[index] : 100;
}

PaperSize PaperFromMillimetres(int width_mm, int height_mm) {
  if (width_mm <= 0 || height_mm <= 0) return {kA4Width, kA4Height, true};
  // 29.2 page units to the millimetre, in whole numbers so that A4 comes out exact.
  const auto units = [](int mm) {
    return static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{mm} * 292 / 10));
  };
  return {units(width_mm), units(height_mm), false};
}

TileLayout LayoutPrintTiles(int w, int h, int paper_w, int paper_h, bool can_turn) {
  TileLayout out;
  const int64_t uw = static_cast<int64_t>(paper_w) - kPrintMargin;  // usable width
  const int64_t uh = static_cast<int64_t>(paper_h) - kPrintMargin;  // usable height
  if (w <= 0 || h <= 0 || uw <= kSheetOverlap || uh <= kSheetOverlap) return out;
  const int64_t d = static_cast<int64_t>(w) + kPrintMargin;
  const int64_t e = static_cast<int64_t>(h) + kPrintMargin;

  const bool fits_upright = w <= uw && h <= uh;
  const bool fits_turned = can_turn && w <= uh && h <= uw;
  if (fits_upright || fits_turned) {
    // Turned when the page only fits that way, or when at most two pages each way go on the
    // turned sheet.
    const bool few_turned = d <= uh && e <= uw && uh < 3 * d && uw < 3 * e;
    out.turn = fits_turned && (!fits_upright || few_turned);
    out.tiles = out.turn ? GridTiles(uh, uw, d, e) : GridTiles(uw, uh, d, e);
    return out;
  }

  out.page_over_sheets = true;
  if (can_turn && w <= uh) {
    out.turn = true;
    out.tiles = SpreadTiles(w, h, uh, uw, uh, uw - kSheetOverlap);
  } else {
    out.tiles = SpreadTiles(w, h, uw, uh, uw - kSheetOverlap, uh - kSheetOverlap);
  }
  return out;
}

std::vector<PrintSheet> PlanPrintSheets(const TileLayout& layout, int first, int last, int copies,
                                        bool collate) {
  std::vector<PrintSheet> once;
  if (layout.tiles.empty() || first < 0 || last < first) return once;
  if (layout.page_over_sheets) {
    for (int page = first; page <= last; ++page) {
      for (const PrintTile& t : layout.tiles) once.push_back({{page, -t.left, -t.top}});
    }
  } else {
    const int per_sheet = static_cast<int>(layout.tiles.size());
    for (int page = first; page <= last;) {
      PrintSheet sheet;
      for (int i = 0; i < per_sheet && page <= last; ++i, ++page) {
        sheet.push_back({page, layout.tiles[i].left, layout.tiles[i].top});
      }
      once.push_back(std::move(sheet));
    }
  }
  const int n = std::max(1, copies);
  std::vector<PrintSheet> plan;
  plan.reserve(once.size() * static_cast<size_t>(n));
  if (collate) {
    for (int k = 0; k < n; ++k) plan.insert(plan.end(), once.begin(), once.end());
  } else {
    for (const PrintSheet& s : once) plan.insert(plan.end(), static_cast<size_t>(n), s);
  }
  return plan;
}

int PrintConversion::ToDeviceX(int v, bool with_offset) const {
  return Convert(with_offset ? v + offset_x : v, scale_x, ref_units);
}

int PrintConversion::ToDeviceY(int v, bool with_offset) const {
  return Convert(with_offset ? v + offset_y : v, scale_y, ref_units);
}

PrintConversion MakePrintConversion(int dpi_x, int dpi_y, int scale_percent) {
  PrintConversion c;
  c.ref_units = 108.0f;
  const float factor = static_cast<float>(scale_percent) * 0.01f;
  c.scale_x = static_cast<float>(dpi_x) * kRefPerInch * factor;
  c.scale_y = static_cast<float>(dpi_y) * kRefPerInch * factor;
  return c;
}

}  // namespace quorvex
