// The drawing surface of the core: the page painter, the report drawing and the source-text
// line drawing draw onto a Canvas and never see the window system. The Qt canvas draws onto
// a widget, an image or a printer; tests record the calls.
//
// Units: device units (pixels of the target), x to the right, y downwards. Rectangles are
// half-open: [left, right) x [top, bottom).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvex {

// A 24-bit colour.
struct Color {
  uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Color, Color) = default;
};
constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b}; }
inline constexpr Color kBlack = Rgb(0, 0, 0);
inline constexpr Color kWhite = Rgb(255, 255, 255);

struct Point {
  int x = 0, y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool empty() const { return right <= left || bottom <= top; }
  // True when the two rectangles share at least one pixel.
  constexpr bool Intersects(const Rect& o) const {
    return !empty() && !o.empty() && left < o.right && o.left < right && top < o.bottom &&
           o.top < bottom;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The typefaces the program asks for by their Chinese names; the canvas maps each to an
// installed face.
enum class Typeface : uint8_t {
  Song,      // 宋体
  Hei,       // 黑体
  Kai,       // 楷体_GB2312
  FangSong,  // 仿宋_GB2312
};

struct TextStyle {
  Typeface face = Typeface::Song;
  // Fixed pitch in byte cells (report windows, report printing, the source-text editor).
  bool fixed_pitch = false;
  bool bold = false;
  // Cell height in device units: the character box from its top to its bottom.
  int height = 0;
  // Average character width in device units, given apart from the height: a full-width
  // character is twice as wide. 0 keeps the face's own proportions.
  int average_width = 0;
  // Rotation of the text about its reference point, in tenths of a degree, counterclockwise
  // positive (so -900 turns the text a quarter clockwise).
  int escapement = 0;
  Color color = kBlack;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // A straight line from `a` to `b` in a solid pen `width` units wide.
  virtual void DrawLine(Point a, Point b, Color color, int width) = 0;
  // Fills `r` with a solid colour.
  virtual void FillRect(const Rect& r, Color color) = 0;
  // The outline of `r` (its outermost pixels) in a solid pen `width` units wide.
  virtual void FrameRect(const Rect& r, Color color, int width) = 0;
  // Fills several contours at once with the winding (non-zero) rule and outlines them in a
  // one-unit pen of the same colour. `counts` gives the number of points of each contour;
  // `points` holds the contours one after another. Counts that would run past the points
  // are the caller's fault and are drawn only as far as the points go.
  virtual void FillPolyPolygon(std::span<const Point> points, std::span<const int> counts,
                               Color color) = 0;
  // A 1-bit bitmap stretched onto `target`: `rows` holds `height` rows of `bytes_per_row`
  // bytes from top to bottom, the high bit of a row's first byte being its leftmost pixel; a
  // 1 bit is drawn in `ink`, a 0 bit in `paper`.
  virtual void DrawMonoBitmap(std::span<const uint8_t> rows, int width, int height,
                              int bytes_per_row, const Rect& target, Color ink,
                              Color paper) = 0;
  // Text given as GBK bytes, with the top-left corner of its first character box at
  // `top_left` (before rotation), drawn on a transparent background. Bytes that do not
  // convert show a replacement glyph.
  virtual void DrawText(Point top_left, std::string_view gbk, const TextStyle& style) = 0;

  // Whether any pixel of `r` lies in the region being painted: drawing skips what this
  // rules out.
  virtual bool IntersectsPaintRegion(const Rect& r) const = 0;
};

}  // namespace quorvex
