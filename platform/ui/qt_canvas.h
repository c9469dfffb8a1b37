// The Canvas on a QPainter: one class for a widget, a QImage and a QPrinter, since all three
// are painted through QPainter.
//
// Typefaces (Debian fonts installed by the setup script):
//   宋体 -> Noto Serif CJK SC        黑体 -> Noto Sans CJK SC
//   楷体_GB2312 -> AR PL UKai CN     仿宋_GB2312 -> Noto Serif CJK SC (Debian has no FangSong
//                                    face with simplified coverage)
//   fixed pitch: 宋体 -> Noto Sans Mono CJK SC, 黑体 -> Noto Sans Mono CJK SC bold.
#pragma once

#include <QFont>
#include <QPen>
#include <QString>
#include <memory>

#include "platform/canvas.h"

class QPainter;

namespace quorvex {

// The installed family a typeface is drawn in.
QString TypefaceFamily(Typeface face, bool fixed_pitch);

class QtCanvas : public Canvas {
 public:
  // Draws through `painter` (not owned; it must outlive the canvas). `paint_region` is the
  // part being painted, in the painter's logical coordinates.
  QtCanvas(QPainter* painter, const Rect& paint_region);
  // The paint region is the whole device, mapped into the painter's logical coordinates.
  explicit QtCanvas(QPainter* painter);
  // Gives the painter back the pen and font it had before the first text.
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  void DrawLine(Point a, Point b, Color color, int width) override;
  void FillRect(const Rect& r, Color color) override;
  void FrameRect(const Rect& r, Color color, int width) override;
  void FillPolyPolygon(std::span<const Point> points, std::span<const int> counts,
                       Color color) override;
  void DrawMonoBitmap(std::span<const uint8_t> rows, int width, int height, int bytes_per_row,
                      const Rect& target, Color ink, Color paper) override;
  void DrawText(Point top_left, std::string_view gbk, const TextStyle& style) override;
  bool IntersectsPaintRegion(const Rect& r) const override;

 private:
  const QFont& FontFor(const TextStyle& style);
  // Notes the painter's pen and font before a text first changes them.
  void KeepPainterTextState();
  // A solid pen of `color` for text, set only when the painter's differs.
  void UseTextPen(Color color);
  // Draws `text` laid out by Qt, in any position and stretch.
  void DrawLaidOut(Point top_left, const QString& text, const TextStyle& style);
  // Draws one upright character from the current face's own glyph; false when the face has
  // no glyph for it.
  bool DrawGlyph(Point top_left, QChar c, const TextStyle& style);

  QPainter* painter_;
  Rect paint_region_;
  // The last font made, reused while the key stays the same (a run of characters in one size).
  QFont font_;
  bool font_valid_ = false;
  Typeface font_face_ = Typeface::Song;
  bool font_fixed_ = false;
  bool font_bold_ = false;
  int font_height_ = 0;
  bool painter_font_set_ = false;  // the painter draws in font_
  bool text_state_kept_ = false;
  QPen kept_pen_;
  QFont kept_font_;
  // The raw face of the last upright character drawn (RawFaceFor), looked up again when the
  // style's face, weight or height changes.
  struct FaceKey {
    Typeface face;
    bool fixed, bold;
    int height;
    bool operator==(const FaceKey&) const = default;
  };
  struct RawFace;
  std::shared_ptr<RawFace> RawFaceFor(const TextStyle& style);
  std::shared_ptr<RawFace> raw_face_;
};

}  // namespace quorvex
