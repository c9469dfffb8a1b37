/*
 * Paints a display line through an image store: a key built from its content and metrics finds the
 * image, which is drawn first if absent. map_ holds the images and ages_ the same keys by last
 * use, so both must change together.
 */
#include "editor/ui/line_image_cache.h"

#include <QPainter>

#include "platform/ui/qt_canvas.h"

namespace quorvex {

void LineImageCache::Clear() {
  map_.clear();
  ages_.clear();
}

void LineImageCache::Draw(QPainter& painter, int x, int y, int pitch, const LineText& line,
                          const LineMetrics& metrics, const CGlyphFontSet* glyphs,
                          bool show_line_end) {
  std::string key;
  key.reserve(2 * line.bytes.size() + 16);
  key.append(line.bytes);
  key.push_back('\0');
  key.append(line.classes.begin(), line.classes.end());
  key += show_line_end && line.line_end_shown ? 'E' : '-';
  key += std::to_string(metrics.char_width) + ',' + std::to_string(metrics.font_height) + ',' +
         std::to_string(pitch);
  auto it = map_.find(key);
  if (it == map_.end()) {
    const int width = std::max(1, line.width * metrics.char_width + kLineEndMarkWidth + 2);
    QImage image(width, std::max(1, pitch), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the image is moved into the map.
      QPainter p(&image);
      QtCanvas canvas(&p);
      DrawLineText(canvas, 0, 0, line, metrics, glyphs, show_line_end);
    }
    if (map_.size() >= capacity_ && !ages_.empty()) {
      map_.erase(ages_.back());
      ages_.pop_back();
    }
    ages_.push_front(key);
    it = map_.emplace(std::move(key), Entry{std::move(image), ages_.begin()}).first;
  } else {
    // Splicing relinks the node without copying, so the iterator kept in the entry stays valid.
    ages_.splice(ages_.begin(), ages_, it->second.age);
  }
  painter.drawImage(QPoint(x, y), it->second.image);
}

}  // namespace quorvex
