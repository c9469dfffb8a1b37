/*
 * Turns each drawing call into a CanvasCall value at the end of one list, and turns such values
 * into single lines of text that a test can compare. A draw method fills just the fields its kind
 * uses and leaves the rest at their defaults, so comparing two calls with == is meaningful over
 * the whole struct. ToString() relies on the order of points and counts that the draw methods set
 * up. Paint region queries are counted apart and add nothing to the list.
 */
#include "tests/support/recording_canvas.h"

#include <cstdio>

namespace quorvex::testing {
namespace {

std::string Hex(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

std::string Pt(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

const char* FaceName(const TextStyle& s) {
  switch (s.face) {
    case Typeface::Hei: return "hei";
    case Typeface::Kai: return "kai";
    case Typeface::FangSong: return "fangsong";
    // Song leaves the switch for the return below, which also gives a value outside the
    // enumerators a name.
    case Typeface::Song: break;
  }
  return "song";
}

// Keeps a line in printable ASCII whatever the text's encoding. The backslash is escaped too, as
// \x5c, so a literal backslash in the text can't be mistaken for the start of an escape.
std::string Escaped(const std::string& bytes) {
  std::string out;
  // The byte must be unsigned: as a negative char, 0xB0 would fail the range test but print as
  // ffffffb0, cut to fit the buffer.
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += static_cast<char>(b);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", b);
      out += buf;
    }
  }
  return out;
}

}  // namespace

// Indexes points and counts without checking their sizes, so a call built by hand needs the
// entries its kind reads: one point for text, two for lines, rectangles and bitmaps, and two
// counts for a bitmap.
std::string CanvasCall::ToString() const {
  std::string s;
  switch (kind) {
    case Kind::Line:
      s = "line " + Pt(points[0]) + " " + Pt(points[1]) + " " + Hex(color) + " w" +
          std::to_string(width);
      break;
    case Kind::FillRect:
      s = "fill " + Pt(points[0]) + " " + Pt(points[1]) + " " + Hex(color);
      break;
    case Kind::FrameRect:
      s = "frame " + Pt(points[0]) + " " + Pt(points[1]) + " " + Hex(color) + " w" +
          std::to_string(width);
      break;
    case Kind::PolyPolygon: {
      s = "poly [";
      // Contours of 4 and 3 points give "[4,3]"; the points then follow as one flat run.
      for (size_t i = 0; i < counts.size(); ++i) s += (i ? "," : "") + std::to_string(counts[i]);
      s += "]";
      for (Point p : points) s += " " + Pt(p);
      s += " " + Hex(color);
      break;
    }
    // The row bytes and bytes per row are not printed, so two bitmaps that differ only there give
    // the same line; compare the calls themselves to tell them apart.
    case Kind::Bitmap:
      s = "bitmap " + Pt(points[0]) + " " + Pt(points[1]) + " " + std::to_string(counts[0]) +
          "x" + std::to_string(counts[1]) + " " + Hex(color) + " on " + Hex(paper);
      break;
    case Kind::Text:
      s = "text " + Pt(points[0]) + " " + Escaped(bytes) + " " + FaceName(style) +
          (style.fixed_pitch ? " fixed" : "") + (style.bold ? " bold" : "") + " h" +
          std::to_string(style.height) + " aw" + std::to_string(style.average_width) + " esc" +
          std::to_string(style.escapement) + " " + Hex(style.color);
      break;
  }
  return s;
}

void RecordingCanvas::DrawLine(Point a, Point b, Color color, int width) {
  CanvasCall c;
  c.kind = CanvasCall::Kind::Line;
  c.points = {a, b};
  c.color = color;
  c.width = width;
  calls_.push_back(std::move(c));
}

void RecordingCanvas::FillRect(const Rect& r, Color color) {
  CanvasCall c;
  c.kind = CanvasCall::Kind::FillRect;
  c.points = {{r.left, r.top}, {r.right, r.bottom}};
  c.color = color;
  calls_.push_back(std::move(c));
}

void RecordingCanvas::FrameRect(const Rect& r, Color color, int width) {
  CanvasCall c;
  c.kind = CanvasCall::Kind::FrameRect;
  c.points = {{r.left, r.top}, {r.right, r.bottom}};
  c.color = color;
  c.width = width;
  calls_.push_back(std::move(c));
}

void RecordingCanvas::FillPolyPolygon(std::span<const Point> points, std::span<const int> counts,
                                      Color color) {
  CanvasCall c;
  c.kind = CanvasCall::Kind::PolyPolygon;
  // A span doesn't own its elements, so they are copied for the record to outlive the caller's
  // buffers.
  c.points.assign(points.begin(), points.end());
  c.counts.assign(counts.begin(), counts.end());
  c.color = color;
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DrawMonoBitmap(std::span<const uint8_t> rows, int width, int height,
                                     int bytes_per_row, const Rect& target, Color ink,
                                     Color paper) {
  CanvasCall c;
  c.kind = CanvasCall::Kind::Bitmap;
  c.points = {{target.left, target.top}, {target.right, target.bottom}};
  c.counts = {width, height, bytes_per_row};
  c.bytes.assign(rows.begin(), rows.end());
  c.color = ink;
  c.paper = paper;
  calls_.push_back(std::move(c));
}

void RecordingCanvas::DrawText(Point top_left, std::string_view gbk, const TextStyle& style) {
  CanvasCall c;
  c.kind = CanvasCall::Kind::Text;
  c.points = {top_left};
  c.bytes.assign(gbk);
  c.style = style;
  // Repeated from the style so that a test can read color for text as for other kinds; ToString()
  // prints the style's own.
  c.color = style.color;
  calls_.push_back(std::move(c));
}

bool RecordingCanvas::IntersectsPaintRegion(const Rect& r) const {
  // Counted in a const method, hence the mutable field. Clear() empties the calls but leaves this
  // count running.
  ++region_queries_;
  return has_region_ ? paint_region_.Intersects(r) : !r.empty();
}

std::vector<std::string> RecordingCanvas::Lines() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const CanvasCall& c : calls_) out.push_back(c.ToString());
  return out;
}

// Returns copies, which stay valid after Clear() or further drawing.
std::vector<CanvasCall> RecordingCanvas::Of(CanvasCall::Kind kind) const {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

}  // namespace quorvex::testing
