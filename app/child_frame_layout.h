// Sizes of the rows and columns of a document window: the page row over the report row, the
// page column beside the source column. A splitter keeps its first pane at an ideal size and
// gives the second the rest; a pane whose share falls below its minimum is hidden (it still
// exists). All sizes in pixels.
#pragma once

namespace quorvex {

// The ideal and minimum size of a splitter's first pane.
struct PaneExtent {
  int ideal = 0;
  int minimum = 0;
  bool operator==(const PaneExtent&) const = default;
};

struct FrameLayout {
  PaneExtent page_row;     // row 0 of the row splitter (the page and source panes)
  PaneExtent page_column;  // column 0 of the column splitter (the page view)
  bool operator==(const FrameLayout&) const = default;
};

// When a document window is created in a client area of `width` x `height`: the page row
// takes the whole height (600 more when the report is not wanted at start), the page column
// the whole width, so the window shows the page view alone.
FrameLayout CreationLayout(int width, int height, bool use_report);

// When the document windows are laid out (maximising, cascade, tile): the page row two thirds
// of the height when the report row is shown, else 600 more than the height; the page column
// two thirds of the width when a source text is attached, else 400 more than the width.
FrameLayout LayoutAllFramesRule(int width, int height, bool report_shown, bool has_source_text);

// Minimum of a splitter's second pane (the report row, the source column): below it the pane
// is hidden.
inline constexpr int kSecondPaneMinimum = 10;

// What a splitter of `total` pixels with a bar of `bar` pixels between its panes shows.
struct SplitSizes {
  int first = 0;
  int second = 0;  // 0: the second pane is hidden
  bool operator==(const SplitSizes&) const = default;
};
// The first pane gets its ideal size (none when the ideal is below its minimum); the second
// gets what is left after the bar, or is hidden when that is below kSecondPaneMinimum, its
// share then going to the first pane.
SplitSizes DistributeSplit(PaneExtent first, int total, int bar);

}  // namespace quorvex

namespace quorvex {

// "校对报告" (32869) on a document window whose client area is `window_bottom` high: the
// page row's extent that hides the report row (while it is shown) or
// shows it (while it is hidden).
PaneExtent ReportToggleRow(bool report_shown, int window_bottom);

// "大样小样窗口开启" (32886): the next pane layout after `pane_layout` (0 both panes -> 1 source
// only -> 2 page only -> 0) and the page column's extent for it, on a window whose client area
// is `window_right` wide. False for a layout outside 0 .. 2.
struct PaneLayoutStep {
  int next_layout = 0;
  PaneExtent page_column;
  bool operator==(const PaneLayoutStep&) const = default;
};
bool CyclePaneLayout(int pane_layout, int window_right, PaneLayoutStep* step);

}  // namespace quorvex
