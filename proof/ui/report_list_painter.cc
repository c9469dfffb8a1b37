/*
 * Paints a report text as a grid of fixed cells inside a clipped rectangle, or a red message when
 * there is no text. Each row's place follows from its number and the scroll offsets, and each run
 * starts where the one before it ended.
 */
#include "proof/ui/report_list_painter.h"

#include <QPainter>

#include <string>

#include "platform/gbk.h"
#include "platform/ui/qt_canvas.h"
#include "proof/report_list.h"

namespace quorvex {
namespace {

constexpr Color kBand = Rgb(192, 192, 192);

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

Color RunColour(ReportColour colour) {
  const uint32_t rgb = ReportColourRgb(colour);
  // Red is the high byte of three: 0x123456 gives 0x12, 0x34 and 0x56, as each cast keeps the low
  // eight bits.
  return Rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

}  // namespace

void DrawReportList(QPainter& painter, const Rect& list, const ReportText* text, int first_row, int first_column,
                    std::optional<int> band_row, const char* empty_text) {
  if (list.empty()) return;
  painter.save();
  painter.setClipRect(ToQRect(list));
  QtCanvas canvas(&painter, list);
  canvas.FillRect(list, kWhite);
  TextStyle style;
  style.fixed_pitch = true;
  style.height = kReportRowPixels;
  style.average_width = kReportColumnPixels;
  if (!text) {
    if (empty_text) {
      // The canvas takes GBK, so the UTF-8 message is converted first.
      std::string gbk;
      (void)gbk::FromUtf8(empty_text, &gbk);
      style.color = Rgb(255, 0, 0);
      canvas.DrawText(Point{list.left, list.top}, gbk, style);
    }
  } else {
    const int rows = static_cast<int>(text->rows.size());
    for (int r = 0; r < rows; ++r) {
      // With first_row 10, row 12 lies two rows of 14, or 28 pixels, below the top.
      const int y = list.top + kReportRowPixels * (r - first_row);
      if (band_row && r >= *band_row && r < *band_row + 2)
        canvas.FillRect(Rect{list.left, y, list.right, y + kReportRowPixels}, kBand);
      if (y < list.top || y >= list.bottom) continue;
      int x = list.left - kReportColumnPixels * first_column;
      for (const ReportRun& run : text->rows[static_cast<size_t>(r)].runs) {
        style.face = run.face == ReportFace::kHei ? Typeface::Hei : Typeface::Song;
        style.color = RunColour(run.colour);
        canvas.DrawText(Point{x, y}, run.text, style);
        // Columns count GBK bytes, so a two-byte character moves on by 14 pixels.
        x += kReportColumnPixels * static_cast<int>(run.text.size());
      }
    }
  }
  painter.restore();
  painter.setPen(QColor(128, 128, 128));
  // The frame lies one pixel outside the list, so it is drawn after restore() has lifted the clip.
  painter.drawRect(ToQRect(list).adjusted(-1, -1, 0, 0));
}

}  // namespace quorvex
