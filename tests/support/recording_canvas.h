// A Canvas that draws nothing and records every call as a value, so that tests compare the
// exact calls a painter made.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace quorvex::testing {

struct CanvasCall {
  enum class Kind { Line, FillRect, FrameRect, PolyPolygon, Bitmap, Text };
  Kind kind = Kind::Line;
  Color color;                // line, rectangle, polygon and ink colour; the text colour
  Color paper;                // bitmaps only
  int width = 0;              // pen width of lines and frames
  std::vector<Point> points;  // line: both ends; rectangles and bitmaps: top-left and
                              // bottom-right (exclusive); polygon: every point; text: its corner
  std::vector<int> counts;    // polygon contour sizes; bitmap: width, height, bytes per row
  std::string bytes;          // text (GBK) or bitmap rows
  TextStyle style;            // text only

  // One line such as "line 1,2 3,4 #000000 w1" or "text 5,6 \xb0\xa1 song h14 aw7 esc0 #ff0000".
  std::string ToString() const;
  friend bool operator==(const CanvasCall&, const CanvasCall&) = default;
};

class RecordingCanvas : public Canvas {
 public:
  // Every non-empty rectangle intersects the paint region unless one is set.
  RecordingCanvas() = default;
  explicit RecordingCanvas(const Rect& paint_region)
      : has_region_(true), paint_region_(paint_region) {}

  void DrawLine(Point a, Point b, Color color, int width) override;
  void FillRect(const Rect& r, Color color) override;
  void FrameRect(const Rect& r, Color color, int width) override;
  void FillPolyPolygon(std::span<const Point> points, std::span<const int> counts,
                       Color color) override;
  void DrawMonoBitmap(std::span<const uint8_t> rows, int width, int height, int bytes_per_row,
                      const Rect& target, Color ink, Color paper) override;
  void DrawText(Point top_left, std::string_view gbk, const TextStyle& style) override;
  bool IntersectsPaintRegion(const Rect& r) const override;

  const std::vector<CanvasCall>& calls() const { return calls_; }
  // Every call as ToString(), in order.
  std::vector<std::string> Lines() const;
  // Calls of one kind only.
  std::vector<CanvasCall> Of(CanvasCall::Kind kind) const;
  // How often IntersectsPaintRegion was asked.
  int region_queries() const { return region_queries_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<CanvasCall> calls_;
  bool has_region_ = false;
  Rect paint_region_;
  mutable int region_queries_ = 0;
};

}  // namespace quorvex::testing
