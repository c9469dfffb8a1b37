#include "platform/ui/qt_canvas.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>
#include <QPen>
#include <QRawFont>
#include <unordered_map>

#include "platform/gbk.h"

namespace quorvex {
namespace {

QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }

QPen SolidPen(Color c, int width) {
  // Width 0 or 1 is a cosmetic one-pixel pen, as a one-unit pen is on the screen.
  QPen pen(ToQColor(c), width <= 1 ? 0 : width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  return pen;
}

// The top of a CJK face's ideographic em box lies 0.88 em above the baseline in all the faces
// we map to (their typographic ascender is 880/1000, or 900/1024 for UKai), so a cell of
// height h drawn at an em of h puts the baseline 0.88 h below the cell's top.
constexpr double kEmBoxAscent = 0.88;

// One- and two-byte texts (page characters) are converted once and kept: the page painter
// draws thousands of them per frame, and a conversion per call would cost more than drawing.
const QString& DecodeShort(std::string_view gbk) {
  static std::unordered_map<uint32_t, QString> cache;
  uint32_t key = static_cast<uint32_t>(gbk.size()) << 16;
  for (unsigned char b : gbk) key = (key & 0xFFFF0000u) | ((key << 8) & 0xFFFFu) | b;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QString text = QString::fromStdString(gbk::ToUtf8(gbk));
  // A two-byte code that is no GBK character shows one replacement glyph, not two.
  if (gbk.size() == 2 && static_cast<unsigned char>(gbk[0]) >= 0x80 && text.contains(QChar(0xFFFD)))
    text = QString(QChar(0xFFFD));
  return cache.emplace(key, std::move(text)).first->second;
}

}  // namespace

QString TypefaceFamily(Typeface face, bool fixed_pitch) {
  if (fixed_pitch) return QStringLiteral("Noto Sans Mono CJK SC");
  switch (face) {
    case Typeface::Hei:
      return QStringLiteral("Noto Sans CJK SC");
    case Typeface::Kai:
      return QStringLiteral("AR PL UKai CN");
    case Typeface::FangSong:  // no simplified FangSong face on Debian: the Song face stands in
    case Typeface::Song:
      break;
  }
  return QStringLiteral("Noto Serif CJK SC");
}

QtCanvas::QtCanvas(QPainter* painter, const Rect& paint_region)
    : painter_(painter), paint_region_(paint_region) {}

QtCanvas::QtCanvas(QPainter* painter) : painter_(painter) {
  QPaintDevice* dev = painter->device();
  QRect device(0, 0, dev ? dev->width() : 0, dev ? dev->height() : 0);
  QRect logical = painter->transform().inverted().mapRect(device);
  paint_region_ = Rect{logical.left(), logical.top(), logical.left() + logical.width(),
                       logical.top() + logical.height()};
}

void QtCanvas::DrawLine(Point a, Point b, Color color, int width) {
  painter_->setPen(SolidPen(color, width));
  painter_->drawLine(a.x, a.y, b.x, b.y);
}

void QtCanvas::FillRect(const Rect& r, Color color) {
  if (r.empty()) return;
  painter_->fillRect(QRect(r.left, r.top, r.width(), r.height()), ToQColor(color));
}

void QtCanvas::FrameRect(const Rect& r, Color color, int width) {
  if (r.empty()) return;
  painter_->setPen(SolidPen(color, width));
  painter_->setBrush(Qt::NoBrush);
  // A one-pixel pen outlines the rectangle's own outermost pixels.
  painter_->drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
}

void QtCanvas::FillPolyPolygon(std::span<const Point> points, std::span<const int> counts,
                               Color color) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  size_t next = 0;
  for (int count : counts) {
    if (count <= 0) continue;
    size_t n = static_cast<size_t>(count);
    if (n > points.size() - next) n = points.size() - next;
    if (n == 0) break;
    QPolygonF contour;
    contour.reserve(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) contour << QPointF(points[next + i].x, points[next + i].y);
    path.addPolygon(contour);
    path.closeSubpath();
    next += n;
  }
  if (path.isEmpty()) return;
  painter_->setPen(SolidPen(color, 1));
  painter_->setBrush(ToQColor(color));
  painter_->drawPath(path);
  painter_->setBrush(Qt::NoBrush);
}

