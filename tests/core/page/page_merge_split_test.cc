// Merging and splitting page files: the cut of each input, the page list and its check, the
// split points and part files, the refusals, and split-then-merge of every sample kind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "page/page_file_loader.h"
#include "page/page_merge.h"
#include "page/page_split.h"
#include "platform/file_io.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::TempDir;

// Builds tiny page files in memory out of four-byte cells, two little-endian words each, and runs
// the merge and split functions on them. Merging is tested bottom up: first the offset at which an
// input's pages end, then whole joined files, then refusals that must leave the disk unchanged.
// Splitting follows the same path as a caller: the list text is parsed and checked, turned into
// split points, and handed with the loaded file to SplitPageFile. Results are compared as exact
// bytes or by the printed page numbers read back. The last test chains both operations over sample
// files and expects the original bytes again.
std::string Cell(uint16_t w0, uint16_t w1) {
  return {static_cast<char>(w0 & 0xFF), static_cast<char>(w0 >> 8), static_cast<char>(w1 & 0xFF),
          static_cast<char>(w1 >> 8)};
}
// Stored as the bytes 05 80 00 00. It counts as the end mark at a cell boundary, so the same bytes
// lying across two cells are ordinary data.
const std::string kDataEnd = Cell(0x8005, 0);

// Four cells, so 16 bytes. The cut and merge cases rely on that length when they pass 16 as the
// header size or expect a second header to vanish.
std::string Kind0Header() {
  return Cell(0x8003, 3800) + Cell(0x8003, 5400) + Cell(0x8003, 0) + Cell(0x8003, 0);
}
// The tag sits in the second word, so after a merge the bytes show which input's header was kept:
// tag 1 must survive and tag 2 must be gone.
std::string Kind1Header(uint16_t tag) {
  std::string h = Cell(0xB1B1, tag);
  h.resize(64, '\x07');  // header bytes nobody reads
  return h;
}
// Pages first .. first + n - 1, each one character and its printed number, each closed by a
// PageEnd.
std::string Pages(int first, int n) {
  // A page is three cells, 12 bytes, so Pages(1, 2) is 24 bytes long. The expected cuts below are
  // sums of such lengths. The second argument is a count, not the last page.
  std::string s;
  for (int p = first; p < first + n; ++p) s += Cell(0x8073, p) + Cell(0x0010, 0xB0A1) + Cell(0x8004, 0);
  return s;
}

// A failed read is recorded without stopping the test, because a helper that returns a value
// cannot use the ASSERT macros.
std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

