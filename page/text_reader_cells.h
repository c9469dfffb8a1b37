// The cell-level reading rules that the page-stream text reader (text_reader.h) and the text
// export (text_export.h) share: which character cells carry text, where a reader goes on after
// a character, how sizes, fonts and rotation change as the readers see them, and the line
// geometry and line rules that decide where a line or paragraph breaks.
#pragma once

#include <cstdint>

#include "page/cell_walker.h"
#include "page/page_file.h"
#include "page/text_reader.h"
#include "page/text_reader_spacing.h"

namespace quorvex {

// The fields of a TypeState that a command assigns (ApplyTypeCommand's *assigned).
constexpr uint8_t kAssignsWidth = 1, kAssignsHeight = 2, kAssignsFont = 4, kAssignsRotated = 8;
constexpr uint8_t kAssignsSizes = kAssignsWidth | kAssignsHeight;

inline int32_t CellOffset(const Cell& c) { return static_cast<int32_t>(c.byte_offset()); }
inline bool IsCommandCell(const Cell& c, uint16_t op) { return c.is_command() && c.op() == op; }

// A character cell that carries text: its mapped GB code, or 0 when it carries none (not a
// text code, or the drop mark).
uint16_t TextCodeOf(const Cell& c, PageFileKind kind);

// The item after a character the reader takes as text: behind its attribute, if any.
Cell AfterText(const CellWalker& walker, const Cell& c);

// A text character as the spacing rules see it: its place, the sizes and font in force, its
// code and, for a character with a 4-word attribute, its group and index.
CharPlacement PlacementOf(const Cell& c, uint16_t gb, const TypeState& type, int32_t line_pos);

// Sizes, fonts and rotation as the readers interpret them. True when `c` was one of them;
// *assigned (optional) gets the fields it set.
bool ApplyTypeCommand(const Cell& c, PageFileKind kind, TypeState* t, uint8_t* assigned = nullptr);

// The item after `c` that is the command `op`, or a kEnd cell when none comes before the data end.
Cell FindCommand(const CellWalker& walker, Cell c, uint16_t op);

// A line pattern: the three items after a Baseline are FontAndSizes, Baseline, FontAndSizes.
bool LinePatternFollows(const CellWalker& walker, const Cell& baseline);

// The text code that goes into the text: one byte (below 0x100, *one_byte set) or a two-byte code.
uint16_t Folded(uint16_t gb, bool* one_byte);

// ASCII 0x21 to 0x7D after folding, or lead byte 0xA3 with trail byte 0xA1 to 0xFD.
bool IsLatinTextCode(uint16_t gb);

// The LineGeometry of the line that starts at `baseline`: the largest sizes set before its first
// text character (from `type` on), its line y from the Baseline, and its characters as long as
// none goes back by more than 108 units; a SkipRegion before the first character is stepped over
// to its PageEnd. In `contents` mode the line ends at the next Baseline. Positions relative to
// the origin. Each item looked at adds one to *cells_visited (optional).
LineGeometry ScanLineGeometry(const CellWalker& walker, const Cell& baseline, const TypeState& type,
                              int32_t origin_x, int32_t origin_y, bool contents, int64_t* cells_visited = nullptr);

// The line rules: whether `line` starts a new paragraph after `prev` (both existing lines).
bool LineBreaksFrom(const LineGeometry& prev, const LineGeometry& line);

}  // namespace quorvex