void QtCanvas::DrawMonoBitmap(std::span<const uint8_t> rows, int width, int height,
                              int bytes_per_row, const Rect& target, Color ink, Color paper) {
  if (width <= 0 || height <= 0 || bytes_per_row * 8 < width || target.empty()) return;
  if (rows.size() < static_cast<size_t>(bytes_per_row) * static_cast<size_t>(height)) return;
  QImage image(width, height, QImage::Format_Mono);
  image.setColorTable({ToQColor(paper).rgb(), ToQColor(ink).rgb()});
  for (int y = 0; y < height; ++y) {
    uchar* line = image.scanLine(y);
    const int n = (width + 7) / 8;
    for (int i = 0; i < n; ++i) line[i] = rows[static_cast<size_t>(y * bytes_per_row + i)];
  }
  // Nearest-pixel stretching, as a bitmap stretched onto the screen is.
  painter_->save();
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->drawImage(QRect(target.left, target.top, target.width(), target.height()), image);
  painter_->restore();
}

const QFont& QtCanvas::FontFor(const TextStyle& style) {
  if (!font_valid_ || font_face_ != style.face || font_fixed_ != style.fixed_pitch ||
      font_bold_ != style.bold || font_height_ != style.height) {
    font_ = QFont(TypefaceFamily(style.face, style.fixed_pitch));
    painter_font_set_ = false;
    font_.setPixelSize(style.height);
    font_.setBold(style.bold || (style.fixed_pitch && style.face == Typeface::Hei));
    font_.setStyleStrategy(QFont::PreferOutline);
    font_valid_ = true;
    font_face_ = style.face;
    font_fixed_ = style.fixed_pitch;
    font_bold_ = style.bold;
    font_height_ = style.height;
  }
  return font_;
}

void QtCanvas::DrawText(Point top_left, std::string_view gbk, const TextStyle& style) {
  // A font of no height is no font: nothing can be drawn with it.
  if (style.height <= 0 || gbk.empty()) return;
  if (gbk.size() <= 2) {
    const QString& text = DecodeShort(gbk);
    // The page painter's common case: one upright character of the current face. Its glyph is
    // drawn straight from the face, as drawText would place it, without laying out a text.
    if (style.escapement == 0 && text.size() == 1 && DrawGlyph(top_left, text.at(0), style)) return;
    DrawLaidOut(top_left, text, style);
    return;
  }
  DrawLaidOut(top_left, QString::fromStdString(gbk::ToUtf8(gbk)), style);
}

void QtCanvas::DrawLaidOut(Point top_left, const QString& text, const TextStyle& style) {
  // The painter's own state is changed in place (and given back when the canvas goes), not
  // saved and restored per text: a save costs more than drawing a character.
  const QFont& font = FontFor(style);
  UseTextPen(style.color);
  if (!painter_font_set_) {
    painter_->setFont(font);
    painter_font_set_ = true;
  }
  const QTransform world = painter_->worldTransform();
  QTransform t(world);
  t.translate(top_left.x, top_left.y);
  // Escapement is counterclockwise on the page; Qt turns clockwise for positive angles.
  if (style.escapement != 0) t.rotate(-style.escapement / 10.0);
  // The face's average width is half its em; a given average width stretches the glyphs.
  if (style.average_width > 0) t.scale(2.0 * style.average_width / style.height, 1.0);
  painter_->setWorldTransform(t);
  painter_->drawText(QPointF(0, kEmBoxAscent * style.height), text);
  painter_->setWorldTransform(world);
}

