// The report pane's list of one mark block, without a window: which records the list shows
// and where (report blocks of 500 records, three rows per shown entry), the moves between
// entries, the click test and the scroll ranges.
//
// A block may hold records that the report text leaves out (records deactivated in place,
// source-side records that are not find hits). The list keeps, for each entry it shows, the
// index of its record in the block, so the band, a click and every move act on the record
// shown, never on one shifted by the hidden records before it.
//
// Units: rows of 14 pixels, columns of 7 pixels; record indexes are indexes in the whole block.
#pragma once

#include <optional>
#include <vector>

#include "platform/canvas.h"
#include "proof/mark_block.h"
#include "proof/report_text.h"

namespace quorvex {

inline constexpr int kReportRowPixels = 14;
inline constexpr int kReportColumnPixels = 7;
inline constexpr int kReportRowsPerEntry = 3;

// The last report block of a block of `count` records: (count - 1) / 500, 0 when empty.
int LastReportBlock(int count);
// The report block that holds record `index` (0 for a negative index).
int ReportBlockOf(int index);

// The text of one report block and the record index of each entry it shows, in order.
struct ReportListing {
  int block_number = 0;
  ReportText text;
  std::vector<int> records;  // ascending record indexes, one per shown entry

  // The entry (0-based, within this listing) that shows record `index`; nullopt when the
  // record is not shown here.
  std::optional<int> EntryOfRecord(int index) const;
  // The record shown on text row `row` (any of its entry's three rows); nullopt below the last
  // entry or for a negative row.
  std::optional<int> RecordAtRow(int row) const;
  // Greatest byte length of a row.
  int LongestRow() const;
  int rows() const { return static_cast<int>(text.rows.size()); }
};

// Builds report block `block_number` of `block` (the report pane's text: the start page read
// as 1, the block itself never changed). nullopt when the block is absent, the number is
// outside the block, or the block shows nothing there.
std::optional<ReportListing> BuildReportListing(const MarkBlock* block, int page_width, int page_height,
                                                int block_number, bool numbered);

// The moves of the report pane's current entry.
enum class EntryMove { kPrev, kNext, kPageUp, kPageDown, kFirst, kLast };

// The record a move from record `current` goes to, among the records the report shows:
// previous and next (by `step` entries for the page moves) within the current record's block;
// past the block's end the first entry of the next block that shows one (the first block after
// the last), before its start the last entry of the previous one (the last block before the
// first); with one block the list wraps round. nullopt when the block shows no record.
// `current` may be a record the list does not show: the moves start from where it would stand.
std::optional<int> MoveEntry(const MarkBlock& block, int current, EntryMove move, int step = 1);

// What sets apart the lists of the report pane and of the floating report window, which share
// everything else of this file.
struct ReportListPolicy {
  bool beep_on_wrap = false;   // a move that wraps round sounds the default beep
  int block_button_entry = 0;  // after a block button: 0 the block's first record, 1 its second
  bool page_follows = true;    // the page view and the source text follow moves and clicks
  int strip_cells = 12;        // cells of the picture strip
  int top_margin_small = 28;   // top of the list area, small and large caption buttons
  int top_margin_large = 42;
};
inline constexpr ReportListPolicy kReportPanePolicy{};
inline constexpr ReportListPolicy kReportWindowPolicy{true, 1, false, 10, 36, 50};

// The record a block button makes current in block `block_number` of a block of `count`
// records: its first, or its second (its first when it holds one record).
int BlockButtonEntry(int block_number, int count, const ReportListPolicy& policy);

// A move of one entry as MoveEntry makes it, and whether it went round the end of the list.
struct EntryStep {
  int record = 0;
  bool wrapped = false;
};
std::optional<EntryStep> StepEntry(const MarkBlock& block, int current, EntryMove move);

// The first row shown so that the entry before `entry` stays in sight: max(0, 3 * entry - 3).
int FirstRowForEntry(int entry);

// The scroll ranges of a list area of `width` x `height` pixels for a text of `rows` rows whose
// longest row has `longest` bytes. A range that would be 0 or less is 1.
struct ReportScrollRanges {
  int h_max = 1;         // columns
  int v_max = 1;         // rows
  int visible_rows = 0;  // rows of 14 pixels the area shows
};
ReportScrollRanges ComputeReportScrollRanges(int rows, int longest, int width, int height);

// The row of the list clicked `y_in_list` pixels below the list area's top with `first_row`
// the first row shown (negative above the area).
int RowAtListPoint(int y_in_list, int first_row);

// The controls of the report pane as the pane's size places them (pixels, in the pane).
struct ReportPaneLayout {
  Rect tabs, h_bar, v_bar, list;
  Rect tool_row[5];    // 退出, 打印, 存为文本, 保存为rtf, the file label
  Rect prev_block, next_block;
  Rect strip, hint;
  bool tools_shown = true;  // report mode: tool row, strip and hint shown
};
// `scrollbar` is the thickness of a scroll bar, `small_caption` whether the system's caption
// buttons are lower than 19 pixels (the top margin is then 28 pixels, else 42).
ReportPaneLayout LayoutReportPane(int width, int height, bool find_mode, int scrollbar, bool small_caption = true);

// The twelve cells of the picture strip (23 x 22 pixels each), and the cell under a point
// `dx` pixels right of the strip's left edge in a strip `strip_width` pixels wide (-1 outside).
inline constexpr int kStripCells = 12;
inline constexpr int kStripCellWidth = 23;
inline constexpr int kStripCellHeight = 22;
int StripCellAt(int dx, int strip_width);
// The same for a strip of `cells` cells.
int StripCellAt(int dx, int strip_width, int cells);
// The hint of a strip cell (UTF-8), "" outside 0 to 11.
const char* StripCellHint(int cell);

}  // namespace quorvex
