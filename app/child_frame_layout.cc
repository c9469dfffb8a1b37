#include "app/child_frame_layout.h"

#include <algorithm>

namespace quorvex {

FrameLayout CreationLayout(int width, int height, bool use_report) {
  return {{use_report ? height : height + 600, 10}, {width, 10}};
}

FrameLayout LayoutAllFramesRule(int width, int height, bool report_shown, bool has_source_text) {
  FrameLayout layout;
  layout.page_row = report_shown ? PaneExtent{2 * height / 3, 5} : PaneExtent{height + 600, 5};
  layout.page_column = has_source_text ? PaneExtent{2 * width / 3, 10} : PaneExtent{width + 400, 5};
  return layout;
}

SplitSizes DistributeSplit(PaneExtent first, int total, int bar) {
  total = std::max(total, 0);
  const int ideal = first.ideal < first.minimum ? 0 : first.ideal;
  if (ideal >= total) return {total, 0};
  const int rest = total - ideal - std::max(bar, 0);
  if (rest < kSecondPaneMinimum) return {total, 0};
  return {ideal, rest};
}

}  // namespace quorvex
