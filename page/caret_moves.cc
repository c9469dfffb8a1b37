/*
 * Works out plans for caret and paging moves from the arguments alone, keeping no state between
 * calls. The two caret planners turn the scroll position into a visible page area, fill in the
 * scroll target, and then branch on whether the shown page changes. The paging keys scroll first
 * and turn the page only at its edge, while a paging command is checked for being enabled before
 * its target is computed.
 */
#include "page/caret_moves.h"

#include <algorithm>

#include "platform/command_ids.h"

namespace quorvex {
namespace {

constexpr int kClientMargin = 21;
// Half the default page width: a scroll target puts the point this far from the left edge.
constexpr int kHalfPage = 371;

// Limits the upper end only, so callers turn negative pages away first. Page 7 of 5 becomes 4, and
// an empty document gives 0.
int ClampPage(int page, int page_count) { return std::min(page, std::max(page_count - 1, 0)); }

}  // namespace

// The margin is taken off in device units, before the conversion to page units.
VisibleArea VisiblePageArea(const PageGeometry& g, int scroll_x, int scroll_y) {
  return VisibleArea{g.DeviceToPage(scroll_x), g.DeviceToPage(scroll_y),
                     g.DeviceToPage(scroll_x + g.cx_client - kClientMargin),
                     g.DeviceToPage(scroll_y + g.cy_client - kClientMargin)};
}

CaretMove PlanMoveCaretTo(int x, int y, int page, int w, int h, const ViewState& view,
                          bool force_other_page) {
  CaretMove m;
  // Only -1 means "no page"; any other negative page would index the page table outside it.
  if (page < 0) {
    m.ignored = true;
    return m;
  }
  const PageGeometry& g = view.geometry;
  const VisibleArea area = VisiblePageArea(g, view.scroll_x, view.scroll_y);
  // The page counts as wide once it exceeds the view less half a page: in a view 1000 wide, a 700
  // page does, as 700 > 629. Otherwise the horizontal target is 0.
  const bool fixed_and_wide =
      g.zoom_mode == ZoomMode::Fixed && view.page_width > area.right - area.left - kHalfPage;
  // Filled in even when no scroll follows; it counts only when `scroll` is set.
  m.scroll_to = Point{fixed_and_wide ? g.PageToDeviceX(x - kHalfPage, true) : 0,
                      g.PageToDeviceY(y, false)};
  const bool visible = area.Contains(x, y);
  const bool box = w > 0 && h > 0;
  // On the same page a visible point needs just the caret or its box. A hidden one needs a scroll
  // and a repaint, but no new status text, as the page number stays.
  if (page == view.current_page && !force_other_page) {
    m.page = view.current_page;
    m.caret_page = page;
    if (visible) {
      m.box_caret = box;
      m.show_caret = !box;
      return m;
    }
    m.scroll = true;
    m.box_caret = box;
    m.repaint = true;
    return m;
  }
  // The caret's page is the page shown, so the caret shows there.
  m.page = ClampPage(page, view.page_count);
  m.caret_page = m.page;
  // Visibility is judged by the scroll position before the page turns, so a point already inside
  // that area causes no scroll.
  m.scroll = !visible;
  m.box_caret = box;
  m.status = true;
  m.repaint = true;
  return m;
}

CaretMove PlanGoToMark(int mark_class, int mark_page, Point caret, const ViewState& view) {
  CaretMove m;
  if (mark_class < 1 || mark_page < 0) {
    m.ignored = true;
    return m;
  }
  const PageGeometry& g = view.geometry;
  const VisibleArea area = VisiblePageArea(g, view.scroll_x, view.scroll_y);
  // Stricter than in PlanMoveCaretTo: the page must exceed the whole view, so a 700 page in a 1000
  // view keeps the horizontal target at 0.
  const bool fixed_and_wide =
      g.zoom_mode == ZoomMode::Fixed && view.page_width > area.right - area.left;
  m.scroll_to = Point{fixed_and_wide ? g.PageToDeviceX(caret.x - kHalfPage, true) : 0,
                      g.PageToDeviceY(caret.y, true)};
  const bool visible = area.Contains(caret.x, caret.y);
  if (mark_page != view.current_page) {
    m.page = ClampPage(mark_page, view.page_count);
    m.caret_page = m.page;
    m.scroll = !visible;
    m.status = true;
    m.repaint = true;
    return m;
  }
  m.page = view.current_page;
  m.caret_page = view.current_page;
  if (!visible) {
    m.scroll = true;
    m.repaint = true;
  } else {
    // The mark is already in view on the shown page, so repainting its rectangle is enough.
    m.repaint_mark = true;
  }
  return m;
}

PageKeyMove PlanPageUp(int scroll_y, int current_page) {
  PageKeyMove m;
  m.page = current_page;
  // Any remaining scroll, even 1 unit, is used up before the page turns. At the top of page 0 the
  // action stays Nothing.
  if (scroll_y > 0) {
    m.action = PageKeyMove::Action::ScrollPage;
  } else if (current_page > 0) {
    m.action = PageKeyMove::Action::TurnPage;
    m.page = current_page - 1;
    m.to_bottom = true;
  }
  return m;
}

PageKeyMove PlanPageDown(int scroll_y, int cy_client, int total_y, int current_page,
                         int page_count) {
  PageKeyMove m;
  m.page = current_page;
  // The bottom counts as reached one unit early: with a total of 2000 and a client of 800, 1198
  // still scrolls and 1199 turns the page.
  if (scroll_y + cy_client < total_y - 1) {
    m.action = PageKeyMove::Action::ScrollPage;
  } else if (current_page < page_count - 1) {
    m.action = PageKeyMove::Action::TurnPage;
    m.page = current_page + 1;
  }
  return m;
}

std::optional<int> PagingCommandTarget(int command_id, int current_page, int page_count) {
  // Asked first so that stepping back from page 0 or on from the last page gives no target instead
  // of a page outside the document.
  if (!PagingCommandEnabled(command_id, current_page, page_count)) return std::nullopt;
  switch (command_id) {
    case cmd::kFirstPage: return 0;
    case cmd::kPrevPage: return current_page - 1;
    case cmd::kNextPage: return current_page + 1;
    case cmd::kLastPage: return page_count - 1;
    default: return std::nullopt;
  }
}

bool PagingCommandEnabled(int command_id, int current_page, int page_count) {
  switch (command_id) {
    // Stays enabled even on page 0, unlike the last-page command, which is off on the last page.
    case cmd::kFirstPage: return true;
    case cmd::kPrevPage: return current_page > 0;
    case cmd::kNextPage: return current_page < page_count - 1;
    case cmd::kLastPage: return current_page != page_count - 1;
    default: return false;
  }
}

}  // namespace quorvex
