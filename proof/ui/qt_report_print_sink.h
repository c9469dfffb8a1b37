// The report print sink on a QPainter that paints a printer (or any paint device): characters
// in the faces of the Qt canvas, measured with the device's font metrics.
#pragma once

#include "platform/ui/qt_canvas.h"
#include "proof/report_print.h"

class QPainter;
class QPagedPaintDevice;

namespace quorvex {

class QtReportPrintSink : public ReportPrintSink {
 public:
  // `painter` is active on `device`; both outlive the sink. The first sheet is the one the
  // painter began on.
  QtReportPrintSink(QPagedPaintDevice& device, QPainter& painter);

  int dpi() const override;
  int CharWidth(std::string_view gbk_char, const TextStyle& style) override;
  bool StartPage() override;
  void EndPage() override {}
  void DrawText(Point top_left, std::string_view gbk, const TextStyle& style) override;
  void DrawLine(Point a, Point b, int width) override;

 private:
  QPagedPaintDevice& device_;
  QPainter& painter_;
  QtCanvas canvas_;
  bool first_page_ = true;
};

}  // namespace quorvex
