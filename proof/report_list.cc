/*
 * Turns one block of a mark block's records into text rows with a parallel list of record indexes,
 * and does the arithmetic for moving, clicking, scrolling and layout around them.
 * BuildReportListing fills both lists in step, and ReportListing's lookups translate between rows,
 * entries and record indexes through that pairing. Moves work on the mark block directly, skip
 * hidden records and go round at the ends. The functions keep no state between calls: the current
 * record, first row and pane size come from the caller.
 */
#include "proof/report_list.h"

#include <algorithm>

namespace quorvex {

// The minus 1 keeps a full block from being followed by an empty one: with 500 records a block,
// 500 records give 0 and 501 give 1.
int LastReportBlock(int count) { return count <= 0 ? 0 : (count - 1) / kReportBlockRecords; }

int ReportBlockOf(int index) { return index <= 0 ? 0 : index / kReportBlockRecords; }

// The binary search needs ascending indexes, which BuildReportListing ensures by pushing them in
// record order.
std::optional<int> ReportListing::EntryOfRecord(int index) const {
  auto it = std::lower_bound(records.begin(), records.end(), index);
  if (it == records.end() || *it != index) return std::nullopt;
  return static_cast<int>(it - records.begin());
}

std::optional<int> ReportListing::RecordAtRow(int row) const {
  // Division truncates toward zero, so rows -1 and -2 would otherwise land on entry 0.
  if (row < 0) return std::nullopt;
  const size_t entry = static_cast<size_t>(row / kReportRowsPerEntry);
  if (entry >= records.size()) return std::nullopt;
  return records[entry];
}

int ReportListing::LongestRow() const {
  size_t longest = 0;
  for (const ReportRow& row : text.rows) longest = std::max(longest, row.bytes());
  return static_cast<int>(longest);
}

std::optional<ReportListing> BuildReportListing(const MarkBlock* block, int page_width, int page_height,
                                                int block_number, bool numbered) {
  // An empty block passes this test for number 0, since its last block is 0, and ends as nullopt
  // below because no record was listed.
  if (!block || block_number < 0 || block_number > LastReportBlock(block->count())) return std::nullopt;
  ReportListing listing;
  listing.block_number = block_number;
  // The pane's text counts printed pages from 1 (the report text's start page when it is not
  // kept); the block is read only.
  const uint16_t start_page = 1;
  const int first = block_number * kReportBlockRecords;
  const int end = std::min(block->count(), first + kReportBlockRecords);
  for (int i = first; i < end; ++i) {
    const MarkRecord& record = block->records[static_cast<size_t>(i)];
    if (!IsListedInReport(record)) continue;
    AppendReportEntry(record, i, start_page, page_width, page_height, numbered, &listing.text);
    // The index is pushed once for each entry appended. RecordAtRow divides a row by the rows per
    // entry to find it, so a skipped push would shift every later entry.
    listing.records.push_back(i);
  }
  if (listing.records.empty()) return std::nullopt;
  return listing;
}

namespace {

// Shown record indexes of report block `b`.
std::vector<int> ShownInBlock(const MarkBlock& block, int b) {
  std::vector<int> shown;
  const int first = b * kReportBlockRecords;
  const int end = std::min(block.count(), first + kReportBlockRecords);
  for (int i = first; i < end; ++i)
    if (IsListedInReport(block.records[static_cast<size_t>(i)])) shown.push_back(i);
  return shown;
}

// Visits each block at most once, beginning with from_block and going round, and takes the first
// shown record when moving forward, the last when moving back.
std::optional<int> FirstShown(const MarkBlock& block, int from_block, int direction) {
  const int blocks = LastReportBlock(block.count()) + 1;
  for (int k = 0; k < blocks; ++k) {
    // The remainder of a negative number is negative, hence the second step: from block 0 of 3
    // going back, -1 % 3 is -1, plus 3 gives block 2.
    const int b = ((from_block + direction * k) % blocks + blocks) % blocks;
    std::vector<int> shown = ShownInBlock(block, b);
    if (!shown.empty()) return direction > 0 ? shown.front() : shown.back();
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> MoveEntry(const MarkBlock& block, int current, EntryMove move, int step) {
  const int n = block.count();
  if (n <= 0) return std::nullopt;
  const int last_block = LastReportBlock(n);
  if (move == EntryMove::kFirst) return FirstShown(block, 0, +1);
  if (move == EntryMove::kLast) return FirstShown(block, last_block, -1);
  if (step < 1) step = 1;
  const bool forward = move == EntryMove::kNext || move == EntryMove::kPageDown;
  if (move == EntryMove::kNext || move == EntryMove::kPrev) step = 1;
  current = std::clamp(current, 0, n - 1);
  const int b = ReportBlockOf(current);
  const bool several_blocks = n > kReportBlockRecords;
  std::vector<int> shown = ShownInBlock(block, b);
  // The target is a position in shown, in 64 bits so that a huge step cannot overflow. With shown
  // records 2, 5, 9 and current 5, next gives 2 + 1 - 1 = 2, record 9, and previous gives 1 - 1 =
  // 0, record 2. From hidden record 4, next gives record 5 and previous record 2.
  int64_t target;
  if (forward) {
    target = (std::upper_bound(shown.begin(), shown.end(), current) - shown.begin()) + int64_t{step} - 1;
  } else {
    target = (std::lower_bound(shown.begin(), shown.end(), current) - shown.begin()) - int64_t{step};
  }
  if (target >= 0 && target < static_cast<int64_t>(shown.size())) return shown[static_cast<size_t>(target)];
  // Steps left over at the block's edge are dropped: a page move stops at the first entry found
  // beyond it.
  if (forward) return several_blocks ? FirstShown(block, b == last_block ? 0 : b + 1, +1) : FirstShown(block, 0, +1);
  return several_blocks ? FirstShown(block, b == 0 ? last_block : b - 1, -1) : FirstShown(block, 0, -1);
}

int FirstRowForEntry(int entry) { return std::max(0, kReportRowsPerEntry * entry - kReportRowsPerEntry); }

// A range is what does not fit: 30 rows of up to 100 bytes in 350 x 280 pixels leave 100 - 50 = 50
// columns and 30 - 20 = 10 rows.
ReportScrollRanges ComputeReportScrollRanges(int rows, int longest, int width, int height) {
  ReportScrollRanges r;
  const int h = longest - width / kReportColumnPixels;
  r.h_max = h > 0 ? h : 1;
  r.visible_rows = std::max(0, height / kReportRowPixels);
  const int v = rows - r.visible_rows;
  r.v_max = v > 0 ? v : 1;
  return r;
}

int RowAtListPoint(int y_in_list, int first_row) {
  int row = y_in_list / kReportRowPixels;
  // Rounds down above the list: -1 / 14 is 0, which would count as the first visible row, while
  // -14 already divides to -1.
  if (y_in_list < 0 && y_in_list % kReportRowPixels != 0) --row;
  return row + first_row;
}

namespace {

constexpr Rect At(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }
// A template rectangle in dialog units of the pane's 9-point face (1.5 pixels a unit).
constexpr Rect Template(int x, int y, int w, int h) { return At(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2); }

}  // namespace

// List and horizontal bar both end at W - 25, where the vertical bar starts; the list ends at H -
// 24, where the tabs and horizontal bar start. The max calls keep sizes from going negative in a
// tiny pane. Tool rectangles are filled in find mode too, so tools_shown decides whether they
// count.
ReportPaneLayout LayoutReportPane(int width, int height, bool find_mode, int scrollbar, bool small_caption) {
  ReportPaneLayout l;
  const int W = width, H = height;
  const int a = small_caption ? 28 : 42;
  l.tools_shown = !find_mode;
  if (!find_mode) {
    l.tabs = At(5, H - 24, 124, 16);
    l.h_bar = At(129, H - 24, std::max(0, W - 154), scrollbar);
    l.v_bar = At(W - 25, a, scrollbar, std::max(0, H - a - 24));
    l.list = At(5, a, std::max(0, W - 30), std::max(0, H - a - 24));
  } else {
    l.tabs = At(5, H - 24, 120, 16);
    l.h_bar = At(125, H - 24, std::max(0, W - 150), scrollbar);
    l.v_bar = At(W - 25, 5, scrollbar, std::max(0, H - 29));
    l.list = At(5, 5, std::max(0, W - 30), std::max(0, H - 29));
  }
  l.tool_row[0] = Template(7, 2, 22, 13);
  l.tool_row[1] = Template(33, 2, 22, 13);
  l.tool_row[2] = Template(60, 2, 36, 13);
  l.tool_row[3] = Template(101, 2, 40, 13);
  l.tool_row[4] = Template(146, 2, 58, 13);
  l.prev_block = Template(207, 2, 18, 13);
  l.next_block = Template(225, 2, 18, 13);
  l.strip = At(l.next_block.right + 6, 3, kStripCells * kStripCellWidth - 1, kStripCellHeight);
  // Only the size of this rectangle is used; the position follows the strip.
  const Rect hint = Template(285, 8, 93, 14);
  l.hint = At(l.strip.right + 4, 5, hint.width(), hint.height());
  return l;
}

int StripCellAt(int dx, int strip_width) { return StripCellAt(dx, strip_width, kStripCells); }

int StripCellAt(int dx, int strip_width, int cells) {
  if (dx < 0 || dx >= strip_width || strip_width <= 0) return -1;
  // Scaling by the real width keeps the result below cells. In a strip 275 pixels wide with 12
  // cells, dx 22 gives 264 / 275 = 0, dx 23 gives 1 and dx 274 gives 11.
  return dx * cells / strip_width;
}

int BlockButtonEntry(int block_number, int count, const ReportListPolicy& policy) {
  const int first = block_number * kReportBlockRecords;
  // With 501 records and an entry of 1, block 1 starts at 500 and 501 is out of range, so 500 is
  // returned.
  if (first + policy.block_button_entry < count) return first + policy.block_button_entry;
  return first;
}

std::optional<EntryStep> StepEntry(const MarkBlock& block, int current, EntryMove move) {
  const std::optional<int> to = MoveEntry(block, current, move);
  if (!to) return std::nullopt;
  EntryStep step{*to, false};
  // Equality counts as wrapping, because a lone shown entry leads back to itself. The other moves
  // leave the flag false.
  if (move == EntryMove::kPrev) step.wrapped = *to >= current;
  if (move == EntryMove::kNext) step.wrapped = *to <= current;
  return step;
}

const char* StripCellHint(int cell) {
  static constexpr const char* kHints[kStripCells] = {
      "上一处错误",       "下一处错误",       "第一个错误",       "最后一个错误",
      "复制校对建议",     "清除当前标记",     "清除全部粉色标记", "清除全部红色标记",
      "清空当前校对报告", "转换标记",         "自动改写小样中的错误", "关联到相关错误",
  };
  // The range test lets the -1 of StripCellAt be passed straight in.
  return cell >= 0 && cell < kStripCells ? kHints[cell] : "";
}

}  // namespace quorvex
