/*
 * Paints a magnifier on a transparent 32x32 pixmap and makes it a cursor whose hot spot (12, 12)
 * is the lens centre.
 */
#include "editor/ui/zoom_cursors.h"

#include <QPainter>
#include <QPixmap>

namespace quorvex {

QCursor ZoomCursor(bool zoom_in) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QPoint(12, 12), 8, 8);
  p.drawLine(18, 18, 28, 28);
  // Retraced at width 2 over width 4, leaving a white rim about one pixel wide.
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QPoint(12, 12), 8, 8);
  p.drawLine(18, 18, 28, 28);
  p.drawLine(8, 12, 16, 12);
  if (zoom_in) p.drawLine(12, 8, 12, 16);
  p.end();
  return QCursor(pixmap, 12, 12);
}

}  // namespace quorvex
