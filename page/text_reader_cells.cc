/*
 * Turns page-stream cells into what text building needs: which characters carry text, which type
 * is in force and where lines break. Commands go through ApplyTypeCommand, which updates a
 * TypeState; characters go through TextCodeOf, and AfterText gives the cell to go on from.
 * ScanLineGeometry runs both over one line on its own copy of the state, and LineBreaksFrom
 * compares two such results. PlacementOf packs one character for CharSpacing. The caller has to
 * carry the TypeState from cell to cell.
 */
#include "page/text_reader_cells.h"

#include <algorithm>
#include <cstdlib>

#include "page/code_map.h"
#include "page/page_op.h"
#include "page/text_reader_tables.h"
#include "page/type_size.h"

namespace quorvex {
namespace {

constexpr uint16_t kBaseline = OpWord(PageOp::Baseline);
constexpr uint16_t kFontAndSizes = OpWord(PageOp::FontAndSizes);
constexpr uint16_t kPageEnd = OpWord(PageOp::PageEnd);
constexpr uint16_t kDataEnd = OpWord(PageOp::DataEnd);
constexpr uint16_t kSkipRegion = OpWord(PageOp::SkipRegion);

// A line scan looks at no more items than this: real lines hold a few hundred cells, and the
// bound keeps a hostile file with endless lines from making every Baseline scan the page.
constexpr int kLineScanItems = 4096;

bool IsOp(const Cell& c, uint16_t op) { return IsCommandCell(c, op); }

// The rotation in force when a size command comes decides which value is the width. A later
// rotation command does not swap sizes already set.
void SetSizes(TypeState* t, int32_t first, int32_t second) {
  if (t->rotated) {
    t->height = first;
    t->width = second;
  } else {
    t->width = first;
    t->height = second;
  }
}

}  // namespace

// A character cell that carries text: its mapped GB code, or 0 when it carries none.
uint16_t TextCodeOf(const Cell& c, PageFileKind kind) {
  if (!c.is_character() || !IsTextCode(c.code())) return 0;
  const uint16_t gb = MapCodeToGB(c.code(), kind);
  return gb == kDropMark ? 0 : gb;
}

// The item after a character the reader takes as text: behind its attribute, if any.
Cell AfterText(const CellWalker& walker, const Cell& c) {
  return c.attribute_words ? walker.At(c.next_after_attribute()) : walker.Next(c);
}

// Sizes, fonts and rotation as the readers interpret them. True when `c` was one of them;
// *assigned gets the fields it set.
bool ApplyTypeCommand(const Cell& c, PageFileKind kind, TypeState* t, uint8_t* assigned) {
  uint8_t dummy = 0;
  uint8_t& a = assigned ? *assigned : dummy;
  // Cleared before the first return, so *assigned is valid even when the result is false.
  a = 0;
  if (!c.is_command()) return false;
  const uint16_t arg = c.arg();
  switch (c.op()) {
    case OpWord(PageOp::FontAndSizes): {
      const FontAndSizesArg f = DecodeFontAndSizes(arg);
      t->font = f.font;
      SetSizes(t, TypeSize(f.width_index), TypeSize(f.height_index));
      a = kAssignsFont | kAssignsSizes;
      return true;
    }
    case OpWord(PageOp::SizePair):
      SetSizes(t, TypeSize(SizePairWidthIndexForReaders(arg)), TypeSize(SizePairHeightIndex(arg)));
      a = kAssignsSizes;
      return true;
    case OpWord(PageOp::FontAndExplicitSize): {
      const CellWords sizes = c.Operand(1);
      // With the top bit of the argument set, the operand words are the sizes themselves;
      // otherwise they are size indexes, so a word of 5 gives 108.
      if (arg & 0x8000) SetSizes(t, sizes.w0, sizes.w1);
      else SetSizes(t, TypeSize(sizes.w0), TypeSize(sizes.w1));
      a = kAssignsSizes;
      return true;
    }
    case OpWord(PageOp::CharWidth):
      t->width = CharSizeForReaders(arg);
      a = kAssignsWidth;
      return true;
    case OpWord(PageOp::CharHeight):
      t->height = CharSizeForReaders(arg);
      a = kAssignsHeight;
      return true;
    case OpWord(PageOp::FontNumber):
      // In other kinds the command is still recognised: the result is true, but the font stays and
      // *assigned is 0.
      if (IsKind5Or6(kind)) {
        t->font = arg;
        a = kAssignsFont;
      }
      return true;
    case 0x801D:
      if (IsKind5Or6(kind)) {
        t->font = arg & 0xFF;
        a = kAssignsFont;
      }
      return true;
    case OpWord(PageOp::Rotation):
    case 0x8065:
      if (IsReaderRotationArg(arg)) {
        t->rotated = ReaderRotated(arg);
        a = kAssignsRotated;
      }
      return true;
    default:
      return false;
  }
}

Cell FindCommand(const CellWalker& walker, Cell c, uint16_t op) {
  for (c = walker.Next(c); !c.at_end(); c = walker.Next(c)) {
    if (IsOp(c, op)) return c;
  }
  return c;
}

// A line pattern: the three items after a Baseline are FontAndSizes, Baseline, FontAndSizes.
bool LinePatternFollows(const CellWalker& walker, const Cell& baseline) {
  const Cell a = walker.Next(baseline);
  if (!IsOp(a, kFontAndSizes)) return false;
  const Cell b = walker.Next(a);
  if (!IsOp(b, kBaseline)) return false;
  return IsOp(walker.Next(b), kFontAndSizes);
}

// The text code that goes into the text: one byte (below 0x100) or a two-byte code.
uint16_t Folded(uint16_t gb, bool* one_byte) {
  uint16_t code = gb;
  *one_byte = FoldFullWidth(&code);
  return code;
}

bool IsLatinTextCode(uint16_t gb) {
  bool one;
  const uint16_t folded = Folded(gb, &one);
  if (one) return folded >= 0x21 && folded <= 0x7D;
  return LeadByte(gb) == 0xA3 && TrailByte(gb) >= 0xA1 && TrailByte(gb) <= 0xFD;
}

LineGeometry ScanLineGeometry(const CellWalker& walker, const Cell& baseline, const TypeState& type,
                              int32_t origin_x, int32_t origin_y, bool contents, int64_t* cells_visited) {
  const PageFileKind kind = walker.kind();
  LineGeometry g;
  g.line_y = baseline.arg() - origin_y;
  TypeState t = type;
  bool sized = false;
  int32_t max_w = 0, max_h = 0;
  int taken = 0;
  int32_t prev_x = 0;
  bool first_blank = false;
  Cell c = walker.Next(baseline);
  // The bound counts loop turns, as *cells_visited does: a skipped region costs one, however many
  // items FindCommand passes in it.
  for (int items = 0; !c.at_end() && items < kLineScanItems; ++items) {
    if (cells_visited) ++*cells_visited;
    if (c.is_character()) {
      const uint16_t gb = TextCodeOf(c, kind);
      if (gb == 0) {
        c = walker.Next(c);
        continue;
      }
      const int32_t x = c.position();
      // Measured from the last text character: after x = 1000, 892 still belongs to the line and
      // 891 ends it. The break comes before the fields are updated, so last_x and last_code stay
      // those of this line.
      if (taken > 0 && x < prev_x - 108) break;
      if (taken == 0) g.first_x = x - origin_x;
      g.last_x = x - origin_x;
      g.last_code = gb;
      if (taken == 0) first_blank = gb == kBlankCode;
      if (taken == 1) g.starts_with_two_spaces = first_blank && gb == kBlankCode;
      prev_x = x;
      ++taken;
      c = AfterText(walker, c);
      continue;
    }
    const uint16_t op = c.op();
    // Outside contents mode a Baseline is stepped over, and line_y stays that of the starting one.
    if (op == kBaseline && contents) break;
    if (op == kPageEnd || op == kDataEnd) break;
    if (taken == 0) {
      // ApplyTypeCommand has to come first in the condition: rotation and font commands must still
      // change t, though they do not count as sizes. From 108 x 108, a height set to 144 and then
      // to 62 leaves a maximum of 108 x 144.
      if (ApplyTypeCommand(c, kind, &t) && op != OpWord(PageOp::Rotation) && op != 0x8065 &&
          op != OpWord(PageOp::FontNumber) && op != 0x801D) {
        sized = true;
        max_w = std::max(max_w, t.width);
        max_h = std::max(max_h, t.height);
      } else if (op == kSkipRegion) {
        const Cell page_end = FindCommand(walker, c, kPageEnd);
        if (page_end.at_end()) break;
        c = walker.Next(page_end);
        continue;
      }
    } else if (op == kSkipRegion) {
      break;
    }
    c = walker.Next(c);
  }
  g.width = sized ? max_w : type.width;
  g.height = sized ? max_h : type.height;
  return g;
}

bool LineBreaksFrom(const LineGeometry& prev, const LineGeometry& line) {
  const int64_t dy = std::abs(static_cast<int64_t>(line.line_y) - prev.line_y);
  // This has to come before the 3 * h rule, which would otherwise report a break for most lines
  // this far apart.
  if (dy >= 5000) return false;
  const int64_t h = line.height;
  // The mark tested is the last one of `line`, not of `prev`; it switches off the next two rules
  // but none of the later ones.
  const bool closing = IsClosingPunctuation(static_cast<uint16_t>(line.last_code));
  if (!closing && dy > 3 * h) return true;
  const int64_t dlast = std::abs(static_cast<int64_t>(prev.last_x) - line.last_x);
  const int64_t dfirst = std::abs(static_cast<int64_t>(prev.first_x) - line.first_x);
  // With h = 108, prev from 0 to 2000, line from 50 to 1500 and dy = 150, the ends differ by 500
  // and line starts further right, so it breaks. Starting at 0, it would need dy above 216.
  if ((dlast > 108 || (dfirst > 160 && dy > h)) && !closing && (line.first_x > prev.first_x || dy > 2 * h)) {
    return true;
  }
  if (line.starts_with_two_spaces) return true;
  // At height 108 a previous height of 162 passes and 163 breaks.
  if (std::abs(h - prev.height) > h / 2) return true;
  if (static_cast<int64_t>(prev.last_x) + 108 < line.last_x && dy > h / 2) return true;
  // No dy is asked for here: sticking out by more than 216 at both ends is enough, even on nearly
  // level lines.
  if (static_cast<int64_t>(prev.last_x) < static_cast<int64_t>(line.last_x) - 216 &&
      static_cast<int64_t>(prev.first_x) > static_cast<int64_t>(line.first_x) + 216) {
    return true;
  }
  return false;
}

CharPlacement PlacementOf(const Cell& c, uint16_t gb, const TypeState& type, int32_t line_pos) {
  CharPlacement place;
  place.x = c.position();
  place.line_pos = line_pos;
  place.width = type.width;
  place.height = type.height;
  place.font = type.font;
  place.gb_code = gb;
  if (c.attribute_words == 4) {
    const CellWords attr = c.AttributeCell();
    place.numbered = true;
    place.group = attr.w0;
    place.index = attr.w1;
  }
  return place;
}

}  // namespace quorvex
