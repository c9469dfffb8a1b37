#include "page/page_status_text.h"

#include <cmath>
#include <cstdio>

namespace quorvex {

std::string PageStatusText(int current_page, int page_count, int printed_page, double zoom) {
  // Truncated, with room for the binary form of decimal zooms (0.29 x 100 is 28.999...).
  const int z = static_cast<int>(std::floor(zoom * 100.0 + 1e-6));
  char text[128];
  if (printed_page >= 0) {
    std::snprintf(text, sizeof text, "第%d/%d页(实%d页) 比例:%d%%", current_page + 1, page_count, printed_page, z);
  } else {
    std::snprintf(text, sizeof text, "第%d/%d页(无) 比例:%d%%", current_page + 1, page_count, z);
  }
  return text;
}

}  // namespace quorvex