// FindMergeCut returns the byte offset at which an input's pages stop: the place of a DataEnd near
// the end of the file or, failing that, the end of the file.
TEST(MergeCut, ProbesOnlyWholeCellsOfTheFileAfterItsHeader) {
  struct Case {
    const char* what;
    std::string bytes;
    // Length of the header in front of the pages. A DataEnd that lies within it does not count,
    // and the cut does not fall below this value.
    size_t header;
    size_t cut;
  };
  const std::string h = Kind0Header();
  // The probe goes back ten cells from the end. With the DataEnd followed by Pages(1, 3), nine
  // cells stand behind it, so it is the tenth and the cut is 16. One more cell makes it the
  // eleventh, and all 16 + 4 + 40 = 60 bytes are kept. Cells are counted from the start of the
  // file, so in a file of 26 bytes the last whole cell begins at 20 and the two odd bytes after it
  // are passed over.
  const std::vector<Case> cases = {
      {"DataEnd last", h + Pages(1, 2) + kDataEnd, 16, 16 + 24},
      {"DataEnd then two cells", h + Pages(1, 1) + kDataEnd + Cell(1, 2) + Cell(3, 4), 16, 16 + 12},
      {"no DataEnd: to the end", h + Pages(1, 2), 16, 16 + 24},
      {"DataEnd eleven cells back is not probed", h + kDataEnd + Pages(1, 3) + Cell(0, 0), 16,
       16 + 4 + 40},
      {"DataEnd as the tenth cell back", h + kDataEnd + Pages(1, 3), 16, 16},
      {"empty file", "", 0, 0},
      {"one byte", "\x05", 0, 1},
      {"header only, shorter than 36 bytes", h, 16, 16},
      {"DataEnd inside the header is not taken", Cell(0x8003, 0) + kDataEnd + Cell(0, 0), 12, 12},
      {"0x8005 between two cells is not taken", h + Cell(0x10, 0x8005) + Cell(0, 0), 16, 24},
      {"length 4k + 2, DataEnd last whole cell", h + Cell(0x10, 1) + kDataEnd + "\x01\x02", 16, 20},
      {"length 4k + 2, first word of a half cell", h + Cell(0x10, 1) + "\x05\x80", 16, 20},
      {"length 4k + 1, no DataEnd", h + Cell(0x10, 1) + "\x05", 16, 21},
      {"length 4k + 3, half word after the cell", h + Cell(0x10, 1) + "\x05\x80\x00", 16, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(FindMergeCut(c.bytes, c.header), c.cut) << c.what;
}

// The result is the first input's header, the pages of the inputs in list order up to their cuts,
// and a single DataEnd at the close, which is written even when no input had one.
TEST(MergePageFiles, JoinsPagesUnderTheFirstHeader) {
  TempDir dir;
  const std::string k0 = Kind0Header();
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> inputs;  // name, bytes
    std::string merged;
  };
  // Padding the half cell with zeros matters for what follows it: without the fill the next file's
  // cells would start off a four-byte boundary and be read as different words. An input that is
  // just a header adds nothing to the result.
  const std::vector<Case> cases = {
      {"two kind-0 files",
       {{"a.s2", k0 + Pages(1, 2) + kDataEnd}, {"b.s2", k0 + Pages(3, 1) + kDataEnd}},
       k0 + Pages(1, 2) + Pages(3, 1) + kDataEnd},
      {"a kind-1 file after another drops its 64-byte header",
       {{"a.s2", Kind1Header(1) + Pages(1, 1) + kDataEnd}, {"b.s2", Kind1Header(2) + Pages(2, 2) + kDataEnd}},
       Kind1Header(1) + Pages(1, 1) + Pages(2, 2) + kDataEnd},
      {"a file without DataEnd is copied to its end",
       {{"a.s2", k0 + Pages(1, 1)}, {"b.s2", k0 + Pages(2, 1) + Cell(0x10, 0x41)}},
       k0 + Pages(1, 1) + Pages(2, 1) + Cell(0x10, 0x41) + kDataEnd},
      {"files shorter than 36 bytes",
       {{"a.s2", k0 + Cell(0x8004, 0) + kDataEnd}, {"b.s2", k0}, {"c.s2", k0 + Cell(0x8004, 0)}},
       k0 + Cell(0x8004, 0) + Cell(0x8004, 0) + kDataEnd},
      {"a half cell at the end is filled up to a whole cell",
       {{"a.s2", k0 + Pages(1, 1) + "\x10\x00"}, {"b.s2", k0 + Pages(2, 1) + kDataEnd}},
       k0 + Pages(1, 1) + std::string("\x10\x00\x00\x00", 4) + Pages(2, 1) + kDataEnd},
      {"bytes after the DataEnd are dropped",
       {{"a.s2", k0 + Pages(1, 1) + kDataEnd + "\x01\x02\x03"}, {"b.s2", k0 + Pages(2, 1) + kDataEnd}},
       k0 + Pages(1, 1) + Pages(2, 1) + kDataEnd},
  };
  // The cases share one directory, so this number goes in front of the file names to keep one
  // case's inputs and output apart from the next.
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : c.inputs) paths.push_back(dir.Write(std::to_string(n) + name, bytes));
    // The number is raised here, after the inputs are written, so that inputs and output of one
    // case carry the same prefix, such as 0a.s2 and 0out.s2.
    std::string out = dir.File(std::to_string(n++) + "out.s2");
    ASSERT_TRUE(MergePageFiles(paths, out).ok()) << c.what;
    EXPECT_EQ(Read(out), c.merged) << c.what;
  }
}

