// Splitting a page file into parts: evenly into a number of parts, or after the pages a list
// names. Every part carries the file's own header unchanged, then its pages; every part but
// the last ends with a DataEnd cell. The file split is not changed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "page/page_table.h"
#include "platform/status.h"

namespace quorvex {

enum class SplitMode { kEven = 0, kManual = 1 };

inline constexpr int kMinSplitParts = 2;
inline constexpr int kMaxSplitParts = 100;

// The pieces of a page list, cut at every ',' and every full-width '，' (UTF-8), each read as
// a decimal integer: leading blanks and one sign, then the leading digits; a piece without
// digits reads 0, and a number beyond int is held at its limit. "" gives one piece, 0.
std::vector<int> ParsePageList(std::string_view list);

// What the split dialog's check finds, in the order it tests.
enum class SplitCheck {
  kOk,
  kMorePartsThanPages,  // "拆分数大于文件总页数!"
  kNotIncreasing,       // "页码不对，应该逐个增大!"
  kBeyondLastPage,      // "页码超过总页数!"
  kNotANumber,          // "不应输入非数字!"
};
// The check of the split dialog's OK: in even mode a part count above the page count; then, in
// both modes, the page list: each piece but the last must be at least the one before it (the
// first at least 0), below the page count and not 0; the last at least the one before it and
// below the page count. An empty list passes.
SplitCheck ValidateSplit(SplitMode mode, int parts, int total_pages, std::string_view list);
// The message of a failed check ("" for kOk).
std::string_view SplitCheckText(SplitCheck check);

// The split points (0-based page indexes; a part ends after that page's PageEnd cell), one
// fewer than the parts. Even mode: for k = 1 .. parts - 1, v = k * total_pages / parts in
// integer arithmetic, the point v - 1 (0 when v is 0). Manual mode: one point per piece of
// the list, n - 1 for n > 0, else n.
std::vector<int> SplitPoints(SplitMode mode, int parts, int total_pages, std::string_view list);

// Byte range [begin, end) of the page memory that a part holds.
struct PartRange {
  size_t begin = 0;
  size_t end = 0;
  bool operator==(const PartRange&) const = default;
};
// Where a part that starts at `begin` ends: the whole data for the last part, else just after
// the PageEnd cell of the page at `point`, held inside [begin, file length].
PartRange PartRangeAt(const PageMemory& memory, const std::vector<PageTableEntry>& table,
                      size_t begin, bool last, int point);

// The name of part `index` of the file at `path`: its name + "-%02d" + its extension
// ("/a/book.s2", 1 -> "/a/book-01.s2"; from 100 on, three digits).
std::string PartFileName(std::string_view path, int index);

// The part count after a step of the dialog's spin control: up (+1) past 100 wraps to 2, down
// (-1) to 1 or less wraps to 100.
int SpinPartCount(int value, int delta);

// Asked for each part whose file exists already; false keeps that file and puts the part's
// pages into the next part (the pages of a declined last part are not written).
using OverwriteQuestion = std::function<bool(const std::string& part_path)>;

struct SplitOutcome {
  Status status;                       // the first failure, naming its file
  int parts = 0;                       // the number of parts of the split
  std::vector<std::string> written;    // part files written, in order
  std::vector<std::string> removed;    // files of empty parts the user let overwrite, removed
};

// Splits the loaded page file at `path` (its bytes, kind and page table) after the split
// points. Every part is first written to a temporary file; only when all are complete are
// they renamed into place, in order (and the files of empty parts removed). A failure before
// that leaves every file as it was; a failed rename stops there, and `written` holds exactly
// the files put in place. Refused before anything is written: kind 0xFF, data shorter than
// the header, split points that decrease or lie outside the pages, and a part file that is
// the file being split.
SplitOutcome SplitPageFile(const std::string& path, const PageMemory& memory, PageFileKind kind,
                           const std::vector<PageTableEntry>& table,
                           const std::vector<int>& points, const OverwriteQuestion& overwrite);

// The closing message: " 文件 " + path + " 已经拆分成" + parts + "个文件。".
std::string SplitDoneText(std::string_view path, int parts);

}  // namespace quorvex
