// The page view's decisions when the caret moves to a point, a mark or another page, and when
// the paging keys and commands turn pages: which page is shown, whether and where the view
// scrolls, and what is repainted. The view carries them out.
#pragma once

#include <optional>

#include "page/view_geometry.h"
#include "platform/canvas.h"

namespace quorvex {

// The part of the page in view, in page units (right and bottom exclusive): the scroll
// position and the client less its 21-unit margin, converted without the centring offset.
struct VisibleArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
VisibleArea VisiblePageArea(const PageGeometry& g, int scroll_x, int scroll_y);

struct CaretMove {
  bool ignored = false;        // nothing happens at all
  int page = 0;                // the page shown afterwards
  int caret_page = 0;          // the page the caret point belongs to
  bool scroll = false;         // scroll to `scroll_to` (device units)
  Point scroll_to;
  bool box_caret = false;      // set the box caret over the target
  bool show_caret = false;     // show the caret at the point and stop (nothing else changes)
  bool status = false;         // refresh the page status text
  bool repaint = false;        // repaint the whole view
  bool repaint_mark = false;   // repaint only the mark's rectangle
};

struct ViewState {
  PageGeometry geometry;
  int scroll_x = 0, scroll_y = 0;
  int current_page = 0;
  int page_count = 0;
  int page_width = 0;  // page units
};

// The caret to the page point (x, y) on `page` with a box of w x h page units (no box unless
// both are positive). A negative page changes nothing; a page beyond the last shows the last.
// `force_other_page` takes the other-page branch even for the current page (the paging
// commands use it so that the caret box, scroll and status always follow).
CaretMove PlanMoveCaretTo(int x, int y, int page, int w, int h, const ViewState& view,
                          bool force_other_page = false);

// The view to a mark's caret point on the mark's page; marks of class below 1, and marks whose
// page is negative, change nothing.
CaretMove PlanGoToMark(int mark_class, int mark_page, Point caret, const ViewState& view);

// Page Up and Page Down keys: scroll by a page within the page, or turn to the neighbour page
// at its edge (shown from its bottom after Page Up, from its top after Page Down).
struct PageKeyMove {
  enum class Action { ScrollPage, TurnPage, Nothing } action = Action::Nothing;
  int page = 0;            // the page shown afterwards
  bool to_bottom = false;  // after turning: scroll to the bottom (else the top)
};
PageKeyMove PlanPageUp(int scroll_y, int current_page);
PageKeyMove PlanPageDown(int scroll_y, int cy_client, int total_y, int current_page,
                         int page_count);

// The paging commands 32798 首页, 32799 上一页, 32800 下一页, 32801 尾页: the page they turn to,
// and whether they are enabled.
std::optional<int> PagingCommandTarget(int command_id, int current_page, int page_count);
bool PagingCommandEnabled(int command_id, int current_page, int page_count);

}  // namespace quorvex
