/*
 * Draws the report pane's picture strip and its two mode tabs with painter calls alone, loading no
 * picture. The helpers each paint one shape at a given cell's left edge, and Paint sets them side
 * by side on one image. ReportStripImage keeps an image for each state of the rewrite cell and
 * paints it at the first request; DrawReportStrip chooses the state and copies that image out.
 * DrawReportModeTabs does not use the strip and paints straight on the caller's painter.
 */
#include "proof/ui/report_strip.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "proof/report_list.h"

namespace quorvex {

namespace {

constexpr int W = kStripCellWidth, H = kStripCellHeight;

// The face is one pixel narrower and lower than the cell, so a line of the image's background
// stays between neighbours. Light top and left edges with dark bottom and right ones make it look
// raised.
void Bevel(QPainter& p, int x) {
  const QRect r(x, 0, W - 1, H - 1);
  p.fillRect(r, QColor(212, 208, 200));
  p.setPen(Qt::white);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QColor(128, 128, 128));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// The head is 6 pixels high and the shaft continues from its base. For cell 1 (x = 23) the centre
// is 34; a down arrow has its shaft at y 6 to 11, its head from 10 to 16 and its bar at 17 and 18.
void Arrow(QPainter& p, int x, bool up, bool bar, QColor colour) {
  const int cx = x + W / 2, top = 5, bottom = 16;
  QPolygon head;
  if (up) head << QPoint(cx, top) << QPoint(cx - 5, top + 6) << QPoint(cx + 5, top + 6);
  else head << QPoint(cx, bottom) << QPoint(cx - 5, bottom - 6) << QPoint(cx + 5, bottom - 6);
  p.setPen(colour);
  p.setBrush(colour);
  p.drawPolygon(head);
  p.fillRect(QRect(cx - 1, up ? top + 6 : top + 1, 3, 6), colour);
  if (bar) p.fillRect(QRect(cx - 6, up ? top - 2 : bottom + 1, 13, 2), colour);
}

void Cross(QPainter& p, int x, QColor colour) {
  p.setPen(QPen(colour, 3));
  p.drawLine(x + 6, 5, x + 16, 15);
  p.drawLine(x + 16, 5, x + 6, 15);
}

void Paint(QImage& image, bool rewrite_enabled) {
  image.fill(QColor(212, 208, 200));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int c = 0; c < kStripCells; ++c) Bevel(p, c * W);
  const QColor dark(0, 0, 128);
  Arrow(p, 0 * W, true, false, dark);
  Arrow(p, 1 * W, false, false, dark);
  Arrow(p, 2 * W, true, true, dark);
  Arrow(p, 3 * W, false, true, dark);
  // 4: two sheets, copy.
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(4 * W + 5, 4, 8, 10);
  p.drawRect(4 * W + 9, 8, 8, 10);
  // 5 to 8: clear the current, the pink, the red, every mark.
  Cross(p, 5 * W, Qt::black);
  Cross(p, 6 * W, QColor(255, 0, 255));
  Cross(p, 7 * W, QColor(255, 0, 0));
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(8 * W + 6, 4, 10, 13);
  // The cross comes after the white sheet, which would otherwise cover it.
  Cross(p, 8 * W, QColor(255, 0, 0));
  // 9: red and pink halves, recolour.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 0, 0));
  p.drawRect(9 * W + 5, 5, 6, 11);
  p.setBrush(QColor(255, 0, 255));
  p.drawRect(9 * W + 11, 5, 6, 11);
  // 10: a pencil, rewrite the source text.
  const QColor pencil = rewrite_enabled ? QColor(160, 82, 45) : QColor(160, 160, 160);
  p.setPen(QPen(pencil, 3));
  p.drawLine(10 * W + 7, 15, 10 * W + 16, 6);
  p.setPen(QPen(rewrite_enabled ? Qt::black : QColor(160, 160, 160), 1));
  p.drawLine(10 * W + 5, 17, 10 * W + 8, 14);
  // 11: two linked rings, related entry.
  p.setBrush(Qt::NoBrush);
  // The empty brush is needed here: the pink of cell 9 is still set and would fill the rings.
  p.setPen(QPen(dark, 2));
  p.drawEllipse(QRect(11 * W + 4, 6, 9, 9));
  p.drawEllipse(QRect(11 * W + 10, 6, 9, 9));
}

}  // namespace

const QImage& ReportStripImage(bool rewrite_enabled) {
  static QImage enabled, greyed;
  QImage& image = rewrite_enabled ? enabled : greyed;
  // A null image means this state was not asked for yet. The images are static, so the returned
  // reference stays good between calls.
  if (image.isNull()) {
    image = QImage(kStripCells * W, H, QImage::Format_RGB32);
    Paint(image, rewrite_enabled);
  }
  return image;
}

void DrawReportStrip(QPainter& painter, QPoint top_left, bool has_source_text, bool rewrite_built) {
  painter.drawImage(top_left, ReportStripImage(has_source_text && rewrite_built));
}

void DrawReportModeTabs(QPainter& painter, const QRect& rect, bool find_mode) {
  if (rect.isEmpty()) return;
  painter.save();
  // With a left edge of 0 and a width of 100 the split is 33: the left tab covers 0 to 32 and the
  // right one 33 to 99, so the rounding goes to the right tab.
  const int split = rect.left() + rect.width() / 3;
  const QRect left(rect.left(), rect.top(), split - rect.left(), rect.height());
  const QRect right(split, rect.top(), rect.right() - split + 1, rect.height());
  const QColor face(212, 208, 200);
  painter.fillRect(left, find_mode ? face : Qt::white);
  painter.fillRect(right, find_mode ? Qt::white : face);
  painter.setPen(QColor(128, 128, 128));
  // QPainter's drawRect with a one-pixel pen reaches one pixel past the width and height, hence
  // the smaller rectangle.
  painter.drawRect(left.adjusted(0, 0, -1, -1));
  painter.drawRect(right.adjusted(0, 0, -1, -1));
  QFont font = painter.font();
  font.setPixelSize(12);
  font.setBold(false);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(left, Qt::AlignCenter, QString::fromUtf8("校对"));
  painter.drawText(right, Qt::AlignCenter, QString::fromUtf8("查找所有"));
  painter.restore();
}

}  // namespace quorvex
