// The buttons of the main window's bars, as command ids: the main tool bar and the four
// palette bars of command buttons that stand in columns on the left. Each button takes its
// tool tip and status prompt from the command's row of the command table.
#pragma once

#include <span>
#include <vector>

namespace quorvex {

// The main tool bar, 39 entries; 0 is a separator.
std::span<const int> MainToolBarButtons();

// The four palette bars, in the order the main window creates them.
enum class Palette : int { kCheck = 0, kMark = 1, kTool = 2, kLexicon = 3 };
inline constexpr int kPaletteCount = 4;
std::span<const int> PaletteButtons(Palette palette);
// The window title of a palette bar when it floats ("校对", "标记", "工具", "词库").
const char* PaletteTitle(Palette palette);

// Which buttons of a bar of `count` buttons end a row when the buttons stand in `columns`
// columns: button i when (i + 1) is a multiple of `columns`. A `columns` below 1 wraps none.
std::vector<bool> PaletteWrapFlags(int count, int columns);

// The (row, column) of each of `count` buttons laid out by those wrap flags.
struct ButtonCell {
  int row = 0;
  int column = 0;
  bool operator==(const ButtonCell&) const = default;
};
std::vector<ButtonCell> PaletteCells(const std::vector<bool>& wrap);

}  // namespace quorvex
