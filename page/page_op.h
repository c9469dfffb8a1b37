// Command words of the page stream and the small value decoders that several walkers share.
//
// A cell whose first word is 0x8000 or more is a command: the first word is its `PageOp`, the
// second its argument. Only the commands that some part of the program interprets have names;
// every other command word is stepped over by the counts of cell_walker.h.
#pragma once

#include <cstdint>

namespace quorvex {

enum class PageOp : uint16_t {
  Baseline = 0x8001,           // line position := argument (top of the boxes; x in a vertical run)
  FontAndSizes = 0x8002,       // font = bits 15-10, width index = bits 9-5, height index = bits 4-0
  HeaderCell = 0x8003,         // the cells of the short header; a one-cell no-op in the stream
  PageEnd = 0x8004,
  DataEnd = 0x8005,
  Rule = 0x8006,               // also 0x8007, 0x8008, 0x8010, 0x8011, 0x8012: see IsRuleOp
  LineBreak = 0x800A,
  Polyline = 0x8015,
  Box = 0x8016,                // also 0x8017: see IsBoxOp
  VerticalOn = 0x8018,
  VerticalOff = 0x8019,
  FontNumber = 0x801C,
  SizePair = 0x801E,
  Rotation = 0x8025,
  FontAndExplicitSize = 0x8042,
  CharWidth = 0x8070,
  CharHeight = 0x8071,
  SkipRegion = 0x8072,
  PrintedPageNumber = 0x8073,
};

constexpr uint16_t OpWord(PageOp op) { return static_cast<uint16_t>(op); }
constexpr bool IsCommandWord(uint16_t w0) { return w0 >= 0x8000; }

constexpr bool IsRuleOp(uint16_t op) {
  return (op >= 0x8006 && op <= 0x8008) || (op >= 0x8010 && op <= 0x8012);
}
constexpr bool IsBoxOp(uint16_t op) { return op == 0x8016 || op == 0x8017; }

// Operand cells: flags in bits 15-14 of the first word, a coordinate in bits 13-0.
constexpr uint16_t OperandCoordinate(uint16_t w0) { return w0 & 0x3FFF; }
// A polyline point cell has both flag bits set.
constexpr bool IsPointCell(uint16_t w0) { return (w0 & 0xC000) == 0xC000; }

// The full-width space: a character cell that places nothing visible.
constexpr uint16_t kFullWidthSpace = 0xA1A1;

// FontAndSizes argument.
struct FontAndSizesArg {
  int font;          // bits 15-10
  int width_index;   // bits 9-5, an index into the type-size table
  int height_index;  // bits 4-0
};
constexpr FontAndSizesArg DecodeFontAndSizes(uint16_t arg) {
  return {arg >> 10, (arg >> 5) & 0x1F, arg & 0x1F};
}

// SizePair argument: the drawing takes the whole high byte as the width index (clamped by
// TypeSize), the text readers only bits 12-8.
constexpr int SizePairWidthIndexForDrawing(uint16_t arg) { return arg >> 8; }
constexpr int SizePairWidthIndexForReaders(uint16_t arg) { return (arg >> 8) & 0x1F; }
constexpr int SizePairHeightIndex(uint16_t arg) { return arg & 0xFF; }

// CharWidth / CharHeight argument to page units: the drawing scales by 2.555, the text
// readers by 2.5763888 truncated to 16 bits. Both truncate towards zero.
constexpr int CharSizeForDrawing(uint16_t arg) { return static_cast<int>(arg * 2.555); }
constexpr int CharSizeForReaders(uint16_t arg) {
  return static_cast<uint16_t>(static_cast<uint32_t>(arg * 2.5763888));
}

// Rotation (0x8025) and 0x8065: angle in degrees in bits 8-0. The text readers take the
// command only when bits 15-9 are 22, and then count 90 and 270 as rotated.
constexpr int RotationAngle(uint16_t arg) { return arg & 0x1FF; }
constexpr bool IsReaderRotationArg(uint16_t arg) { return (arg >> 9) == 22; }
constexpr bool ReaderRotated(uint16_t arg) {
  return RotationAngle(arg) == 90 || RotationAngle(arg) == 270;
}

// A short English name of a command word for listings ("Baseline", "Rule", "0x80AB").
// Returns a pointer into `buf` (at least 8 bytes) for commands without a name.
const char* PageOpName(uint16_t op, char* buf, int buf_size);

}  // namespace quorvex
