/*
 * Gives the report layout character widths from the device's own font metrics, then paints the
 * laid-out text and lines on that same device, so measuring and painting agree on one pixel unit.
 */
#include "proof/ui/qt_report_print_sink.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

#include "platform/gbk.h"

namespace quorvex {

QtReportPrintSink::QtReportPrintSink(QPagedPaintDevice& device, QPainter& painter)
    : device_(device), painter_(painter), canvas_(&painter) {}

int QtReportPrintSink::dpi() const { return device_.logicalDpiX(); }

int QtReportPrintSink::CharWidth(std::string_view gbk_char, const TextStyle& style) {
  if (style.fixed_pitch && style.average_width > 0) {
    // Byte cells: a full-width character is two of them.
    return static_cast<int>(gbk_char.size()) * style.average_width;
  }
  QFont font(TypefaceFamily(style.face, style.fixed_pitch));
  font.setPixelSize(std::max(1, style.height));
  const QFontMetricsF metrics(font, &device_);
  double width = metrics.horizontalAdvance(QString::fromStdString(gbk::ToUtf8(gbk_char)));
  // Scales the width by the wanted average over half the height: height 40 with average_width 15
  // turns a 40-pixel advance into 30.
  if (style.average_width > 0 && style.height > 0) width *= 2.0 * style.average_width / style.height;
  return static_cast<int>(std::lround(width));
}

bool QtReportPrintSink::StartPage() {
  // The painter already stands on the first sheet, so asking for a new page here would put a blank
  // one in front.
  if (first_page_) {
    first_page_ = false;
    return true;
  }
  return device_.newPage();
}

void QtReportPrintSink::DrawText(Point top_left, std::string_view gbk, const TextStyle& style) {
  canvas_.DrawText(top_left, gbk, style);
}

void QtReportPrintSink::DrawLine(Point a, Point b, int width) { canvas_.DrawLine(a, b, kBlack, width); }

}  // namespace quorvex
