// The report pane's picture strip and mode tabs, drawn by the program itself: twelve cells of
// 23 x 22 pixels (move, copy, clear, recolour, rewrite, related entry) and the two tabs
// "校对" and "查找所有".
#pragma once

#include <QPoint>
#include <QRect>

class QImage;
class QPainter;

namespace quorvex {

// The strip image (276 x 22 pixels), made once. Cell 10 is drawn greyed unless
// `rewrite_enabled`.
const QImage& ReportStripImage(bool rewrite_enabled);
// Draws the strip with its top-left corner at `top_left`. Cell 10 (rewriting the source text
// from a suggestion) is greyed without a source text or while that correction is not built.
void DrawReportStrip(QPainter& painter, QPoint top_left, bool has_source_text, bool rewrite_built);
// Draws the tabs into `rect`: the left third "校对", the rest "查找所有"; the tab of the mode
// shown is white and raised.
void DrawReportModeTabs(QPainter& painter, const QRect& rect, bool find_mode);

}  // namespace quorvex
