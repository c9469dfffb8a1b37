// Geometry of the page view: zoom, scale, centring and the conversions between page units
// (1/742 inch) and device units (pixels of the view), the scroll sizes of a layout, zoom
// steps of the mouse tools, and page turning on line scrolls.
//
// The arithmetic follows the view exactly: factors are single-precision floats, conversions
// truncate towards zero after adding 0.5.
#pragma once

#include <cstdint>
#include <optional>

namespace quorvex {

enum class ZoomMode : int32_t {
  FitWidth = 0,  // the zoom follows the client width
  FitPage = 1,   // the whole page fits the client
  Fixed = 2,     // the zoom stays as set
};

// The view's layout fields (CQuorvexView m_cxClient .. m_nZoomMode).
struct PageGeometry {
  int32_t cx_client = 0;   // client width at the last layout, device units
  int32_t cy_client = 0;
  float ref_units = 0.0f;  // 0 until the first layout, then 108
  float scale = 0.0f;      // device units that 108 page units cover
  float zoom = 1.0f;
  int32_t offset_x = 0;    // centring offsets, device units
  int32_t offset_y = 0;
  ZoomMode zoom_mode = ZoomMode::FitWidth;

  // Page units to device units: v x scale / ref_units + 0.5, truncated; v itself before the
  // first layout. Plus the centring offset when `with_offset`.
  int PageToDeviceX(int v, bool with_offset) const;
  int PageToDeviceY(int v, bool with_offset) const;
  // A device length to page units, without offset: d x ref_units / scale + 0.5, truncated; d
  // itself while the scale is 0.
  int DeviceToPage(int d) const;
};

// What a layout sets on the scroll bars, in device units.
struct ScrollSizes {
  int total_x = 0, total_y = 0;
  int page_x = 0, page_y = 0;
  int line_x = 0, line_y = 0;
  bool operator==(const ScrollSizes&) const = default;
};

struct LayoutInput {
  bool has_page_memory = false;
  bool source_pane_only = false;  // the document shows the source-text pane alone
  int client_width = 0;
  int client_height = 0;
  int dpi = 96;        // horizontal logical pixels per inch, for both axes
  int page_width = 0;  // page units
  int page_height = 0;
};

// The scroll sizes when there is nothing to lay out: 800 x 600 with the default steps.
ScrollSizes DefaultScrollSizes();

// Recomputes zoom (in the fit modes), scale and centring offsets into *g and returns the
// scroll sizes. Without page memory, with the source pane alone, or for a page of no width
// or height, *g is left as it is and the 800 x 600 default is returned.
ScrollSizes RecalcPageLayout(PageGeometry* g, const LayoutInput& in);

// The zoom after a click with the zoom-in tool (1) or the zoom-out tool (2): in by 0.25, out
// by 0.25 only while above 0.4; then held within [0.05, 10].
float ZoomStep(int tool, float zoom);

// The zoom commands: the mode they set and, for fixed zooms, the factor.
struct ZoomCommand {
  ZoomMode mode;
  float zoom;  // meaningful for ZoomMode::Fixed
};
std::optional<ZoomCommand> ZoomCommandFor(int command_id);

// What a line scroll of the vertical bar does.
enum class LineScrollAction { Scroll, PageDown, PageUp, Nothing };
// Line down: when the visible area reaches to within 30 page units of the page bottom, it
// turns the page (Page Down) instead of scrolling, or does nothing while an Up or Down key's
// own scroll is under way. Line up at the top likewise turns back (Page Up).
LineScrollAction DecideLineScroll(bool down, int scroll_y, const PageGeometry& g,
                                  int page_height, bool arrow_key_scroll);

}  // namespace quorvex
