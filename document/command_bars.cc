/*
 * Lists the buttons of the main tool bar and the palettes as constant arrays of command ids, and
 * works out the grid of a palette's buttons. A caller takes the ids from PaletteButtons, passes
 * their number and a column count to PaletteWrapFlags, then passes the flags to PaletteCells,
 * whose cells match the ids index by index. The spans point into static arrays, so they stay valid
 * for the whole run.
 */
#include "document/command_bars.h"

#include <iterator>

#include "platform/command_ids.h"

namespace quorvex {

namespace {

constexpr int kMainToolBar[] = {
    cmd::kFileOpen,         cmd::kFileSave,     cmd::kSaveAll,       cmd::kSaveAsText,   cmd::kPrintPages,
    0,                      cmd::kZoomIn,       cmd::kZoomOut,       cmd::kMoveTool,     0,
    cmd::kToggleReportPane, cmd::kCyclePaneLayout, 0,                cmd::kZoomActualSize, cmd::kZoomFitPage,
    cmd::kZoomFitWidth,     0,                  cmd::kFirstPage,     cmd::kPrevPage,     cmd::kNextPage,
    cmd::kLastPage,         cmd::kGotoPage,     0,                   cmd::kFindInPage,   0,
    cmd::kStatistics,       cmd::kFileProperties, 0,                 0,                  0,
    0,                      cmd::kEditCopy,     cmd::kEditCut,       cmd::kEditPaste,    cmd::kEditDelete,
    cmd::kFindInSource,     cmd::kNextLocation, cmd::kOpenOtherSource, cmd::kCloseSource,
};
// The count includes the 0 entries, also the four that stand in a row. The header names the same
// number, so change both together.
static_assert(std::size(kMainToolBar) == 39);

// Unlike the tool bar, the palette lists hold no 0, so a list's size is its number of buttons.
constexpr int kCheckPalette[] = {cmd::kCheckCurrentFile,  cmd::kBatchCheck,  cmd::kCheckPunctuation,
                                 cmd::kCheckMeasurementSymbols, cmd::kCheckRepeatedSentences,
                                 cmd::kCheckLeaderOrder,  cmd::kCheckContents, cmd::kCheckTitles,
                                 cmd::kCheckNumbering,    cmd::kSettings};
constexpr int kMarkPalette[] = {cmd::kPrevMark,        cmd::kNextMark,       cmd::kSuggestion,
                                cmd::kClearCurrentMark, cmd::kClearAllMarks,  cmd::kClearPinkMarks,
                                cmd::kClearRedMarks,   cmd::kToggleMarkColor, cmd::kDefineWrongWord,
                                cmd::kAddNewWord};
constexpr int kToolPalette[] = {cmd::kExtractNewWords, cmd::kBriefErrata, cmd::kBatchFind, cmd::kIdiomLookup};
constexpr int kLexiconPalette[] = {cmd::kAttachProfLib,        cmd::kAttachUserLib,    cmd::kEditErrorLexicon,
                                   cmd::kEditSuggestionLexicon, cmd::kEditTitleLexicon, cmd::kEditUserLexicon};

}  // namespace

std::span<const int> MainToolBarButtons() { return kMainToolBar; }

std::span<const int> PaletteButtons(Palette palette) {
  switch (palette) {
    case Palette::kCheck: return kCheckPalette;
    case Palette::kMark: return kMarkPalette;
    case Palette::kTool: return kToolPalette;
    case Palette::kLexicon: return kLexiconPalette;
  }
  // Reached only by a value outside the four enumerators.
  return {};
}

const char* PaletteTitle(Palette palette) {
  switch (palette) {
    case Palette::kCheck: return "校对";
    case Palette::kMark: return "标记";
    case Palette::kTool: return "工具";
    case Palette::kLexicon: return "词库";
  }
  return "";
}

std::vector<bool> PaletteWrapFlags(int count, int columns) {
  std::vector<bool> wrap(static_cast<size_t>(count > 0 ? count : 0), false);
  // Also keeps the modulo below from dividing by zero.
  if (columns < 1) return wrap;
  // Ten buttons in 3 columns set flags 2, 5 and 8; button 9 stands alone in the last row with its
  // flag false.
  for (int i = 0; i < count; ++i) wrap[static_cast<size_t>(i)] = (i + 1) % columns == 0;
  return wrap;
}

// `at` is the cell of the next button, so a flag moves the button after it: {false, true, false}
// gives (0,0), (0,1), (1,0).
std::vector<ButtonCell> PaletteCells(const std::vector<bool>& wrap) {
  std::vector<ButtonCell> cells;
  ButtonCell at;
  for (bool ends_row : wrap) {
    cells.push_back(at);
    if (ends_row) {
      ++at.row;
      at.column = 0;
    } else {
      ++at.column;
    }
  }
  return cells;
}

}  // namespace quorvex
