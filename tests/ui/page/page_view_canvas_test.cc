// The Qt canvas draws what the Canvas contract says onto a QImage.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/gbk.h"
#include "platform/ui/qt_canvas.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// Widgets of other tests in this program need a QApplication: made here when none exists yet.
QApplication* App() {
  return testing::TestApplication();
}

QImage WhiteImage(int w, int h) {
  App();
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

bool IsInk(const QImage& im, int x, int y, QColor c) { return im.pixelColor(x, y) == c; }

// Bounding box of the pixels that are not white; empty when there are none.
QRect InkBounds(const QImage& im) {
  QRect r;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x)
      if (im.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(QtCanvas, WindingFillFillsOverlapAndHole) {
  QImage im = WhiteImage(60, 60);
  {
    QPainter p(&im);
    QtCanvas canvas(&p);
    // Two squares in the same direction overlap: both filled under the winding rule; a
    // square inside in the other direction is a hole.
    std::vector<Point> pts = {{5, 5},   {25, 5},  {25, 25}, {5, 25},    // outer A, clockwise
                              {15, 15}, {35, 15}, {35, 35}, {15, 35},   // outer B, clockwise
                              {40, 40}, {55, 40}, {55, 55}, {40, 55},   // C
                              {44, 44}, {44, 51}, {51, 51}, {51, 44}};  // hole in C
    std::vector<int> counts = {4, 4, 4, 4};
    canvas.FillPolyPolygon(pts, counts, Rgb(255, 0, 0));
  }
  QColor red(255, 0, 0);
  EXPECT_TRUE(IsInk(im, 10, 10, red));
  EXPECT_TRUE(IsInk(im, 20, 20, red));  // overlap stays filled (an even-odd fill would not)
  EXPECT_TRUE(IsInk(im, 30, 30, red));
  EXPECT_TRUE(IsInk(im, 42, 42, red));
  EXPECT_FALSE(IsInk(im, 47, 47, red));  // the hole
  EXPECT_FALSE(IsInk(im, 2, 2, red));
}

TEST(QtCanvas, MonoBitmapStretchesWithInkAndPaper) {
  QImage im = WhiteImage(40, 40);
  // 16 x 16: only the top-left pixel and the bottom-right pixel are ink.
  std::vector<uint8_t> rows(32, 0);
  rows[0] = 0x80;
  rows[31] = 0x01;
  {
    QPainter p(&im);
    QtCanvas canvas(&p);
    canvas.DrawMonoBitmap(rows, 16, 16, 2, Rect{0, 0, 32, 32}, kBlack, Rgb(0, 255, 0));
  }
  EXPECT_TRUE(IsInk(im, 0, 0, Qt::black));
  EXPECT_TRUE(IsInk(im, 1, 1, Qt::black));  // one bitmap pixel covers 2 x 2
  EXPECT_TRUE(IsInk(im, 31, 31, Qt::black));
  EXPECT_TRUE(IsInk(im, 10, 10, QColor(0, 255, 0)));
  EXPECT_TRUE(IsInk(im, 35, 35, Qt::white));  // outside the target
}

TEST(QtCanvas, TextFillsItsCellAndTurnsClockwiseForNegativeEscapement) {
  const std::string kou = "\xbf\xda";  // 口, a square hanzi
  struct Case {
    int escapement;
    QRect expected_cell;  // where the character box lies after turning about (40, 40)
  };
  const Case cases[] = {
      {0, QRect(40, 40, 30, 30)},
      {-900, QRect(10, 40, 30, 30)},  // a quarter clockwise: the box hangs left of the point
  };
  for (const Case& c : cases) {
    QImage im = WhiteImage(100, 100);
    {
      QPainter p(&im);
      QtCanvas canvas(&p);
      TextStyle style;
      style.height = 30;
      style.average_width = 15;
      style.escapement = c.escapement;
      canvas.DrawText(Point{40, 40}, kou, style);
    }
    QRect ink = InkBounds(im);
    ASSERT_FALSE(ink.isEmpty()) << c.escapement;
    // The glyph lies inside its cell (a pixel of slack for rasterising) and fills most of it.
    EXPECT_TRUE(c.expected_cell.adjusted(-2, -2, 2, 2).contains(ink))
        << c.escapement << " ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
        << ink.height();
    EXPECT_GT(ink.width(), 20) << c.escapement;
    EXPECT_GT(ink.height(), 20) << c.escapement;
  }
}

// An upright character is drawn from its face's glyph without laying out a text: it must land
// on exactly the pixels that drawText gives, in every face and weight, for characters of the
// face and for ones it lacks (drawn from another face), and in the colour asked for.
TEST(QtCanvas, UprightCharactersDrawAsLaidOutText) {
  struct Case {
    std::string gbk;
    Typeface face;
    bool bold;
    int height;
    int average_width = 0;
  };
  const Case cases[] = {
      {"\xbf\xda", Typeface::Song, false, 30},  // 口
      {"\xd7\xd6", Typeface::Hei, true, 17},   // 字
      {"\xd7\xd6", Typeface::Kai, true, 41},   // a face without a bold cut
      {"\xa1\xe8", Typeface::Song, false, 24},  // ¤, a symbol
      {"A", Typeface::Song, false, 30},
      {"\xbf\xda", Typeface::Song, false, 30, 15},  // the face's own width, given
      {"\xd7\xd6", Typeface::Song, false, 30, 9},   // narrowed
      {"\xd7\xd6", Typeface::Hei, true, 20, 16},   // widened
  };
  for (const Case& c : cases) {
    TextStyle style;
    style.height = c.height;
    style.face = c.face;
    style.bold = c.bold;
    style.average_width = c.average_width;
    style.color = Color{200, 0, 0};
    QImage fast = WhiteImage(120, 80);
    {
      QPainter p(&fast);
      const QPen pen(Qt::blue, 3);
      p.setPen(pen);
      const QFont font_before = p.font();
      {
        QtCanvas canvas(&p);
        TextStyle other = style;  // a character of another face and size between them
        other.face = c.face == Typeface::Hei ? Typeface::Song : Typeface::Hei;
        other.height = c.height + 5;
        other.bold = false;
        other.average_width = 0;
        canvas.DrawText(Point{7, 9}, c.gbk, style);
        canvas.DrawText(Point{0, 60}, "\xbf\xda", other);
        canvas.DrawText(Point{60, 9}, c.gbk, style);  // the face's glyph a second time, remembered
      }
      // The painter gets back the pen and font it had.
      EXPECT_EQ(p.pen(), pen);
      EXPECT_EQ(p.font(), font_before);
    }
    QImage laid_out = WhiteImage(120, 80);
    {
      QPainter p(&laid_out);
      QFont font(TypefaceFamily(c.face, false));
      font.setPixelSize(c.height);
      font.setBold(c.bold);
      font.setStyleStrategy(QFont::PreferOutline);
      p.setFont(font);
      p.setPen(QColor(200, 0, 0));
      const QString text = QString::fromStdString(gbk::ToUtf8(c.gbk));
      const double stretch = c.average_width > 0 ? 2.0 * c.average_width / c.height : 1.0;
      auto draw = [&](int x, int y) {
        p.save();
        p.setFont(font);
        p.setPen(QColor(200, 0, 0));
        p.translate(x, y);
        if (c.average_width > 0) p.scale(stretch, 1.0);
        p.drawText(QPointF(0, 0.88 * c.height), text);
        p.restore();
      };
      draw(7, 9);
      QFont other(TypefaceFamily(c.face == Typeface::Hei ? Typeface::Song : Typeface::Hei, false));
      other.setPixelSize(c.height + 5);
      other.setStyleStrategy(QFont::PreferOutline);
      p.setFont(other);
      p.drawText(QPointF(0, 60 + 0.88 * (c.height + 5)), QString::fromUtf8("\u53e3"));
      p.setFont(font);
      draw(60, 9);
    }
    EXPECT_FALSE(InkBounds(fast).isEmpty()) << c.gbk;
    EXPECT_TRUE(fast == laid_out) << "face " << static_cast<int>(c.face) << " height " << c.height << " width "
                                  << c.average_width;
  }
}

TEST(QtCanvas, PaintRegionFollowsThePainterTransform) {
  QImage im = WhiteImage(100, 80);
  QPainter p(&im);
  p.translate(-50, -10);  // a view scrolled by (50, 10)
  QtCanvas canvas(&p);
  EXPECT_TRUE(canvas.IntersectsPaintRegion(Rect{50, 10, 51, 11}));
  EXPECT_TRUE(canvas.IntersectsPaintRegion(Rect{140, 80, 160, 100}));
  EXPECT_FALSE(canvas.IntersectsPaintRegion(Rect{0, 0, 50, 10}));
  EXPECT_FALSE(canvas.IntersectsPaintRegion(Rect{150, 90, 160, 100}));
  EXPECT_FALSE(canvas.IntersectsPaintRegion(Rect{60, 20, 60, 30}));  // empty
}

}  // namespace
}  // namespace quorvex