// Several cases put a good input before the bad one. An implementation that wrote while it was
// still checking would already have replaced the output by the time it met the fault, and the
// reads at the end would show it.
TEST(MergePageFiles, RefusesBeforeWritingAnything) {
  TempDir dir;
  const std::string a = dir.Write("a.s2", Kind0Header() + Pages(1, 1) + kDataEnd);
  const std::string b = dir.Write("b.s2", Kind0Header() + Pages(2, 1) + kDataEnd);
  const std::string k1 = dir.Write("k1.s2", Kind1Header(0) + Pages(3, 1) + kDataEnd);
  const std::string none = dir.Write("x.s2", "plain text, no page file");
  // The first word still marks a file of kind 1, but 20 bytes are fewer than the 64 of that
  // header, so the length has to be checked as well as the kind.
  const std::string short_k1 = dir.Write("short.s2", Kind1Header(0).substr(0, 20));
  const std::string old = dir.Write("old.s2", "old content");
  // The link gives a.s2 a second name. Comparing path texts would not notice that writing to
  // link.s2 destroys an input, so the files themselves must be compared.
  ASSERT_EQ(symlink(a.c_str(), dir.File("link.s2").c_str()), 0);
  struct Case {
    const char* what;
    std::vector<std::string> inputs;
    std::string output;
    std::string names;  // a part of the message
  };
  const std::vector<Case> cases = {
      {"empty list", {}, old, old},
      {"mixed kinds", {a, k1}, old, k1},
      {"kind 0xFF", {a, none}, old, none},
      {"shorter than its header", {short_k1}, old, short_k1},
      {"missing input", {a, dir.File("gone.s2")}, old, "gone.s2"},
      {"output is an input", {a, b}, b, b},
      {"output is an input through a link", {a, b}, dir.File("link.s2"), "link.s2"},
      {"output is an input spelled otherwise", {a, b}, dir.path() + "/./a.s2", "a.s2"},
  };
  for (const Case& c : cases) {
    Status s = MergePageFiles(c.inputs, c.output);
    ASSERT_FALSE(s.ok()) << c.what;
    // The message has to name the file at fault, or the output when the list is empty, so that the
    // user can tell which of many inputs was refused.
    EXPECT_NE(s.message().find(c.names), std::string::npos) << c.what << ": " << s.message();
  }
  // Read after the whole table has run, so one changed byte from any of the cases shows up here.
  // The inputs are included because three cases name one of them as the output.
  EXPECT_EQ(Read(old), "old content");
  EXPECT_EQ(Read(a), Kind0Header() + Pages(1, 1) + kDataEnd);
  EXPECT_EQ(Read(b), Kind0Header() + Pages(2, 1) + kDataEnd);
}

TEST(MergePageFiles, NamesAndMessage) {
  EXPECT_EQ(MergedFileName("/a/b/book.s2"), "/a/b/book_hb.s2");
  // The suffix goes before the extension of the last path component. The dot in the directory name
  // is not an extension, so here the suffix lands at the end.
  EXPECT_EQ(MergedFileName("/a.b/book"), "/a.b/book_hb");
  EXPECT_EQ(MergeDoneText("/a/x.s2"), "合并文件 /a/x.s2 已经生成!");
}

