#include "editor/line_painter.h"

#include <array>
#include <string_view>

#include "page/glyph_font.h"

namespace quorvex {

namespace {

// A return arrow: a vertical stroke at the right coming down, then to the left with a head.
constexpr std::array<uint8_t, kLineEndMarkHeight> kLineEndRows = {
    0x00, 0x02, 0x02, 0x02, 0x02, 0x22, 0x62, 0xFE, 0x60, 0x20, 0x00, 0x00,
};

}  // namespace

Color MarkClassColor(uint8_t cls) {
  switch (cls) {
    case 1:
      return Rgb(255, 0, 0);
    case 2:
      return Rgb(255, 0, 255);
    case 10:
      return Rgb(0, 0, 255);
    default:
      return kBlack;
  }
}

bool IsSourceSymbolCode(uint16_t code) { return code == 0xAAA4 || code == 0xAAA5 || code == 0xAAA6; }

void DrawLineEndMark(Canvas& canvas, int x, int y) {
  const Rect target{x, y, x + kLineEndMarkWidth, y + kLineEndMarkHeight};
  if (!canvas.IntersectsPaintRegion(target)) return;
  canvas.DrawMonoBitmap(kLineEndRows, kLineEndMarkWidth, kLineEndMarkHeight, 1, target, kBlack,
                        kWhite);
}

int DrawLineText(Canvas& canvas, int x, int y, const LineText& line, const LineMetrics& metrics,
                 const CGlyphFontSet* glyphs, bool show_line_end) {
  const int cw = metrics.char_width;
  TextStyle style;
  style.face = Typeface::Song;
  style.fixed_pitch = true;
  style.height = metrics.font_height;
  style.average_width = cw;
  const size_t n = line.bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char first = static_cast<unsigned char>(line.bytes[i]);
    // A character's bytes share its first cell; its length is where the next cell starts.
    size_t len = 1;
    while (i + len < n && line.cells[i + len] == line.cells[i]) ++len;
    const int cx = x + line.cells[i] * cw;
    const std::string_view bytes(line.bytes.data() + i, len);
    const uint8_t cls = line.classes[i];
    i += len;
    if (first == '\t') continue;
    const int cells = len == 2 || first >= 0x80 ? 2 : 1;
    if (!canvas.IntersectsPaintRegion({cx, y, cx + cells * cw, y + metrics.font_height})) continue;
    if (len == 2) {
      const uint16_t code = static_cast<uint16_t>(first << 8 | static_cast<unsigned char>(bytes[1]));
      if (glyphs && IsSourceSymbolCode(code)) {
        glyphs->DrawBitmapGlyph(canvas, cx, y, cw, code);
        continue;
      }
    }
    style.color = MarkClassColor(cls);
    canvas.DrawText({cx, y}, bytes, style);
  }
  const int end = x + line.width * cw;
  if (show_line_end && line.line_end_shown) DrawLineEndMark(canvas, end, y + 2);
  return end;
}

}  // namespace quorvex
