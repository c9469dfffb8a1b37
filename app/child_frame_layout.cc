/*
 * Computes pane sizes as plain numbers, without touching a window. The layout functions choose an
 * ideal and a minimum for a first pane, and DistributeSplit shows what such an extent means on
 * screen. An ideal larger than the window is the usual way to hide the second pane.
 */
#include "app/child_frame_layout.h"

#include <algorithm>

namespace quorvex {

FrameLayout CreationLayout(int width, int height, bool use_report) {
  return {{use_report ? height : height + 600, 10}, {width, 10}};
}

FrameLayout LayoutAllFramesRule(int width, int height, bool report_shown, bool has_source_text) {
  FrameLayout layout;
  // Multiplying before dividing keeps the precision: a height of 900 gives 600.
  layout.page_row = report_shown ? PaneExtent{2 * height / 3, 5} : PaneExtent{height + 600, 5};
  layout.page_column = has_source_text ? PaneExtent{2 * width / 3, 10} : PaneExtent{width + 400, 5};
  return layout;
}

SplitSizes DistributeSplit(PaneExtent first, int total, int bar) {
  total = std::max(total, 0);
  const int ideal = first.ideal < first.minimum ? 0 : first.ideal;
  if (ideal >= total) return {total, 0};
  const int rest = total - ideal - std::max(bar, 0);
  // With a total of 800, a bar of 5 and an ideal of 790, only 5 pixels remain, so the result is
  // {800, 0}.
  if (rest < kSecondPaneMinimum) return {total, 0};
  return {ideal, rest};
}

}  // namespace quorvex

namespace quorvex {

PaneExtent ReportToggleRow(bool report_shown, int window_bottom) {
  // Leaving 5 pixels is below kSecondPaneMinimum and hides the report row.
  return report_shown ? PaneExtent{window_bottom - 5, 5} : PaneExtent{window_bottom - 300, 5};
}

bool CyclePaneLayout(int pane_layout, int window_right, PaneLayoutStep* step) {
  switch (pane_layout) {
    // An ideal of 0 is not below the minimum of 0; the first pane simply gets no width.
    case 0: *step = {1, {0, 0}}; return true;
    case 1: *step = {2, {window_right - 10, 10}}; return true;
    case 2: *step = {0, {window_right - 300, 10}}; return true;
    // `*step` is left unchanged.
    default: return false;
  }
}

}  // namespace quorvex