TEST(SplitPageList, PiecesAndTheDialogCheck) {
  // Empty text is one empty piece with the value 0, not an empty list. Later steps depend on this:
  // it passes the check and becomes a split after the first page.
  EXPECT_EQ(ParsePageList(""), std::vector<int>{0});
  EXPECT_EQ(ParsePageList("100,200"), (std::vector<int>{100, 200}));
  EXPECT_EQ(ParsePageList("100，200"), (std::vector<int>{100, 200}));
  // A piece is read like a number at the start of a text: leading blanks and a sign are accepted,
  // reading stops at the first other character, and a piece without digits gives 0. ASCII and
  // full-width commas both separate, and two in a row leave an empty piece.
  EXPECT_EQ(ParsePageList(" +3x,-4, ,7，，9"), (std::vector<int>{3, -4, 0, 7, 0, 9}));
  // Values too large for an int stop at its limits instead of wrapping round, so an absurd page
  // number cannot turn into a plausible one.
  EXPECT_EQ(ParsePageList("99999999999"), std::vector<int>{INT_MAX});
  EXPECT_EQ(ParsePageList("-99999999999"), std::vector<int>{INT_MIN});

  struct Case {
    SplitMode mode;
    int parts;
    int total;
    const char* list;
    SplitCheck check;
  };
  const SplitMode E = SplitMode::kEven, M = SplitMode::kManual;
  // The order of the checks decides which error is shown. "300,5" is both too large and falling,
  // and reports the page beyond the end. A 0 in front of another number reads as no number, while
  // "5," becomes 5, 0 and counts as not increasing. The limit lies below the total: 300 of 300 is
  // refused. Equal neighbours are allowed and give an empty part. The part count is compared with
  // the total in even mode but not in manual mode.
  const std::vector<Case> cases = {
      {E, 3, 10, "", SplitCheck::kOk},
      {E, 5, 3, "", SplitCheck::kMorePartsThanPages},
      {E, 3, 3, "", SplitCheck::kOk},
      {M, 2, 300, "100,200", SplitCheck::kOk},
      {M, 2, 300, "100，200", SplitCheck::kOk},
      {M, 2, 300, "100,100", SplitCheck::kOk},
      {M, 2, 300, "200,100", SplitCheck::kNotIncreasing},
      {M, 2, 300, "0,5", SplitCheck::kNotANumber},
      {M, 2, 300, "a,5", SplitCheck::kNotANumber},
      {M, 2, 300, "300", SplitCheck::kBeyondLastPage},
      {M, 2, 300, "5,300", SplitCheck::kBeyondLastPage},
      {M, 2, 300, "300,5", SplitCheck::kBeyondLastPage},
      {M, 2, 300, "-1", SplitCheck::kNotIncreasing},
      {M, 2, 300, "5,", SplitCheck::kNotIncreasing},
      {M, 2, 300, "", SplitCheck::kOk},
      {M, 2, 300, "0", SplitCheck::kOk},
      {M, 2, 1, "", SplitCheck::kOk},
      {E, 5, 3, "1,2", SplitCheck::kMorePartsThanPages},
      {E, 2, 10, "9,2", SplitCheck::kNotIncreasing},  // the list is checked in even mode too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidateSplit(c.mode, c.parts, c.total, c.list), c.check)
        << static_cast<int>(c.mode) << " " << c.parts << "/" << c.total << " '" << c.list << "'";
  }
  EXPECT_EQ(SplitCheckText(SplitCheck::kNotIncreasing), "页码不对，应该逐个增大!");
  EXPECT_EQ(SplitCheckText(SplitCheck::kBeyondLastPage), "页码超过总页数!");
  EXPECT_EQ(SplitCheckText(SplitCheck::kNotANumber), "不应输入非数字!");
  EXPECT_EQ(SplitCheckText(SplitCheck::kMorePartsThanPages), "拆分数大于文件总页数!");
}

// A split point is the zero-based index of the last page of a part, so n points make n + 1 parts.
TEST(SplitPoints, EvenAndManual) {
  struct Case {
    SplitMode mode;
    int parts;
    int total;
    const char* list;
    std::vector<int> points;
  };
  const SplitMode E = SplitMode::kEven, M = SplitMode::kManual;
  // Even mode takes k * total / parts - 1 in whole numbers: 10 pages in 3 parts give 10 / 3 - 1 =
  // 2 and 20 / 3 - 1 = 5. For one page in 2 parts this would be -1, and the point is raised to 0.
  // Manual mode subtracts 1 from the listed page, with the same lower limit for an empty list.
  const std::vector<Case> cases = {
      {E, 3, 10, "", {2, 5}},
      {E, 2, 2, "", {0}},
      {E, 3, 3, "", {0, 1}},
      {E, 2, 1, "", {0}},
      {E, 100, 1000000, "", {}},  // checked below: exact multiples, no float drift
      {E, 7, 49, "", {6, 13, 20, 27, 34, 41}},
      {M, 2, 300, "100,200", {99, 199}},
      {M, 2, 300, "100，100", {99, 99}},
      {M, 2, 300, "", {0}},
      {M, 2, 300, "1", {0}},
  };
  for (const Case& c : cases) {
    std::vector<int> points = SplitPoints(c.mode, c.parts, c.total, c.list);
    // A million pages in 100 parts make 10000 pages a part, so point k must be exactly k * 10000 -
    // 1. The expected values are computed here, not listed in the table.
    if (c.parts == 100) {
      ASSERT_EQ(points.size(), 99u);
      for (int k = 1; k < 100; ++k) EXPECT_EQ(points[static_cast<size_t>(k - 1)], k * 10000 - 1);
      continue;
    }
    EXPECT_EQ(points, c.points) << c.parts << "/" << c.total << " '" << c.list << "'";
  }
  std::string many;
  for (int p = 1; p <= 300; ++p) many += (p > 1 ? "," : "") + std::to_string(p);
  // The part count of 2 has no effect in manual mode: 300 listed pages give 300 points.
  EXPECT_EQ(SplitPoints(M, 2, 1000, many).size(), 300u);
}

