// The page view's caret and paging decisions: moving the caret to a point or a mark, the
// Page Up and Page Down keys, and the paging commands.
#include <gtest/gtest.h>

#include "page/caret_moves.h"

namespace quorvex {
namespace {

// Actual size at 96 dpi (108 page units = 14 device units), a client of 821 x 621, a page
// of 9000 x 9000 page units, on page 2 of 5, scrolled to (0, 0).
ViewState View(ZoomMode mode = ZoomMode::Fixed) {
  ViewState v;
  v.geometry.zoom_mode = mode;
  RecalcPageLayout(&v.geometry, {true, false, 821, 621, 96, 9000, 9000});
  // Pages count from 0, so with five pages the last one is 4 and page 2 has neighbours on both
  // sides.
  v.current_page = 2;
  v.page_count = 5;
  v.page_width = 9000;
  return v;
}

TEST(CaretMoves, VisibleAreaLeavesOutTheMargin) {
  ViewState v = View();
  VisibleArea a = VisiblePageArea(v.geometry, 0, 0);
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.top, 0);
  // The visible area is the client less 21 device units each way: 821 - 21 = 800 and 621 - 21 =
  // 600. At 14 device units to 108 page units that is about 6171 by 4628 page units, which is why
  // the cases below use y = 8000 for a point out of view and 100 for one in view.
  EXPECT_EQ(a.right, v.geometry.DeviceToPage(800));
  EXPECT_EQ(a.bottom, v.geometry.DeviceToPage(600));
  EXPECT_TRUE(a.Contains(0, 0));
  // The right and bottom edges are outside the area, while the left and top edges belong to it.
  EXPECT_FALSE(a.Contains(a.right, 0));
  EXPECT_FALSE(a.Contains(0, a.bottom));
}

TEST(CaretMoves, MoveCaretTo) {
  const ViewState v = View();
  // The defaults describe a move that stays on page 2 and does nothing else, so each case names
  // only what differs from that.
  struct Expect {
    bool ignored = false;
    int page = 2, caret_page = 2;
    bool scroll = false, box = false, show = false, status = false, repaint = false;
  };
  struct Case {
    const char* what;
    int x, y, page, w, h;
    bool force;
    Expect e;
  };
  // A point out of view asks for a scroll, a change of page asks for a status update, and either
  // one asks for a repaint. Force makes the current page count as a change. A caret size other
  // than 0 asks for the box, and the plain caret is shown only when neither box nor repaint is
  // due.
  const Case cases[] = {
      {"no page", 100, 100, -1, 0, 0, false, {.ignored = true}},
      {"a negative page", 100, 100, -7, 0, 0, false, {.ignored = true}},
      {"same page, visible, no box", 100, 100, 2, 0, 0, false, {.show = true}},
      {"same page, visible, box", 100, 100, 2, 50, 108, false, {.box = true}},
      {"same page, out of view", 100, 8000, 2, 50, 108, false,
       {.scroll = true, .box = true, .repaint = true}},
      {"another page, visible", 100, 100, 4, 0, 0, false,
       {.page = 4, .caret_page = 4, .status = true, .repaint = true}},
      {"another page, out of view", 100, 8000, 0, 50, 108, false,
       {.page = 0, .caret_page = 0, .scroll = true, .box = true, .status = true, .repaint = true}},
      {"beyond the last page shows the last", 100, 100, 9, 0, 0, false,
       {.page = 4, .caret_page = 4, .status = true, .repaint = true}},
      {"forced: the current page as another", 100, 100, 2, 21, 108, true,
       {.box = true, .status = true, .repaint = true}},
  };
  for (const Case& c : cases) {
    // The call only returns a plan and the view is const, so every case starts again from page 2
    // at scroll (0, 0).
    const CaretMove m = PlanMoveCaretTo(c.x, c.y, c.page, c.w, c.h, v, c.force);
    EXPECT_EQ(m.ignored, c.e.ignored) << c.what;
    if (m.ignored) continue;
    EXPECT_EQ(m.page, c.e.page) << c.what;
    EXPECT_EQ(m.caret_page, c.e.caret_page) << c.what;
    EXPECT_EQ(m.scroll, c.e.scroll) << c.what;
    EXPECT_EQ(m.box_caret, c.e.box) << c.what;
    EXPECT_EQ(m.show_caret, c.e.show) << c.what;
    EXPECT_EQ(m.status, c.e.status) << c.what;
    EXPECT_EQ(m.repaint, c.e.repaint) << c.what;
  }
}

TEST(CaretMoves, ScrollTargetsCentreWidePagesAtFixedZoom) {
  // The rule applies to this view because its page is 9000 wide and the visible width less 371 is
  // only about 6171 - 371 = 5800.
  ViewState v = View();
  // Fixed zoom, page wider than the visible area less 371: x is put 371 units from the left.
  CaretMove m = PlanMoveCaretTo(2000, 8000, 2, 0, 0, v);
  // The target is 2000 - 371 = 1629 page units, turned into device units with the offset flag on;
  // the vertical target below is converted with it off.
  EXPECT_EQ(m.scroll_to.x, v.geometry.PageToDeviceX(2000 - 371, true));
  EXPECT_EQ(m.scroll_to.y, v.geometry.PageToDeviceY(8000, false));
  // A mark's target takes the vertical offset too.
  CaretMove g = PlanGoToMark(1, 2, Point{2000, 8000}, v);
  EXPECT_EQ(g.scroll_to.y, v.geometry.PageToDeviceY(8000, true));
  // Fit width: no horizontal scroll.
  ViewState fit = View(ZoomMode::FitWidth);
  EXPECT_EQ(PlanMoveCaretTo(2000, 8000, 2, 0, 0, fit).scroll_to.x, 0);
}

TEST(CaretMoves, GoToMark) {
  const ViewState v = View();
  struct Case {
    const char* what;
    int mark_class, page;
    Point caret;
    bool ignored, scroll, status, repaint, repaint_mark;
    int shown;
  };
  // A class of 0 or less, or a negative page, drops the request, and the remaining columns of
  // those rows are not compared. The mark alone is repainted only when it is on this page and in
  // view; otherwise the whole view is. Page 40 is brought back to the last page, 4.
  const Case cases[] = {
      {"class 0", 0, 3, {10, 10}, true, false, false, false, false, 2},
      {"negative class", -1, 2, {10, 10}, true, false, false, false, false, 2},
      {"negative page", 1, -3, {10, 10}, true, false, false, false, false, 2},
      {"this page, visible", 1, 2, {10, 10}, false, false, false, false, true, 2},
      {"this page, out of view", 2, 2, {10, 8000}, false, true, false, true, false, 2},
      {"another page", 10, 3, {10, 10}, false, false, true, true, false, 3},
      {"another page out of view", 1, 0, {10, 8000}, false, true, true, true, false, 0},
      {"past the last page", 1, 40, {10, 10}, false, false, true, true, false, 4},
  };
  for (const Case& c : cases) {
    const CaretMove m = PlanGoToMark(c.mark_class, c.page, c.caret, v);
    EXPECT_EQ(m.ignored, c.ignored) << c.what;
    if (m.ignored) continue;
    EXPECT_EQ(m.page, c.shown) << c.what;
    EXPECT_EQ(m.caret_page, c.shown) << c.what;
    EXPECT_EQ(m.scroll, c.scroll) << c.what;
    EXPECT_EQ(m.status, c.status) << c.what;
    EXPECT_EQ(m.repaint, c.repaint) << c.what;
    EXPECT_EQ(m.repaint_mark, c.repaint_mark) << c.what;
  }
}

TEST(CaretMoves, PageKeys) {
  using A = PageKeyMove::Action;
  struct Case {
    const char* what;
    bool down;
    int scroll_y, page;
    A action;
    int shown;
    bool to_bottom;
  };
  // Client 600 high over a total of 1000.
  const Case cases[] = {
      {"up inside the page", false, 10, 2, A::ScrollPage, 2, false},
      {"up at the top turns back, shown at its bottom", false, 0, 2, A::TurnPage, 1, true},
      {"up at the top of the first page", false, 0, 0, A::Nothing, 0, false},
      {"down inside the page", true, 398, 2, A::ScrollPage, 2, false},
      {"down at the bottom turns on, shown at its top", true, 399, 2, A::TurnPage, 3, false},
      {"down at the bottom of the last page", true, 400, 4, A::Nothing, 4, false},
  };
  for (const Case& c : cases) {
    // Down counts as at the bottom one unit early: 398 + 600 = 998 still scrolls, but 399 + 600 =
    // 999 already turns the page. Up needs no heights, since the top is scroll position 0.
    PageKeyMove m = c.down ? PlanPageDown(c.scroll_y, 600, 1000, c.page, 5)
                           : PlanPageUp(c.scroll_y, c.page);
    EXPECT_EQ(m.action, c.action) << c.what;
    EXPECT_EQ(m.page, c.shown) << c.what;
    EXPECT_EQ(m.to_bottom, c.to_bottom) << c.what;
  }
}

TEST(CaretMoves, PagingCommands) {
  struct Case {
    int id, current, count;
    bool enabled;
    int target;
  };
  // Command 32798 goes to page 0 and stays enabled even there, while 32801 goes to the last page
  // and is disabled once on it. 32799 and 32800 step by one and are disabled at the first and last
  // page. 32802 is not a paging command here, so it is disabled and has no target.
  const Case cases[] = {
      {32798, 0, 1, true, 0},  {32798, 3, 5, true, 0},   {32799, 0, 5, false, 0},
      {32799, 3, 5, true, 2},  {32800, 4, 5, false, 0},  {32800, 3, 5, true, 4},
      {32801, 4, 5, false, 0}, {32801, 1, 5, true, 4},   {32801, 0, 1, false, 0},
      {32802, 0, 5, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PagingCommandEnabled(c.id, c.current, c.count), c.enabled) << c.id << " " << c.current;
    auto t = PagingCommandTarget(c.id, c.current, c.count);
    // A target exists exactly when the command is enabled, so the 0 in the disabled rows is never
    // compared.
    EXPECT_EQ(t.has_value(), c.enabled) << c.id;
    if (t) {
      EXPECT_EQ(*t, c.target) << c.id;
    }
  }
}

}  // namespace
}  // namespace quorvex
