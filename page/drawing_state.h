// The state that the drawing's commands set for the characters after them: font, sizes, line
// position, vertical run and rotation, read as the page drawing reads them. One walk serves
// the page painter, the caret's walks and page printing.
#pragma once

#include <cstdint>

#include "page/cell_walker.h"
#include "page/page_file.h"

namespace quorvex {

struct DrawingState {
  int font = 0;
  int width = 0;   // character width and height, page units (0 until a size command)
  int height = 0;
  uint16_t line = 0;           // argument of the last Baseline (page units, before any origin)
  bool line_vertical = false;  // that Baseline came inside a vertical run
  bool vertical = false;       // between VerticalOn and VerticalOff
  int angle = 0;               // degrees, from Rotation and (outside kinds 5 and 6) 0x8065
  bool rotated = false;        // the last Rotation gave a non-zero angle

  // Takes the command cell `c` of a file of `kind` into the state: Baseline, the size and font
  // commands, Rotation and 0x8065, VerticalOn and VerticalOff. False for any other cell.
  bool Apply(const Cell& c, PageFileKind kind);
};

}  // namespace quorvex