TEST(SplitNames, PartNamesAndSpin) {
  // The part number is padded to two digits and simply grows wider from 100 on.
  EXPECT_EQ(PartFileName("/a/book.s2", 0), "/a/book-00.s2");
  EXPECT_EQ(PartFileName("/a/book.s2", 7), "/a/book-07.s2");
  EXPECT_EQ(PartFileName("/a/book.s2", 99), "/a/book-99.s2");
  EXPECT_EQ(PartFileName("/a/book.s2", 100), "/a/book-100.s2");
  EXPECT_EQ(PartFileName("/a.d/book", 1), "/a.d/book-01");
  // The count moves within 2 to 100 and wraps at both ends: one up from 100 gives 2, one down from
  // 2 gives 100.
  EXPECT_EQ(SpinPartCount(2, 1), 3);
  EXPECT_EQ(SpinPartCount(100, 1), 2);
  EXPECT_EQ(SpinPartCount(3, -1), 2);
  EXPECT_EQ(SpinPartCount(2, -1), 100);
  EXPECT_EQ(SpinPartCount(99, 1), 100);
  EXPECT_EQ(SplitDoneText("/a/book.s2", 3), " 文件 /a/book.s2 已经拆分成3个文件。");
}

// Printed page numbers of the pages of a part file, in order.
std::vector<int> PrintedPages(const std::string& path) {
  // Loads the part from disk, which also proves that it opens as a page file, and reads back the
  // number that Pages put into each page's 0x8073 cell.
  LoadedPageFile file;
  EXPECT_TRUE(LoadPageFile(path, &file).ok()) << path;
  std::vector<int> pages;
  for (int p = 0; p < file.page_count(); ++p) pages.push_back(file.page_table[static_cast<size_t>(p)].printed_page);
  return pages;
}
// Both ends are included, unlike Pages, which takes a count: Range(201, 300) names the pages that
// Pages(201, 100) builds.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int p = first; p <= last; ++p) v.push_back(p);
  return v;
}

struct SplitRun {
  SplitOutcome outcome;
  std::string path;
};
// Goes through the steps of a real split: writes the book, opens the same bytes, derives the
// points from the page count and calls SplitPageFile. With no question given, a test must make
// sure that no part file exists beforehand.
SplitRun Split(const TempDir& dir, const std::string& bytes, SplitMode mode, int parts,
               const std::string& list, const OverwriteQuestion& ask = nullptr) {
  SplitRun run;
  run.path = dir.Write("book.s2", bytes);
  LoadedPageFile file = OpenPageBytes(bytes, run.path);
  run.outcome = SplitPageFile(run.path, file.memory, file.kind, file.page_table,
                              SplitPoints(mode, parts, file.page_count(), list), ask);
  return run;
}

TEST(SplitPageFile, PartsByTheList) {
  const std::string book = Kind0Header() + Pages(1, 300) + kDataEnd;
  for (const char* list : {"100,200", "100，200"}) {
    TempDir dir;
    SplitRun run = Split(dir, book, SplitMode::kManual, 2, list);
    ASSERT_TRUE(run.outcome.status.ok()) << run.outcome.status.message();
    // The list has two numbers and so makes three parts, whatever part count was passed in.
    EXPECT_EQ(run.outcome.parts, 3);
    ASSERT_EQ(run.outcome.written,
              (std::vector<std::string>{dir.File("book-00.s2"), dir.File("book-01.s2"), dir.File("book-02.s2")}));
    EXPECT_EQ(PrintedPages(dir.File("book-00.s2")), Range(1, 100));
    EXPECT_EQ(PrintedPages(dir.File("book-01.s2")), Range(101, 200));
    EXPECT_EQ(PrintedPages(dir.File("book-02.s2")), Range(201, 300));
    // A part is a complete page file with a copy of the header and a DataEnd of its own, though
    // the book had just one at its end.
    EXPECT_EQ(Read(dir.File("book-00.s2")), Kind0Header() + Pages(1, 100) + kDataEnd);
    EXPECT_EQ(Read(dir.File("book-02.s2")), Kind0Header() + Pages(201, 100) + kDataEnd);
    EXPECT_EQ(Read(run.path), book);
  }
}

