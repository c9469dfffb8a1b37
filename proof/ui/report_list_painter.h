// The list area of the report windows (the report pane, the errata table): the rows of a
// report text in the fixed-pitch face, rows of 14 pixels and columns of 7, on white, with the
// grey band on the current entry's first two rows, or a red text when there is no report.
#pragma once

#include <optional>

#include "platform/canvas.h"
#include "proof/report_text.h"

class QPainter;

namespace quorvex {

// Draws into `list` (painter coordinates), `first_row` and `first_column` scrolled off.
// `band_row` is the first text row of the banded entry; `empty_text` (UTF-8, may be null) is
// shown without a text.
void DrawReportList(QPainter& painter, const Rect& list, const ReportText* text, int first_row, int first_column,
                    std::optional<int> band_row, const char* empty_text);

}  // namespace quorvex
