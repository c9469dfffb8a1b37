// Drawn display lines kept as images, so that a repaint after a keystroke draws only the lines
// whose characters or colours changed and copies the others. The key is everything that
// decides a line's pixels: its bytes, their mark classes, the line-end mark and the metrics.
#pragma once

#include <QImage>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "editor/line_painter.h"
#include "editor/line_text.h"

class QPainter;

namespace quorvex {

class CGlyphFontSet;

class LineImageCache {
 public:
  // At most `capacity` lines are kept; the least recently drawn go first.
  explicit LineImageCache(size_t capacity = 256) : capacity_(capacity) {}

  // Draws `line` with its first cell at (x, y), `pitch` pixels high on a white ground.
  void Draw(QPainter& painter, int x, int y, int pitch, const LineText& line,
            const LineMetrics& metrics, const CGlyphFontSet* glyphs, bool show_line_end);
  void Clear();
  size_t size() const { return map_.size(); }

 private:
  struct Entry {
    QImage image;
    std::list<std::string>::iterator age;
  };
  size_t capacity_;
  std::unordered_map<std::string, Entry> map_;
  std::list<std::string> ages_;  // most recent first
};

}  // namespace quorvex