void QtCanvas::UseTextPen(Color color) {
  KeepPainterTextState();
  const QColor c = ToQColor(color);
  if (painter_->pen().color() != c || painter_->pen().style() != Qt::SolidLine) painter_->setPen(c);
}

void QtCanvas::KeepPainterTextState() {
  if (text_state_kept_) return;
  text_state_kept_ = true;
  kept_pen_ = painter_->pen();
  kept_font_ = painter_->font();
}

QtCanvas::~QtCanvas() {
  // A painter ended before its canvas (a print job's) has no state to give back.
  if (!text_state_kept_ || !painter_->isActive()) return;
  painter_->setPen(kept_pen_);
  painter_->setFont(kept_font_);
}

// The raw faces of the fonts drawn so far and the glyphs of their characters, kept from one
// paint to the next: a face made afresh would start with no rasterised glyphs.
struct QtCanvas::RawFace {
  FaceKey key;
  QRawFont raw;
  std::unordered_map<char16_t, quint32> glyphs;
};

std::shared_ptr<QtCanvas::RawFace> QtCanvas::RawFaceFor(const TextStyle& style) {
  using Key = FaceKey;
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<int>()(k.height) ^ (static_cast<size_t>(k.face) << 20) ^ (size_t{k.fixed} << 24) ^
             (size_t{k.bold} << 25);
    }
  };
  thread_local std::unordered_map<Key, std::shared_ptr<RawFace>, KeyHash> faces;
  const Key key{style.face, style.fixed_pitch, style.bold, style.height};
  auto it = faces.find(key);
  if (it == faces.end()) {
    // Zooming through many sizes would keep faces without end; a few dozen is plenty (a
    // canvas that holds a face keeps it alive).
    if (faces.size() >= 48) faces.clear();
    auto face = std::make_shared<RawFace>();
    face->key = key;
    face->raw = QRawFont::fromFont(FontFor(style), QFontDatabase::SimplifiedChinese);
    it = faces.emplace(key, std::move(face)).first;
  }
  return it->second;
}

bool QtCanvas::DrawGlyph(Point top_left, QChar c, const TextStyle& style) {
  if (raw_face_ == nullptr || raw_face_->key != FaceKey{style.face, style.fixed_pitch, style.bold, style.height})
    raw_face_ = RawFaceFor(style);
  RawFace& face = *raw_face_;
  if (!face.raw.isValid()) return false;
  auto it = face.glyphs.find(c.unicode());
  if (it == face.glyphs.end()) {
    // A character the face lacks is left to drawText, which finds it in another face.
    quint32 glyph = 0;
    int count = 1;
    const QChar one = c;
    if (!face.raw.glyphIndexesForChars(&one, 1, &glyph, &count) || count != 1) glyph = 0;
    it = face.glyphs.emplace(c.unicode(), glyph).first;
  }
  if (it->second == 0) return false;
  QGlyphRun run;
  run.setRawFont(face.raw);
  run.setGlyphIndexes(QList<quint32>{it->second});
  run.setPositions(QList<QPointF>{QPointF(0, 0)});
  UseTextPen(style.color);
  // A given average width stretches the glyph, as in DrawLaidOut.
  if (style.average_width > 0) {
    const QTransform world = painter_->worldTransform();
    painter_->setWorldTransform(QTransform(world).translate(top_left.x, top_left.y)
                                    .scale(2.0 * style.average_width / style.height, 1.0));
    painter_->drawGlyphRun(QPointF(0, kEmBoxAscent * style.height), run);
    painter_->setWorldTransform(world);
    return true;
  }
  painter_->drawGlyphRun(QPointF(top_left.x, top_left.y + kEmBoxAscent * style.height), run);
  return true;
}

bool QtCanvas::IntersectsPaintRegion(const Rect& r) const {
  // An empty box holds no pixel and so lies in no region.
  return paint_region_.Intersects(r);
}

}  // namespace quorvex