TEST(SplitPageFile, EvenPartsEmptyPartsAndDeclinedOverwrites) {
  const std::string ten = Kind0Header() + Pages(1, 10) + kDataEnd;
  {
    TempDir dir;
    SplitRun run = Split(dir, ten, SplitMode::kEven, 3, "");
    ASSERT_EQ(run.outcome.written.size(), 3u);
    EXPECT_EQ(PrintedPages(dir.File("book-00.s2")), Range(1, 3));
    EXPECT_EQ(PrintedPages(dir.File("book-01.s2")), Range(4, 6));
    EXPECT_EQ(PrintedPages(dir.File("book-02.s2")), Range(7, 10));
  }
  {  // 3,3: the middle part is empty; an old file of its name is removed, as the user allowed
    TempDir dir;
    dir.Write("book-01.s2", "stale");
    std::vector<std::string> asked;
    // The list gives the points 2 and 2, so the second part would run from page index 3 to 2 and
    // holds nothing.
    SplitRun run = Split(dir, ten, SplitMode::kManual, 2, "3,3", [&](const std::string& p) {
      asked.push_back(p);
      return true;
    });
    ASSERT_TRUE(run.outcome.status.ok());
    // The empty part still counts here and keeps its number, so the last part is book-02 although
    // two files are written.
    EXPECT_EQ(run.outcome.parts, 3);
    EXPECT_EQ(asked, std::vector<std::string>{dir.File("book-01.s2")});
    EXPECT_EQ(run.outcome.written, (std::vector<std::string>{dir.File("book-00.s2"), dir.File("book-02.s2")}));
    EXPECT_EQ(run.outcome.removed, std::vector<std::string>{dir.File("book-01.s2")});
    EXPECT_FALSE(FileExists(dir.File("book-01.s2")));
    EXPECT_EQ(PrintedPages(dir.File("book-02.s2")), Range(4, 10));
  }
  {  // an empty list splits after the first page
    TempDir dir;
    SplitRun run = Split(dir, ten, SplitMode::kManual, 2, "");
    EXPECT_EQ(PrintedPages(dir.File("book-00.s2")), Range(1, 1));
    EXPECT_EQ(PrintedPages(dir.File("book-01.s2")), Range(2, 10));
  }
  {  // declining -00 puts its pages into -01; declining the last part leaves its pages out
    TempDir dir;
    dir.Write("book-00.s2", "keep 0");
    dir.Write("book-02.s2", "keep 2");
    // The points are 2 and 5. Pages 1 to 3 have no file of their own and are carried into book-01,
    // which then holds 1 to 6. Pages 7 to 10 have no later part to go to. The split still counts
    // as a success.
    SplitRun run = Split(dir, ten, SplitMode::kManual, 2, "3,6", [](const std::string&) { return false; });
    ASSERT_TRUE(run.outcome.status.ok());
    EXPECT_EQ(run.outcome.written, std::vector<std::string>{dir.File("book-01.s2")});
    EXPECT_EQ(Read(dir.File("book-00.s2")), "keep 0");
    EXPECT_EQ(Read(dir.File("book-02.s2")), "keep 2");
    EXPECT_EQ(PrintedPages(dir.File("book-01.s2")), Range(1, 6));
  }
  {  // a length that is no multiple of 4: the last part keeps every byte
    TempDir dir;
    const std::string odd = Kind0Header() + Pages(1, 4) + "\x10\x00\x41";
    // Four pages in two parts give the point 1, so the last part starts at page 3. The book has no
    // DataEnd, and none is added to the part.
    SplitRun run = Split(dir, odd, SplitMode::kEven, 2, "");
    ASSERT_EQ(run.outcome.written.size(), 2u);
    EXPECT_EQ(Read(dir.File("book-01.s2")), Kind0Header() + Pages(3, 2) + "\x10\x00\x41");
  }
}

