/*
 * Turns a client size, a resolution and a page size into a zoom, a scale and centring offsets, and
 * converts lengths between page and device units with them. RecalcPageLayout writes the shared
 * PageGeometry; the conversions and DecideLineScroll read it, so their answers belong to the last
 * layout. Before the first one, lengths come back unchanged. ZoomStep and ZoomCommandFor touch no
 * geometry.
 */
#include "page/view_geometry.h"

#include <climits>

#include "platform/command_ids.h"

namespace quorvex {
namespace {

// The fit zooms never go below the zoom-out floor: a client narrower than its 21-unit margin
// would otherwise give a negative zoom and negative scroll sizes.
constexpr float kMinZoom = 0.05f;
constexpr float kMaxZoom = 10.0f;
constexpr float kInversePageUnits = 1.0f / 742.0f;        // held as a float, as the view holds it
constexpr float kRefPerInch = 108.0f / 742.0f;
constexpr int kClientMargin = 21;

// Truncation towards zero of a value that a corrupt page size may push past the int range.
int Truncate(double v) {
  // NaN would pass both bound tests below, and casting it to int is undefined.
  if (!(v == v)) return 0;  // NaN
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// At 96 dpi and zoom 1 the scale is about 13.97, so 742 units give 742 x 13.97 / 108 = 96 pixels.
// Adding 0.5 rounds to nearest only from zero up: an exact -3 becomes -2.
int Convert(int v, float scale, float ref_units) {
  if (ref_units == 0.0f) return v;
  const float t = static_cast<float>(v) * scale / ref_units;
  return Truncate(static_cast<double>(t) + 0.5);
}

}  // namespace

int PageGeometry::PageToDeviceX(int v, bool with_offset) const {
  return Convert(v, scale, ref_units) + (with_offset ? offset_x : 0);
}

int PageGeometry::PageToDeviceY(int v, bool with_offset) const {
  return Convert(v, scale, ref_units) + (with_offset ? offset_y : 0);
}

int PageGeometry::DeviceToPage(int d) const {
  if (scale == 0.0f) return d;
  const float t = static_cast<float>(d) * ref_units / scale;
  return Truncate(static_cast<double>(t) + 0.5);
}

ScrollSizes DefaultScrollSizes() {
  ScrollSizes s;
  s.total_x = 800;
  s.total_y = 600;
  s.page_x = s.total_x / 10;
  s.page_y = s.total_y / 10;
  s.line_x = s.page_x / 10;
  s.line_y = s.page_y / 10;
  return s;
}

ScrollSizes RecalcPageLayout(PageGeometry* g, const LayoutInput& in) {
  // A page of no width or height has no zoom to fit: it is laid out as no page at all.
  if (!in.has_page_memory || in.source_pane_only || in.page_width <= 0 || in.page_height <= 0)
    return DefaultScrollSizes();
  // Kept beyond this call: DecideLineScroll needs cy_client to find the bottom of the visible
  // area.
  g->cx_client = in.client_width;
  g->cy_client = in.client_height;
  const float dpi = static_cast<float>(in.dpi);
  // At 96 dpi a page 5936 units wide covers 768 pixels at zoom 1, so a client of 1021 gives 1000 /
  // 768, about 1.30.
  const float zx = static_cast<float>(g->cx_client - kClientMargin) /
                   (static_cast<float>(in.page_width) * dpi * kInversePageUnits);
  const float zy = static_cast<float>(g->cy_client - kClientMargin) /
                   (static_cast<float>(in.page_height) * dpi * kInversePageUnits);
  if (g->zoom_mode == ZoomMode::FitWidth) {
    g->zoom = zx;
  } else if (g->zoom_mode == ZoomMode::FitPage) {
    g->zoom = zx < zy ? zx : zy;
  }
  // The negated comparison also sends a NaN zoom to the floor.
  if (g->zoom_mode != ZoomMode::Fixed && !(g->zoom >= kMinZoom)) g->zoom = kMinZoom;
  g->ref_units = 108.0f;
  // Needs the zoom chosen above, and must precede the totals, which convert through scale and
  // ref_units.
  g->scale = dpi * g->zoom * kRefPerInch;

  ScrollSizes s;
  // Both totals with the horizontal conversion, as the view does.
  s.total_x = g->PageToDeviceX(in.page_width, false);
  s.total_y = g->PageToDeviceX(in.page_height, false);
  s.page_x = g->cx_client / 3;
  // Paging by seven eighths keeps an eighth of the old view in sight: a height of 800 pages by
  // 700.
  s.page_y = g->cy_client * 7 / 8;
  s.line_x = s.page_x / 10;
  s.line_y = s.page_y / 10;
  // A 768-pixel page in a client of 1021 gets (1021 - 768 - 21) / 2 = 116.
  g->offset_x = s.total_x < g->cx_client - kClientMargin
                    ? (g->cx_client - s.total_x - kClientMargin) / 2
                    : 0;
  g->offset_y = s.total_y < g->cy_client - kClientMargin
                    ? (g->cy_client - s.total_y - kClientMargin) / 2
                    : 0;
  return s;
}

float ZoomStep(int tool, float zoom) {
  // Zooming out from 0.5 gives 0.25, and a further click leaves it there.
  if (tool == 1) {
    zoom += 0.25f;
  } else if (tool == 2 && zoom > 0.4f) {
    zoom -= 0.25f;
  }
  if (zoom > kMaxZoom) zoom = kMaxZoom;
  if (zoom < kMinZoom) zoom = kMinZoom;
  return zoom;
}

std::optional<ZoomCommand> ZoomCommandFor(int command_id) {
  switch (command_id) {
    case cmd::kZoomActualSize: return ZoomCommand{ZoomMode::Fixed, 1.0f};
    case cmd::kZoomFitPage: return ZoomCommand{ZoomMode::FitPage, 0.0f};
    case cmd::kZoomFitWidth: return ZoomCommand{ZoomMode::FitWidth, 0.0f};
    case cmd::kZoom400: return ZoomCommand{ZoomMode::Fixed, 4.0f};
    case cmd::kZoom300: return ZoomCommand{ZoomMode::Fixed, 3.0f};
    case cmd::kZoom200: return ZoomCommand{ZoomMode::Fixed, 2.0f};
    case cmd::kZoom150: return ZoomCommand{ZoomMode::Fixed, 1.5f};
    case cmd::kZoom125: return ZoomCommand{ZoomMode::Fixed, 1.25f};
    case cmd::kZoom75: return ZoomCommand{ZoomMode::Fixed, 0.75f};
    case cmd::kZoom50: return ZoomCommand{ZoomMode::Fixed, 0.5f};
    case cmd::kZoom25: return ZoomCommand{ZoomMode::Fixed, 0.25f};
    default: return std::nullopt;
  }
}

LineScrollAction DecideLineScroll(bool down, int scroll_y, const PageGeometry& g,
                                  int page_height, bool arrow_key_scroll) {
  if (down) {
    // At 96 dpi and zoom 1 a visible bottom at pixel 1000 is page unit 7729, so a page 7759 units
    // high turns while one of 7760 still scrolls.
    if (g.DeviceToPage(scroll_y + g.cy_client) + 30 >= page_height)
      return arrow_key_scroll ? LineScrollAction::Nothing : LineScrollAction::PageDown;
    return LineScrollAction::Scroll;
  }
  if (scroll_y == 0) return arrow_key_scroll ? LineScrollAction::Nothing : LineScrollAction::PageUp;
  return LineScrollAction::Scroll;
}

}  // namespace quorvex
