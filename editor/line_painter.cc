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
  // Characters are drawn in runs: one call for neighbouring characters of one colour that the
  // fixed-pitch face draws one cell per byte (ASCII and two-byte characters), so each stands at
  // its own cells. A TAB, a symbol code and a byte that begins no pair break a run.
  size_t run = 0, run_end = 0;
  auto flush = [&] {
    if (run_end <= run) return;
    const int rx = x + line.cells[run] * cw;
    const int rw = (run_end - run) * cw;
    if (canvas.IntersectsPaintRegion({rx, y, rx + rw, y + metrics.font_height})) {
      style.color = MarkClassColor(line.classes[run]);
      canvas.DrawText({rx, y}, std::string_view(line.bytes.data() + run, run_end - run), style);
    }
    run = run_end;
  };
  for (size_t i = 0; i < n;) {
    const unsigned char first = static_cast<unsigned char>(line.bytes[i]);
    // A character's bytes share its first cell; its length is where the next cell starts.
    size_t len = 1;
    while (i + len < n && line.cells[i + len] == line.cells[i]) ++len;
    const int cx = x + line.cells[i] * cw;
    const std::string_view bytes(line.bytes.data() + i, len);
    const uint8_t cls = line.classes[i];
    const bool plain = (len == 1 && first >= 0x20 && first < 0x7F) ||
                       (len == 2 && !IsSourceSymbolCode(static_cast<uint16_t>(first << 8 | static_cast<unsigned char>(bytes[1]))));
    if (plain && run_end == i && run < run_end && line.classes[run] == cls) {
      run_end = i + len;
      i += len;
      continue;
    }
    flush();
    run = i;
    run_end = i;
    if (plain) {
      run_end = i + len;
      i += len;
      continue;
    }
    i += len;
    run = run_end = i;
    if (first == '\t') continue;
    const int cells = len == 2 || first >= 0x80 ? 2 : 1;
    if (!canvas.IntersectsPaintRegion({cx, y, cx + cells * cw, y + metrics.font_height})) continue;
    if (len == 2 && glyphs) {
      glyphs->DrawBitmapGlyph(canvas, cx, y, cw, static_cast<uint16_t>(first << 8 | static_cast<unsigned char>(bytes[1])));
      continue;
    }
    style.color = MarkClassColor(cls);
    canvas.DrawText({cx, y}, bytes, style);
  }
  flush();
  const int end = x + line.width * cw;
  if (show_line_end && line.line_end_shown) DrawLineEndMark(canvas, end, y + 2);
  return end;
}

}  // namespace quorvex