TEST(SplitPageFile, RefusalsLeaveEveryFileAsItWas) {
  const std::string ten = Kind0Header() + Pages(1, 10) + kDataEnd;
  {  // a part that cannot be written: no part is put in place
    TempDir dir;
    std::string locked = dir.Write("book-01.s2", "locked");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    // The answer is yes to every overwrite, so the failure comes from the read-only file and not
    // from a refusal. book-00 comes earlier in the order and would be left behind if parts were
    // put in place one at a time.
    SplitRun run = Split(dir, ten, SplitMode::kEven, 3, "", [](const std::string&) { return true; });
    EXPECT_FALSE(run.outcome.status.ok());
    EXPECT_NE(run.outcome.status.message().find("book-01.s2"), std::string::npos);
    EXPECT_TRUE(run.outcome.written.empty());
    EXPECT_FALSE(FileExists(dir.File("book-00.s2")));
    EXPECT_FALSE(FileExists(dir.File("book-02.s2")));
    EXPECT_EQ(Read(locked), "locked");
  }
  {  // a part file that is the file itself
    TempDir dir;
    std::string path = dir.Write("book.s2", ten);
    // Writing book-01 would go through the link into the book that is being split. The paths
    // differ, so this has to be found by file identity.
    ASSERT_EQ(symlink(path.c_str(), dir.File("book-01.s2").c_str()), 0);
    LoadedPageFile file = OpenPageBytes(ten, path);
    SplitOutcome out = SplitPageFile(path, file.memory, file.kind, file.page_table, {2, 5},
                                     [](const std::string&) { return true; });
    EXPECT_FALSE(out.status.ok());
    EXPECT_EQ(Read(path), ten);
    EXPECT_FALSE(FileExists(dir.File("book-00.s2")));
  }
  {  // kind 0xFF, points out of order or beyond the pages
    TempDir dir;
    std::string path = dir.Write("book.s2", ten);
    LoadedPageFile file = OpenPageBytes(ten, path);
    // One argument is wrong in each of these four calls and the rest are valid. Ten pages have the
    // indexes 0 to 9, which makes 10 the first point past the end.
    EXPECT_FALSE(SplitPageFile(path, file.memory, kNotAPageFile, file.page_table, {2}, nullptr).status.ok());
    EXPECT_FALSE(SplitPageFile(path, file.memory, file.kind, file.page_table, {5, 2}, nullptr).status.ok());
    EXPECT_FALSE(SplitPageFile(path, file.memory, file.kind, file.page_table, {10}, nullptr).status.ok());
    EXPECT_FALSE(SplitPageFile(path, file.memory, file.kind, file.page_table, {-1}, nullptr).status.ok());
    EXPECT_FALSE(FileExists(dir.File("book-00.s2")));
  }
}

TEST(SplitThenMerge, EverySampleKindComesBackByteForByte) {
  const std::string samples = std::string(QUORVEX_DATA_DIR) + "/samples/";
  for (const char* name : {"sample.s2", "sample_k1.s2", "sample_k2.s72", "sample_k3.ps2",
                           "sample_k4.s92", "sample_k5.s2", "sample_k6.s2", "sample_k7.mps"}) {
    const std::string original = Read(samples + name);
    // Without this an unreadable sample would be compared as empty text further down.
    ASSERT_FALSE(original.empty()) << name;
    struct Way {
      SplitMode mode;
      int parts;
      const char* list;
    };
    // The third way mixes both commas and repeats a page. Its points 0, 4, 4 and 11 give page 1,
    // pages 2 to 5, an empty part, pages 6 to 12 and the rest, so a sample needs more than 12
    // pages to pass the check.
    for (const Way& way : {Way{SplitMode::kEven, 3, ""}, Way{SplitMode::kEven, 2, ""},
                           Way{SplitMode::kManual, 2, "1,5，5,12"}, Way{SplitMode::kManual, 2, ""}}) {
      // A new directory for each way, so no part file of an earlier one is in place and the split
      // needs no overwrite question.
      TempDir dir;
      const std::string path = dir.Write(name, original);
      LoadedPageFile file;
      ASSERT_TRUE(LoadPageFile(path, &file).ok());
      ASSERT_EQ(ValidateSplit(way.mode, way.parts, file.page_count(), way.list), SplitCheck::kOk);
      SplitOutcome out = SplitPageFile(path, file.memory, file.kind, file.page_table,
                                       SplitPoints(way.mode, way.parts, file.page_count(), way.list), nullptr);
      ASSERT_TRUE(out.status.ok()) << name << ": " << out.status.message();
      ASSERT_GE(out.written.size(), 2u) << name;
      // Merging refuses mixed kinds, so a part whose kind changed would break the next step.
      for (const std::string& part : out.written) EXPECT_EQ(GetFileKind(part), file.kind) << part;
      const std::string merged = dir.File(MergedFileName(name));
      ASSERT_TRUE(MergePageFiles(out.written, merged).ok()) << name;
      // The split repeats the header and the DataEnd in its parts, and the merge has to drop
      // exactly those repeats.
      EXPECT_EQ(Read(merged), original) << name << " " << static_cast<int>(way.mode) << " '" << way.list << "'";
    }
  }
}

}  // namespace
}  // namespace quorvex
