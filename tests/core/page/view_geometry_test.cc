// Page view geometry: conversions, layouts in every zoom mode, zoom steps, zoom commands and
// page turning on line scrolls.
#include <gtest/gtest.h>

#include "page/view_geometry.h"

namespace quorvex {
namespace {

// Lays out a 742 by 1000 page in a client of 2000 by 2000 and returns the filled geometry. At 96
// dpi and zoom 1 this makes 742 page units equal 96 device units, the ratio the tests below
// calculate with. The client is much larger than the page, so centring leaves offsets for the
// conversions to add.
PageGeometry FixedAt(float zoom, int dpi = 96) {
  PageGeometry g;
  g.zoom_mode = ZoomMode::Fixed;
  g.zoom = zoom;
  LayoutInput in{true, false, 2000, 2000, dpi, 742, 1000};
  RecalcPageLayout(&g, in);
  return g;
}

TEST(ViewGeometry, ConversionsAtActualSize) {
  PageGeometry g = FixedAt(1.0f);
  struct Case {
    int page, device;
  };
  // Results are rounded to the nearest unit: 108 x 96 / 742 = 13.97 gives 14.
  const Case cases[] = {{742, 96}, {108, 14}, {0, 0}, {371, 48}, {7420, 960}};
  for (const Case& c : cases) EXPECT_EQ(g.PageToDeviceX(c.page, false), c.device) << c.page;
  EXPECT_EQ(g.DeviceToPage(96), 742);
  // Going back need not be exact before rounding: 14 x 742 / 96 = 108.2, which rounds to 108.
  EXPECT_EQ(g.DeviceToPage(14), 108);
  EXPECT_EQ(g.PageToDeviceX(742, true), 96 + g.offset_x);
  EXPECT_EQ(g.PageToDeviceY(742, true), 96 + g.offset_y);
}

// With no layout done there is no scale yet, so lengths come back unscaled, while the offset is
// still added when the flag asks for it.
TEST(ViewGeometry, ConversionsBeforeTheFirstLayoutPassValuesThrough) {
  PageGeometry g;
  g.offset_x = 7;
  g.offset_y = 9;
  EXPECT_EQ(g.PageToDeviceX(500, false), 500);
  EXPECT_EQ(g.PageToDeviceX(500, true), 507);
  EXPECT_EQ(g.PageToDeviceY(500, true), 509);
  EXPECT_EQ(g.DeviceToPage(123), 123);
}

TEST(ViewGeometry, LayoutInEveryMode) {
  struct Case {
    const char* what;
    ZoomMode mode;
    float zoom_before;
    LayoutInput in;
    // Expected results. In the fit modes the layout replaces zoom_before with this value; in Fixed
    // mode the zoom stays as it was set.
    float zoom;
    ScrollSizes sizes;
    int offset_x, offset_y;
  };
  // The expected values take 21 off each client dimension before fitting or centring. Fit width:
  // 821 - 21 = 800, and 800 / 96 is the zoom. Fit page: 1100 units are 142.3 device units at zoom
  // 1, so (621 - 21) / 142.3 = 4.2159. Centring: (1021 - 21 - 96) / 2 = 452. The page steps are a
  // third of the client width and seven eighths of its height, cut to whole numbers, and the last
  // pair is a tenth of those.
  const Case cases[] = {
      {"fit width, wide page", ZoomMode::FitWidth, 1.0f, {true, false, 821, 700, 96, 742, 1000},
       800.0f / 96.0f, {800, 1078, 273, 612, 27, 61}, 0, 0},
      {"fixed, centred across", ZoomMode::Fixed, 1.0f, {true, false, 1021, 700, 96, 742, 1000},
       1.0f, {96, 129, 340, 612, 34, 61}, 452, 275},
      {"fit page, height decides", ZoomMode::FitPage, 1.0f, {true, false, 821, 621, 96, 742, 1100},
       4.215909f, {405, 600, 273, 543, 27, 54}, 197, 0},
      {"fit page, wider client", ZoomMode::FitPage, 1.0f, {true, false, 2021, 621, 96, 742, 1100},
       4.215909f, {405, 600, 673, 543, 67, 54}, 797, 0},
      {"fit page at 120 dpi", ZoomMode::FitPage, 1.0f, {true, false, 400, 300, 120, 5000, 7000},
       0.24645f, {199, 279, 133, 262, 13, 26}, 90, 0},
      {"fixed 200%", ZoomMode::Fixed, 2.0f, {true, false, 400, 300, 96, 742, 1000},
       2.0f, {192, 259, 133, 262, 13, 26}, 93, 10},
  };
  for (const Case& c : cases) {
    PageGeometry g;
    g.zoom_mode = c.mode;
    g.zoom = c.zoom_before;
    ScrollSizes s = RecalcPageLayout(&g, c.in);
    EXPECT_NEAR(g.zoom, c.zoom, 1e-4) << c.what;
    EXPECT_EQ(g.ref_units, 108.0f) << c.what;
    EXPECT_EQ(s, c.sizes) << c.what << ": " << s.total_x << "x" << s.total_y << " page "
                          << s.page_x << "," << s.page_y;
    EXPECT_EQ(g.offset_x, c.offset_x) << c.what;
    EXPECT_EQ(g.offset_y, c.offset_y) << c.what;
  }
  // The fit-width example: scale = 96 x 8.333 x 108/742.
  PageGeometry g;
  // No mode is set here, so this also pins that a fresh geometry fits the width.
  RecalcPageLayout(&g, {true, false, 821, 700, 96, 742, 1000});
  EXPECT_NEAR(g.scale, 96.0 * (800.0 / 96.0) * 108.0 / 742.0, 1e-3);
}

TEST(ViewGeometry, NothingToLayOutScrollsOver800By600) {
  const LayoutInput inputs[] = {
      {false, false, 821, 700, 96, 742, 1000},  // no page memory
      {true, true, 821, 700, 96, 742, 1000},    // the source pane alone
      {true, false, 821, 700, 96, 0, 1000},     // a page of no width
      {true, false, 821, 700, 96, 742, 0},      // nor height
  };
  for (const LayoutInput& in : inputs) {
    PageGeometry g;
    ScrollSizes s = RecalcPageLayout(&g, in);
    EXPECT_EQ(s.total_x, 800);
    EXPECT_EQ(s.total_y, 600);
    EXPECT_EQ(g.ref_units, 0.0f);  // untouched
  }
}

TEST(ViewGeometry, ClientNarrowerThanItsMarginKeepsAPositiveZoom) {
  PageGeometry g;
  // The 10 wide client is smaller than the 21 taken off it, so a plain fit would give a negative
  // zoom; the lower bound of 0.05 applies instead.
  ScrollSizes s = RecalcPageLayout(&g, {true, false, 10, 10, 96, 742, 1000});
  EXPECT_FLOAT_EQ(g.zoom, 0.05f);
  EXPECT_GT(s.total_x, 0);
  EXPECT_GT(s.total_y, 0);
}

TEST(ViewGeometry, ZoomToolSteps) {
  float z = 1.0f;
  // A step out takes off 0.25, but one that would reach zero is not taken, so 0.25 stays 0.25
  // rather than dropping to the 0.05 floor.
  const float out_steps[] = {0.75f, 0.5f, 0.25f, 0.25f, 0.25f};
  for (float expected : out_steps) {
    z = ZoomStep(2, z);
    EXPECT_FLOAT_EQ(z, expected);
  }
  EXPECT_FLOAT_EQ(ZoomStep(2, 0.41f), 0.16f);
  // A step in is capped at 10: 9.9 + 0.25 would be 10.15.
  EXPECT_FLOAT_EQ(ZoomStep(1, 9.9f), 10.0f);
  EXPECT_FLOAT_EQ(ZoomStep(1, 10.0f), 10.0f);
  EXPECT_FLOAT_EQ(ZoomStep(1, 0.25f), 0.5f);
  EXPECT_FLOAT_EQ(ZoomStep(0, 0.01f), 0.05f);
}

TEST(ViewGeometry, ZoomCommands) {
  struct Case {
    int id;
    ZoomMode mode;
    float zoom;
  };
  // The zoom of 0 in the two fit rows is a filler, which the loop does not compare.
  const Case cases[] = {{32787, ZoomMode::Fixed, 1.0f},    {32788, ZoomMode::FitPage, 0},
                        {32789, ZoomMode::FitWidth, 0},    {32790, ZoomMode::Fixed, 4.0f},
                        {32791, ZoomMode::Fixed, 3.0f},    {32792, ZoomMode::Fixed, 2.0f},
                        {32793, ZoomMode::Fixed, 1.5f},    {32794, ZoomMode::Fixed, 1.25f},
                        {32795, ZoomMode::Fixed, 0.75f},   {32796, ZoomMode::Fixed, 0.5f},
                        {32797, ZoomMode::Fixed, 0.25f}};
  for (const Case& c : cases) {
    auto cmd = ZoomCommandFor(c.id);
    // Must be an assert, since the lines after it dereference the optional.
    ASSERT_TRUE(cmd.has_value()) << c.id;
    EXPECT_EQ(cmd->mode, c.mode) << c.id;
    if (c.mode == ZoomMode::Fixed) {
      EXPECT_FLOAT_EQ(cmd->zoom, c.zoom) << c.id;
    }
  }
  EXPECT_FALSE(ZoomCommandFor(32798).has_value());
}

TEST(ViewGeometry, LineScrollsTurnThePageAtItsEdges) {
  PageGeometry g = FixedAt(1.0f);  // 108 page units = 14 device units
  // Changes the view height after the layout; the scale from FixedAt stays, so the unit ratio
  // still holds.
  g.cy_client = 700;
  // Page height 5600 page units, about 724 device units: the visible area reaches the
  // bottom (within 30 units) from a scroll position of about 20.
  const int page_height = 5600;
  struct Case {
    bool down;
    int scroll_y;
    bool arrow;
    LineScrollAction action;
  };
  // At scroll 30 the view bottom is DeviceToPage(730) + 30 = 5672, past 5600, so the page turns.
  // With the arrow flag set the same edge gives Nothing, and scrolling up behaves alike at
  // position 0.
  const Case cases[] = {
      {true, 0, false, LineScrollAction::Scroll},
      {true, 0, true, LineScrollAction::Scroll},
      {true, 30, false, LineScrollAction::PageDown},
      {true, 30, true, LineScrollAction::Nothing},
      {false, 0, false, LineScrollAction::PageUp},
      {false, 0, true, LineScrollAction::Nothing},
      {false, 1, false, LineScrollAction::Scroll},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideLineScroll(c.down, c.scroll_y, g, page_height, c.arrow), c.action)
        << c.down << " " << c.scroll_y << " " << c.arrow;
  // The edge, worked out by hand: at 96 dpi and zoom 1 a device unit is 742 / 96 page units,
  // so DeviceToPage(720) = 5565 and DeviceToPage(721) = 5572.73 + 0.5 -> 5573. With the client
  // 700 high the bottom of the view at scroll 21 lies 5573 + 30 = 5603 units down.
  struct Edge {
    // Heights one unit apart show that reaching the edge exactly already turns the page: at scroll
    // 20 the bottom is 5565 + 30 = 5595, which turns a page 5595 high but scrolls one of 5596.
    int page_height, scroll_y;
    LineScrollAction action;
  } edges[] = {
      {5603, 20, LineScrollAction::Scroll},   {5603, 21, LineScrollAction::PageDown},
      {5604, 21, LineScrollAction::Scroll},   {5604, 22, LineScrollAction::PageDown},
      {5595, 20, LineScrollAction::PageDown}, {5596, 20, LineScrollAction::Scroll},
  };
  for (const Edge& e : edges)
    EXPECT_EQ(DecideLineScroll(true, e.scroll_y, g, e.page_height, false), e.action)
        << e.page_height << " at " << e.scroll_y;
  // The same edge found by walking the scroll positions.
  int py = 0;
  while (g.DeviceToPage(py + g.cy_client) + 30 < page_height) ++py;
  // The walk stops at 21, the first position where the bottom is reached (5603 against 5600), so
  // 20 must still scroll.
  EXPECT_EQ(DecideLineScroll(true, py - 1, g, page_height, false), LineScrollAction::Scroll);
  EXPECT_EQ(DecideLineScroll(true, py, g, page_height, false), LineScrollAction::PageDown);
}

}  // namespace
}  // namespace quorvex
