/*
 * Turns a page list or a part count into split points and writes the page memory out as part
 * files. ValidateSplit and SplitPoints both read the list through ParsePageList, so the page
 * numbers checked are the ones used. SplitPageFile does not rely on that check: it tests the
 * points itself, prepares the parts in temporary files while a running start offset moves through
 * the data, and only then puts the files in place.
 */
#include "page/page_split.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "page/page_merge.h"
#include "platform/data_path.h"
#include "platform/file_io.h"

namespace quorvex {

namespace {
constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";  // '，'
// A range no longer than one cell counts as an empty part.
constexpr size_t kCellBytes = 4;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int ReadPiece(std::string_view piece) {
  size_t i = 0;
  while (i < piece.size() && IsBlank(piece[i])) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  int64_t value = 0;
  for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
    // The cap is one above INT_MAX, which keeps the product far inside 64 bits and still lets a
    // minus sign reach INT_MIN; the clamp below brings a positive excess down to INT_MAX.
    value = std::min<int64_t>(value * 10 + (piece[i] - '0'), int64_t{INT_MAX} + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
}  // namespace

std::vector<int> ParsePageList(std::string_view list) {
  std::vector<int> values;
  size_t start = 0;
  size_t i = 0;
  while (i < list.size()) {
    if (list[i] == ',') {
      values.push_back(ReadPiece(list.substr(start, i - start)));
      start = ++i;
    } else if (list.substr(i, kFullWidthComma.size()) == kFullWidthComma) {
      values.push_back(ReadPiece(list.substr(start, i - start)));
      i += kFullWidthComma.size();
      start = i;
    } else {
      ++i;
    }
  }
  // The piece after the last comma counts even when it is empty: "3,5," reads as 3, 5, 0.
  values.push_back(ReadPiece(list.substr(start)));
  return values;
}

SplitCheck ValidateSplit(SplitMode mode, int parts, int total_pages, std::string_view list) {
  if (mode == SplitMode::kEven && parts > total_pages) return SplitCheck::kMorePartsThanPages;
  std::vector<int> values = ParsePageList(list);
  int prev = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    int v = values[i];
    if (v < prev) return SplitCheck::kNotIncreasing;
    if (v >= total_pages) return SplitCheck::kBeyondLastPage;
    // A 0 after a larger page has already failed as a decrease, so this catches a 0 in the first
    // piece: "x,5" ends here, while "5,x,7" gives kNotIncreasing.
    if (i + 1 < values.size() && v == 0) return SplitCheck::kNotANumber;
    prev = v;
  }
  return SplitCheck::kOk;
}

std::string_view SplitCheckText(SplitCheck check) {
  switch (check) {
    case SplitCheck::kOk: return "";
    case SplitCheck::kMorePartsThanPages: return "拆分数大于文件总页数!";
    case SplitCheck::kNotIncreasing: return "页码不对，应该逐个增大!";
    case SplitCheck::kBeyondLastPage: return "页码超过总页数!";
    case SplitCheck::kNotANumber: return "不应输入非数字!";
  }
  return "";
}

std::vector<int> SplitPoints(SplitMode mode, int parts, int total_pages, std::string_view list) {
  std::vector<int> points;
  if (mode == SplitMode::kEven) {
    for (int k = 1; k < parts; ++k) {
      // Ten pages in three parts give v = 3 and 6, hence the points 2 and 5: pages 1-3, 4-6 and
      // 7-10. The product is taken in 64 bits so that it cannot overflow.
      int64_t v = int64_t{k} * total_pages / parts;
      points.push_back(v >= 1 ? static_cast<int>(v - 1) : 0);
    }
  } else {
    // A negative number is passed on unchanged, and SplitPageFile refuses it.
    for (int n : ParsePageList(list)) points.push_back(n > 0 ? n - 1 : n);
  }
  return points;
}

PartRange PartRangeAt(const PageMemory& memory, const std::vector<PageTableEntry>& table,
                      size_t begin, bool last, int point) {
  const size_t length = memory.file_length();
  // The std::clamp below needs a lower bound that does not exceed the upper one.
  begin = std::min(begin, length);
  size_t end = length;
  if (!last && point >= 0 && static_cast<size_t>(point) < table.size()) {
    // Table entries are word indexes and the PageEnd cell takes 2 words: an end of 500 becomes
    // byte (500 + 2) * 2 = 1004.
    int64_t after_page_end = (int64_t{table[static_cast<size_t>(point)].end} + 2) * 2;
    end = static_cast<size_t>(std::max<int64_t>(after_page_end, 0));
  }
  end = std::clamp(end, begin, length);
  return {begin, end};
}

std::string PartFileName(std::string_view path, int index) {
  char number[16];
  std::snprintf(number, sizeof number, "-%02d", index);
  return StripExtension(path) + number + FileExtension(path);
}

int SpinPartCount(int value, int delta) {
  int next = value + delta;
  if (delta > 0 && next > kMaxSplitParts) return kMinSplitParts;
  if (delta < 0 && next <= 1) return kMaxSplitParts;
  return next;
}

namespace {
// One part file on its way: its content in a temporary file, or the removal of the old file
// of an empty part.
struct PendingPart {
  std::string path;
  std::unique_ptr<AtomicFileWriter> writer;  // null: remove the file at `path`
};
}  // namespace

SplitOutcome SplitPageFile(const std::string& path, const PageMemory& memory, PageFileKind kind,
                           const std::vector<PageTableEntry>& table,
                           const std::vector<int>& points, const OverwriteQuestion& overwrite) {
  SplitOutcome outcome;
  outcome.parts = static_cast<int>(points.size()) + 1;
  if (kind == kNotAPageFile) {
    outcome.status = Status::Error("cannot split " + path + ": not a page file");
    return outcome;
  }
  const size_t header = static_cast<size_t>(GetHeaderSize(kind));
  if (memory.file_length() < header) {
    outcome.status = Status::Error("cannot split " + path + ": shorter than its header");
    return outcome;
  }
  const int pages = table.empty() ? 0 : static_cast<int>(table.size()) - 1;
  for (size_t i = 0; i < points.size(); ++i) {
    // Equal points pass; the second of them yields an empty part, which the writing loop deals
    // with.
    if (points[i] < 0 || points[i] >= pages || (i > 0 && points[i] < points[i - 1])) {
      outcome.status = Status::Error("cannot split " + path + ": the split pages are not in order");
      return outcome;
    }
  }
  for (int i = 0; i < outcome.parts; ++i) {
    // Committing such a part would replace the file being split.
    if (SameFile(PartFileName(path, i), path)) {
      outcome.status = Status::Error("cannot split " + path + ": the part file " +
                                     PartFileName(path, i) + " is the file itself");
      return outcome;
    }
  }

  const std::string_view bytes = memory.bytes();
  const std::string_view header_copy = bytes.substr(0, header);
  std::vector<PendingPart> pending;
  size_t begin = header;
  for (int i = 0; i < outcome.parts; ++i) {
    std::string name = PartFileName(path, i);
    bool exists = FileExists(name);
    // begin stays where it is, so the next part takes these pages too: with points 2 and 5 and
    // part 0 declined, part 1 holds pages 1 to 6. When no question is supplied, existing files are
    // kept.
    if (exists && !(overwrite && overwrite(name))) continue;
    bool last = i + 1 == outcome.parts;
    PartRange range = PartRangeAt(memory, table, begin, last, last ? 0 : points[static_cast<size_t>(i)]);
    // An old file that reaches this test has been approved for overwriting, so it may be removed.
    // begin does not move here either, and up to 4 leftover bytes pass to the next part.
    if (range.end - range.begin <= kCellBytes) {
      if (exists) pending.push_back({name, nullptr});
      continue;
    }
    auto writer = std::make_unique<AtomicFileWriter>();
    Status s = writer->Open(name);
    if (s.ok()) s = writer->Write(header_copy);
    if (s.ok()) s = writer->Write(bytes.substr(range.begin, range.end - range.begin));
    if (s.ok() && !last) s = writer->Write(std::string_view(kDataEndCell, sizeof kDataEndCell));
    if (!s.ok()) {
      outcome.status = s;  // every temporary file is removed with its writer
      return outcome;
    }
    pending.push_back({name, std::move(writer)});
    begin = range.end;
  }
  for (PendingPart& part : pending) {
    Status s = part.writer ? part.writer->Commit() : RemoveFile(part.path);
    if (!s.ok()) {
      outcome.status = s;
      return outcome;
    }
    (part.writer ? outcome.written : outcome.removed).push_back(part.path);
  }
  return outcome;
}

std::string SplitDoneText(std::string_view path, int parts) {
  return " 文件 " + std::string(path) + " 已经拆分成" + std::to_string(parts) + "个文件。";
}

}  // namespace quorvex
