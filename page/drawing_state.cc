/*
 * Folds the command cells of a page into one running state: a caller passes each cell to Apply in
 * page order and reads the fields when it reaches a character. A command overwrites just the
 * fields it governs, so the rest carry over from earlier cells.
 */
#include "page/drawing_state.h"

#include "page/page_op.h"
#include "page/type_size.h"

namespace quorvex {

bool DrawingState::Apply(const Cell& c, PageFileKind kind) {
  if (!c.is_command()) return false;
  const uint16_t op = c.op(), arg = c.arg();
  switch (op) {
    case OpWord(PageOp::Baseline):
      line = arg;
      // A copy taken now: a later VerticalOn or VerticalOff does not alter how this line was set.
      line_vertical = vertical;
      return true;
    case OpWord(PageOp::FontAndSizes): {
      const FontAndSizesArg a = DecodeFontAndSizes(arg);
      font = a.font;
      width = TypeSize(a.width_index);
      height = TypeSize(a.height_index);
      return true;
    }
    case OpWord(PageOp::SizePair):
      width = TypeSize(SizePairWidthIndexForDrawing(arg));
      height = TypeSize(SizePairHeightIndex(arg));
      return true;
    case OpWord(PageOp::FontAndExplicitSize): {
      font = arg & 0xFF;
      const CellWords size = c.Operand(1);
      // Bit 15 of the argument makes both operand words plain sizes; without it they are TypeSize
      // indices. So 0x8003 is font 3 with w0 and w1 as given.
      width = (arg & 0x8000) ? size.w0 : TypeSize(size.w0);
      height = (arg & 0x8000) ? size.w1 : TypeSize(size.w1);
      return true;
    }
    case OpWord(PageOp::FontNumber):
      font = arg;
      return true;
    case OpWord(PageOp::CharWidth):
      width = CharSizeForDrawing(arg);
      return true;
    case OpWord(PageOp::CharHeight):
      height = CharSizeForDrawing(arg);
      return true;
    case OpWord(PageOp::Rotation):
      angle = RotationAngle(arg);
      rotated = angle != 0;
      return true;
    case 0x8065:
      if (IsKind5Or6(kind)) return false;
      angle = RotationAngle(arg);
      // Leaves `rotated` as the last Rotation set it.
      return true;
    case OpWord(PageOp::VerticalOn):
      vertical = true;
      return true;
    case OpWord(PageOp::VerticalOff):
      vertical = false;
      return true;
    default:
      return false;
  }
}

}  // namespace quorvex
