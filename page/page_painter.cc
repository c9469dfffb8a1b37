#include "page/page_painter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "page/cell_walker.h"
#include "page/drawing_state.h"
#include "page/page_op.h"

namespace quorvex {
namespace {

constexpr uint16_t kFirstHanzi = 0xB0A1;

Color ClassColor(int32_t mark_class) {
  if (mark_class == 1) return kErrorColor;
  if (mark_class == 2) return kSuspectColor;
  return kFindColor;
}

// The marks of one page, in block order: a character's colour lookup then walks only these
// instead of every mark of the book.
std::vector<const PageMark*> MarksOfPage(std::span<const PageMark> marks, int page) {
  std::vector<const PageMark*> out;
  for (const PageMark& m : marks)
    if (m.valid && !m.source_side && m.page == page) out.push_back(&m);
  return out;
}

std::optional<Color> ColorFromMarks(const std::vector<const PageMark*>& marks, int64_t word) {
  std::optional<Color> first, second;
  int hits = 0;
  for (const PageMark* m : marks) {
    for (int32_t offset : m->byte_offsets) {
      if (offset / 2 == word) {
        (first ? second : first) = ClassColor(m->mark_class);
        ++hits;
        break;
      }
    }
    if (hits >= 2) break;
    // Marks are sorted by position: none after one that starts beyond the character covers it.
    if (!m->byte_offsets.empty() && m->byte_offsets.front() / 2 > word) break;
  }
  if (!first) return std::nullopt;
  if (*first == kSuspectColor && second && *second == kErrorColor) return kErrorColor;
  return first;
}

}  // namespace

bool UsesPageOrigin(PageFileKind kind) { return DrawingUsesOrigin(kind); }

PagePaintInput CurrentPageInput(const PageSource& source) {
  PagePaintInput in;
  in.memory = source.page_memory();
  in.kind = source.file_kind();
  const int page = source.current_page();
  const auto& table = source.page_table();
  if (in.memory && page >= 0 && page < source.page_count()) {
    in.page = table[static_cast<size_t>(page)];
    in.page_index = page;
  } else {
    in.page = kPageTableTerminator;  // empty: start == end
    in.page_index = page;
  }
  in.results = source.result_marks();
  in.find_marks = source.find_marks();
  return in;
}

std::optional<Color> GetMarkColor(std::span<const PageMark> marks, int64_t word, int page) {
  return ColorFromMarks(MarksOfPage(marks, page), word);
}

Point AdjustRotatedBox(Point corner, int w, int h, int angle) {
  if (angle == 0 || angle == 360) return corner;
  const int64_t s = IntSin(angle), c = IntCos(angle);
  const int64_t dx = (10000 * static_cast<int64_t>(w) + s * h - c * w + 10000) / 20000;
  const int64_t dy = (10000 * static_cast<int64_t>(h) - s * w - c * h + 10000) / 20000;
  return Point{static_cast<int>(corner.x - dx), static_cast<int>(corner.y - dy)};
}

Typeface HanziTypeface(int font_number, PageFileKind kind) {
  switch (FontNumberToFaceClass(font_number, kind)) {
    case 1: return Typeface::Hei;
    case 2: return Typeface::Kai;
    case 3: return Typeface::FangSong;
    default: return Typeface::Song;
  }
}

void DrawPage(Canvas& canvas, const PageGeometry& g, const PagePaintInput& in,
              const CGlyphFontSet& glyphs) {
  if (!in.memory || in.page.start >= in.page.end) return;
  const PageMemory& memory = *in.memory;
  const bool origin = UsesPageOrigin(in.kind);
  const int ox = origin ? memory.origin_x() : 0;
  const int oy = origin ? memory.origin_y() : 0;
  const std::vector<const PageMark*> results = MarksOfPage(in.results, in.page_index);
  const std::vector<const PageMark*> finds = MarksOfPage(in.find_marks, in.page_index);

  DrawingState state;
  auto rule = [&](int x1, int y1, int x2, int y2) {
    canvas.DrawLine(Point{g.PageToDeviceX(x1 - ox, true), g.PageToDeviceY(y1 - oy, true)},
                    Point{g.PageToDeviceX(x2 - ox, true), g.PageToDeviceY(y2 - oy, true)},
                    kBlack, 1);
  };

  CellWalker walker(memory, in.kind, Stepping::kDrawing);
  const size_t end = static_cast<size_t>(in.page.end);
  for (Cell c = walker.At(static_cast<size_t>(in.page.start)); !c.at_end() && c.index < end;
       c = walker.Next(c)) {
    if (c.is_command()) {
      if (state.Apply(c, in.kind)) continue;
      const uint16_t op = c.op();
      if (IsRuleOp(op)) {
        const CellWords a = c.Operand(1), b = c.Operand(2);
        rule(a.x(), a.w1, b.x(), b.w1);
      } else if (op == OpWord(PageOp::Polyline)) {
        const size_t n = c.point_count();
        for (size_t k = 1; k < n; ++k) {
          const CellWords a = c.Operand(k), b = c.Operand(k + 1);
          rule(a.x(), a.w1, b.x(), b.w1);
        }
      } else if (IsBoxOp(op)) {
        const CellWords size = c.Operand(1), corner = c.Operand(2);
        const int left = corner.x() - ox, top = corner.w1 - oy;
        canvas.FrameRect(Rect{g.PageToDeviceX(left, true), g.PageToDeviceY(top, true),
                              g.PageToDeviceX(left + size.x(), true),
                              g.PageToDeviceY(top + size.w1, true)},
                         kBlack, 1);
      } else if (op == OpWord(PageOp::PageEnd) || op == OpWord(PageOp::DataEnd)) {
        break;
      }
      continue;
    }

    // A character cell: the line position takes the origin as its Baseline found it.
    const bool vertical = state.vertical;
    int x = c.position() - (vertical ? oy : ox);
    int y = state.line - (state.line_vertical ? ox : oy);
    if (vertical) std::swap(x, y);
    const Rect box{g.PageToDeviceX(x, true), g.PageToDeviceY(y, true),
                   g.PageToDeviceX(x + state.width, true), g.PageToDeviceY(y + state.height, true)};
    if (!canvas.IntersectsPaintRegion(box)) continue;
    const uint16_t code = c.code();
    const int dev_width = g.PageToDeviceX(state.width, false);
    const int dev_height = g.PageToDeviceY(state.height, false);
    const int angle = state.angle;
    Point at{box.left, box.top};
    if (state.rotated && code < kFirstHanzi) at = AdjustRotatedBox(at, dev_width, dev_height, angle);
    if (code == kFullWidthSpace) continue;
    std::optional<Color> color = ColorFromMarks(results, static_cast<int64_t>(c.index));
    if (!color) color = ColorFromMarks(finds, static_cast<int64_t>(c.index));
    const Color ink = color.value_or(kBlack);
    if (code >= kFirstHanzi) {
      TextStyle style;
      style.face = HanziTypeface(state.font, in.kind);
      style.height = dev_height;
      style.average_width = dev_width / 2;
      // A positive rotation turns the text clockwise.
      style.escapement = -angle * 10;
      style.color = ink;
      const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      canvas.DrawText(at, std::string_view(bytes, 2), style);
    } else {
      glyphs.DrawGlyph(canvas, at.x, at.y, dev_width, dev_height, code, angle, in.kind, ink);
    }
  }
}

void DrawPageBackground(Canvas& canvas, const PageGeometry& g, int page_width, int page_height,
                        const Rect& area) {
  canvas.FillRect(area, kLightGrey);
  const Rect paper{g.PageToDeviceX(0, true), g.PageToDeviceY(0, true),
                   g.PageToDeviceX(page_width + 92, true), g.PageToDeviceY(page_height + 92, true)};
  canvas.FillRect(paper, kWindowColor);
  canvas.FrameRect(paper, kBlack, 1);
  canvas.DrawLine(Point{paper.right + 3, paper.top}, Point{paper.right + 3, paper.bottom}, kBlack, 4);
  canvas.DrawLine(Point{paper.left, paper.bottom + 3}, Point{paper.right, paper.bottom + 3}, kBlack, 4);
}

}  // namespace quorvex
