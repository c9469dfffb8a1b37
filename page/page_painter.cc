/*
 * Walks the cells of one page in order and paints them, on screen or on paper, through one
 * template that takes the coordinate conversion and a set of rules. Command cells change a running
 * drawing state or draw a rule, polyline or box; character cells are placed, sized and turned by
 * the state that earlier commands left, so cells cannot be taken out of order. The marks are
 * narrowed to the page before the walk starts. The background is a separate call that has to come
 * first, since it fills the paper.
 */
#include "page/page_painter.h"

#include <algorithm>
#include <functional>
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

// Takes account of no more than two marks that cover the character. A suspect mark followed by an
// error gives the error colour; in other pairs the first mark wins, so a find hit followed by an
// error stays blue.
std::optional<Color> ColorFromMarks(const std::vector<const PageMark*>& marks, int64_t word) {
  std::optional<Color> first, second;
  int hits = 0;
  for (const PageMark* m : marks) {
    for (int32_t offset : m->byte_offsets) {
      // Marks hold byte offsets while cells are numbered in 16-bit words: offset 120 is word 60.
      if (offset / 2 == word) {
        (first ? second : first) = ClassColor(m->mark_class);
        ++hits;
        // Both bytes of a hanzi carry the offset of the same cell; leaving at the first match
        // counts the mark once.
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
  // page_count leaves out the terminator entry, so the last index accepted is that of a real page.
  // Any other index, or no memory, gives an empty range, from which WalkPage returns at once.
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
  // Sizes are widened to 64 bits before they are multiplied, and the added 10000 is half the
  // divisor, which rounds a positive sum to the nearest unit.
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

namespace {

// The rules that set the screen's drawing and the printer's apart; the walk is the same.
struct WalkRules {
  bool printer = false;  // printing: no clip test, no find hits, a cut-off, black rules 3 units wide
  bool color = true;     // marks in colour; off (printer only): black text and underlines
  const std::function<bool()>* aborted = nullptr;  // printing stops once it says yes
};

// The printer's cut-off: characters left of or above this many printer units are not printed.
constexpr int kPrintCutOff = -150;
constexpr int kPrintPen = 3;

template <class Map>
void WalkPage(Canvas& canvas, const Map& map, const PagePaintInput& in, const CGlyphFontSet& glyphs,
              const WalkRules& rules) {
  if (!in.memory || in.page.start >= in.page.end) return;
  const PageMemory& memory = *in.memory;
  const bool origin = UsesPageOrigin(in.kind);
  const int ox = origin ? memory.origin_x() : 0;
  const int oy = origin ? memory.origin_y() : 0;
  const std::vector<const PageMark*> results = MarksOfPage(in.results, in.page_index);
  const std::vector<const PageMark*> finds =
      rules.printer ? std::vector<const PageMark*>{} : MarksOfPage(in.find_marks, in.page_index);
  const int pen = rules.printer ? kPrintPen : 1;

  DrawingState state;
  auto line = [&](int x1, int y1, int x2, int y2) {
    canvas.DrawLine(Point{map.X(x1, true), map.Y(y1, true)}, Point{map.X(x2, true), map.Y(y2, true)}, kBlack, pen);
  };
  auto rule = [&](int x1, int y1, int x2, int y2) { line(x1 - ox, y1 - oy, x2 - ox, y2 - oy); };

  CellWalker walker(memory, in.kind, Stepping::kDrawing);
  const size_t end = static_cast<size_t>(in.page.end);
  for (Cell c = walker.At(static_cast<size_t>(in.page.start)); !c.at_end() && c.index < end;
       c = walker.Next(c)) {
    if (rules.aborted && *rules.aborted && (*rules.aborted)()) return;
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
        // The size comes before the corner. With the origin at (100, 100), a size of 100 by 50 and
        // a corner at (300, 200) give a box from (200, 100) to (300, 150). The far edges are found
        // in page units and only then converted.
        const CellWords size = c.Operand(1), corner = c.Operand(2);
        const int left = corner.x() - ox, top = corner.w1 - oy;
        const int right = left + size.x(), bottom = top + size.w1;
        if (rules.printer) {
          // A box on paper is four lines between its corners.
          line(left, top, right, top);
          line(right, top, right, bottom);
          line(right, bottom, left, bottom);
          line(left, bottom, left, top);
        } else {
          canvas.FrameRect(Rect{map.X(left, true), map.Y(top, true), map.X(right, true), map.Y(bottom, true)},
                           kBlack, 1);
        }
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
    const Rect box{map.X(x, true), map.Y(y, true), map.X(x + state.width, true), map.Y(y + state.height, true)};
    if (rules.printer) {
      if (x < 0 || y < 0 || box.left < kPrintCutOff || box.top < kPrintCutOff) continue;
    } else if (!canvas.IntersectsPaintRegion(box)) {
      continue;
    }
    const uint16_t code = c.code();
    const int dev_width = map.X(state.width, false);
    const int dev_height = map.Y(state.height, false);
    const int angle = state.angle;
    // Only this point moves for a turned symbol; the box keeps its place, and the underlines
    // further down are set from it.
    Point at{box.left, box.top};
    if (state.rotated && code < kFirstHanzi) at = AdjustRotatedBox(at, dev_width, dev_height, angle);
    // Left before the colour lookup, so a marked space gets no underline either.
    if (code == kFullWidthSpace) continue;
    // The results are asked first, so a find hit shows only on a character without a result mark.
    std::optional<Color> color = ColorFromMarks(results, static_cast<int64_t>(c.index));
    if (!color && !rules.printer) color = ColorFromMarks(finds, static_cast<int64_t>(c.index));
    const Color ink = rules.color ? color.value_or(kBlack) : kBlack;
    if (code >= kFirstHanzi) {
      TextStyle style;
      style.face = HanziTypeface(state.font, in.kind);
      style.height = dev_height;
      style.average_width = dev_width / 2;
      // A positive rotation turns the text clockwise.
      style.escapement = -angle * 10;
      style.color = ink;
      // High byte first: 0xB0A1 becomes B0, then A1. The array has no terminating zero, hence the
      // explicit length.
      const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      canvas.DrawText(at, std::string_view(bytes, 2), style);
    } else {
      glyphs.DrawGlyph(canvas, at.x, at.y, dev_width, dev_height, code, angle, in.kind, ink);
    }
    // The colour is looked up even when the ink is black, because it selects the underline here. A
    // result mark of another class has the find colour and gets none.
    if (!rules.color && color) {
      if (*color == kSuspectColor) {
        PrintDoubleUnderline(canvas, box.left, box.top, dev_width, dev_height);
        PrintDoubleUnderline(canvas, box.left, box.top, 1, 1);
      } else if (*color == kErrorColor) {
        PrintThickUnderline(canvas, box.left, box.top, dev_width, dev_height);
        PrintDoubleUnderline(canvas, box.left, box.top, 1, 1);
      }
    }
  }
}

struct ScreenMap {
  const PageGeometry& g;
  int X(int v, bool with_offset) const { return g.PageToDeviceX(v, with_offset); }
  int Y(int v, bool with_offset) const { return g.PageToDeviceY(v, with_offset); }
};

struct PrinterMap {
  const PrintConversion& c;
  int X(int v, bool with_offset) const { return c.ToDeviceX(v, with_offset); }
  int Y(int v, bool with_offset) const { return c.ToDeviceY(v, with_offset); }
};

}  // namespace

void DrawPage(Canvas& canvas, const PageGeometry& g, const PagePaintInput& in, const CGlyphFontSet& glyphs) {
  WalkPage(canvas, ScreenMap{g}, in, glyphs, WalkRules{});
}

void PrintPage(Canvas& canvas, const PrintConversion& conversion, const PagePaintInput& in,
               const CGlyphFontSet& glyphs, const PrintPagePolicy& policy) {
  WalkRules rules;
  rules.printer = true;
  rules.color = policy.color;
  rules.aborted = &policy.aborted;
  WalkPage(canvas, PrinterMap{conversion}, in, glyphs, rules);
}

void PrintDoubleUnderline(Canvas& canvas, int x, int y, int w, int h) {
  // At h = 160 the pen is 10 and the lines lie at y + 162 and y + 182, with a gap of one pen width
  // between them; below h = 32 the pen is 1.
  const int p = std::clamp(h / 16, 1, 72);
  canvas.DrawLine(Point{x, y + 2 + h}, Point{x + w, y + 2 + h}, kBlack, p);
  canvas.DrawLine(Point{x, y + 2 + h + 2 * p}, Point{x + w, y + 2 + h + 2 * p}, kBlack, p);
}

void PrintThickUnderline(Canvas& canvas, int x, int y, int w, int h) {
  // Half the pen is added so that a thick line centred on its coordinate starts 2 units below the
  // character: h = 120 gives a pen of 20 at y + 132, covering y + 122 to y + 142.
  const int p = std::clamp(h / 6, 4, 144);
  canvas.DrawLine(Point{x, y + p / 2 + h + 2}, Point{x + w, y + p / 2 + h + 2}, kBlack, p);
}

void DrawPageBackground(Canvas& canvas, const PageGeometry& g, int page_width, int page_height,
                        const Rect& area) {
  canvas.FillRect(area, kLightGrey);
  const Rect paper{g.PageToDeviceX(0, true), g.PageToDeviceY(0, true),
                   g.PageToDeviceX(page_width + 92, true), g.PageToDeviceY(page_height + 92, true)};
  canvas.FillRect(paper, kWindowColor);
  canvas.FrameRect(paper, kBlack, 1);
  // The distance of 3 and the pen of 4 are applied after the conversion, so the shadow keeps its
  // thickness whatever the scale of the paper.
  canvas.DrawLine(Point{paper.right + 3, paper.top}, Point{paper.right + 3, paper.bottom}, kBlack, 4);
  canvas.DrawLine(Point{paper.left, paper.bottom + 3}, Point{paper.right, paper.bottom + 3}, kBlack, 4);
}

}  // namespace quorvex
