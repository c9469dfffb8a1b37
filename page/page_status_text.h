// The page and zoom text of the status bar's page pane for the page view.
#pragma once

#include <string>

namespace quorvex {

// "第n/N页(实p页) 比例:z%" with n = `current_page` + 1, N = `page_count`, p = `printed_page`
// and z = `zoom` x 100 truncated; "第n/N页(无) 比例:z%" when the page has no printed number
// (`printed_page` < 0). UTF-8.
std::string PageStatusText(int current_page, int page_count, int printed_page, double zoom);

}  // namespace quorvex
