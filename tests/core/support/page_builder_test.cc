/*
 * Checks the synthetic page files that PageBuilder and BookWriter make, and the oracle data built
 * with them, against the real loader, page scan and cell walker. Tests emit cells in file order,
 * call Build, and compare its page table, characters and boxes with what the production code reads
 * from the same bytes or with numbers worked out by hand. Baselines, sizes and rotation stay in
 * force for the text that follows, so the order of builder calls is part of each expectation. Two
 * readings are kept apart throughout, that of the drawing code and that of the readers, because
 * they differ in cell stepping, origin and character size.
 */
#include "tests/support/page_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "page/cell_walker.h"
#include "page/page_file_loader.h"

namespace quorvex {
namespace {

using testing::BookStyle;
using testing::BookWriter;
using testing::BuiltPageFile;
using testing::OracleBox;
using testing::OracleChar;
using testing::PageBuilder;

constexpr PageFileKind kAllKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 0xFF};

// Three pages that use every emitter whose cells both steppings count alike.
BuiltPageFile Tour(PageFileKind kind) {
  // The same calls are made for every kind, so the tests can expect the same pages and size
  // whatever header the kind has.
  PageBuilder b(kind, 3000, 4200);
  b.SetOrigin(40, 20).SetHeaderNoise(true);
  b.PrintedPage(11);
  b.Baseline(300);
  b.FontAndSizes(1, 5, 5);
  EXPECT_TRUE(b.Text(200, "第一页：啊阿。").ok());
  b.Rule(0x8006, 10, 20, 300, 20, 1 | 2 | 4 | 8);
  b.ShortTrailerCommand(0x800C, 1 | 4);
  b.Box(0x8016, 100, 50, 10, 10, true);
  b.Polyline({{1, 2}, {3, 4}, {5, 6}}, true);
  b.Polyline({}, false);
  b.Cmd809A(2, -1, 1);
  b.Cmd809A(0, -1, 0);
  b.Cmd802B(3);
  b.Cmd8014(2);
  b.Cmd8014(1, 0x8048);
  b.Baseline(500);
  b.SizePair(6, 7);
  b.Codes(200, 124, {0xB0A3, 0xB0A4});
  b.PageEnd();
  b.PrintedPage(12);
  b.FontAndExplicitSize(2, 120, 130, true);
  b.FontNumber(3);
  b.Font801D(4);
  b.CharWidth(40);
  b.CharHeight(50);
  b.Rotation(90);
  b.ReaderRotation(0);
  b.Cmd8065(90);
  b.Cmd8065((22 << 9) | 0);
  for (uint16_t op : {0x800B, 0x8013, 0x8020, 0x802C, 0x8063, 0x8066, 0x8067, 0x801A, 0xC003,
                      0x8263, 0x80AB, 0xFFFC}) {
    b.FixedCommand(op);
  }
  b.VerticalOn();
  b.Baseline(2000);
  EXPECT_TRUE(b.Text(300, "竖排").ok());
  b.VerticalOff();
  b.LineBreak();
  b.SkipRegion();
  b.Para80D0();
  for (uint16_t op : {0x80F0, 0x80F2, 0x80F3, 0x80F4, 0x80F5, 0x80FF, 0x8101, 0x8106}) {
    b.BlockMarker(op);
  }
  b.PageEnd();
  // No PrintedPage call on this page: the loader must report -1 for it and not carry over 12 from
  // the page before.
  b.Baseline(300);
  EXPECT_TRUE(b.Text(100, "末页").ok());
  b.PageEnd();
  // Comes after the last PageEnd and must not start a fourth page.
  b.DataEnd();
  return b.Build();
}

// Character cells met by a walk of every page, keyed by byte offset (filler operand cells,
// code 0, left out).
std::map<size_t, std::pair<int, Cell>> WalkCharacters(const LoadedPageFile& file, Stepping stepping) {
  // The byte offset is the key because the oracle records it too, so a cell can be matched without
  // relying on the walk order.
  std::map<size_t, std::pair<int, Cell>> found;
  CellWalker walker(file.memory, file.kind, stepping);
  for (int page = 0; page < file.page_count(); ++page) {
    const PageTableEntry& e = file.page_table[static_cast<size_t>(page)];
    // The end index is exclusive, and at_end() also stops a walk that reaches the end of the file
    // before it.
    for (Cell c = walker.At(static_cast<size_t>(e.start));
         !c.at_end() && c.index < static_cast<size_t>(e.end); c = walker.Next(c)) {
      if (c.is_character() && c.code() != 0) found[c.byte_offset()] = {page, c};
    }
  }
  return found;
}

// Builds the same tour in each kind, loads it and walks it with both steppings. Equal counts plus
// a successful lookup of every oracle character mean that neither side has a character the other
// lacks.
TEST(PageBuilder, EveryKindLoadsWithTheOracleTableAndCharacters) {
  for (PageFileKind kind : kAllKinds) {
    BuiltPageFile built = Tour(kind);
    LoadedPageFile file = OpenPageBytes(built.bytes, "book" + built.extension);
    ASSERT_EQ(file.kind, kind);
    EXPECT_EQ(file.page_width, 3000) << kind;
    EXPECT_EQ(file.page_height, 4200) << kind;
    EXPECT_EQ(file.page_table, built.page_table) << kind;
    ASSERT_EQ(file.page_count(), 3) << kind;
    EXPECT_EQ(file.page_table[0].printed_page, 11);
    EXPECT_EQ(file.page_table[1].printed_page, 12);
    EXPECT_EQ(file.page_table[2].printed_page, -1);
    for (Stepping stepping : {Stepping::kDrawing, Stepping::kReaders}) {
      auto found = WalkCharacters(file, stepping);
      // Must hold before the lookups below: they would not notice extra characters, such as an
      // operand wrongly taken for a cell.
      ASSERT_EQ(found.size(), built.chars.size()) << kind;
      for (const OracleChar& c : built.chars) {
        auto it = found.find(c.offset);
        ASSERT_NE(it, found.end()) << kind << " offset " << c.offset;
        EXPECT_EQ(it->second.first, c.page);
        EXPECT_EQ(it->second.second.code(), c.code);
        EXPECT_EQ(it->second.second.position(), c.position);
      }
    }
  }
}

// Kinds 0 and 5 start with 0x8003 cells that carry the size, 8 and 6 words long, and have no place
// for the origin given below. The other kinds listed have a 32-word header with the origin in
// words 6 and 7 and the size in words 8 and 9.
TEST(PageBuilder, HeadersOfEachKind) {
  struct Case {
    PageFileKind kind;
    size_t first_body_byte;
    std::vector<uint16_t> header_words;  // expected leading words
  };
  const std::vector<Case> cases = {
      {0, 16, {0x8003, 900, 0x8003, 1200, 0x8003, 0, 0x8003, 0}},
      {5, 12, {0x8003, 900, 0x8003, 1200, 0x8003, 0}},
      {1, 64, {0xB1B1, 0, 0, 0, 0, 0, 7, 9, 900, 1200}},
      {6, 64, {0xAABB, 0, 0, 0, 0, 0, 7, 9, 900, 1200}},
      {0xFF, 64, {0x1234, 0, 0, 0, 0, 0, 7, 9, 900, 1200}},
  };
  for (const Case& c : cases) {
    PageBuilder b(c.kind, 900, 1200);
    b.SetOrigin(7, 9);
    size_t first = b.Baseline(300);
    BuiltPageFile built = b.Build();
    // Baseline returns a word index, hence the doubling: word 8 is byte 16, word 32 is byte 64.
    EXPECT_EQ(2 * first, c.first_body_byte) << c.kind;
    // The baseline cell is two words, and Build adds no PageEnd or DataEnd of its own.
    ASSERT_EQ(built.bytes.size(), c.first_body_byte + 4);
    PageMemory memory(built.bytes);
    for (size_t i = 0; i < c.header_words.size(); ++i) {
      EXPECT_EQ(memory.Word(i), c.header_words[i]) << c.kind << " word " << i;
    }
  }
  // Noise fills what no one reads, PageEnd words included, and changes neither the kind nor
  // the page table; CountPageEndWords over-counts harmlessly.
  PageBuilder noisy(3);
  noisy.SetHeaderNoise(true).SetOrigin(5, 6);
  noisy.Baseline(300);
  BuiltPageFile built = noisy.Build();
  LoadedPageFile file = OpenPageBytes(built.bytes, "x.ps2");
  EXPECT_EQ(file.kind, 3);
  EXPECT_EQ(file.memory.origin_x(), 5);
  // This file has no PageEnd cell at all, so what is counted here comes from the header noise. The
  // page table still shows one page.
  EXPECT_GT(CountPageEndWords(file.memory, file.memory.word_count()), 1);
  EXPECT_EQ(file.page_table, built.page_table);
  EXPECT_EQ(file.page_count(), 1);
}

// Boxes are left, top, width and height. The three kinds cover the origin rules: kind 1 subtracts
// it for both readings, kind 6 for the readers only, kind 0 for neither.
TEST(PageBuilder, BoxesFollowTheReaderAndDrawingRules) {
  struct Expect {
    const char* utf8;
    OracleBox reader;
    OracleBox drawing;
  };
  for (PageFileKind kind : {PageFileKind{1}, PageFileKind{6}, PageFileKind{0}}) {
    const int rox = kind == 0 ? 0 : 40, roy = kind == 0 ? 0 : 20;    // readers' origin
    const int dox = kind == 1 ? 40 : 0, doy = kind == 1 ? 20 : 0;    // drawing's origin
    PageBuilder b(kind);
    b.SetOrigin(40, 20);
    b.Baseline(300);
    ASSERT_TRUE(b.Text(100, "啊").ok());
    // Size 5 gives 108 and size 7 gives 144, so this character is 108 wide and 144 high.
    b.FontAndSizes(0, 5, 7);
    ASSERT_TRUE(b.Text(208, "阿").ok());
    // Only the readers turn the box: they get 144 by 108 where drawing keeps 108 by 144.
    b.ReaderRotation(90);
    b.FontAndSizes(0, 5, 7);
    ASSERT_TRUE(b.Text(400, "埃").ok());
    b.ReaderRotation(0);
    // The readers give 0x25 the same width as 5, which is 108, while drawing gets 988.
    b.SizePair(0x25, 5);
    ASSERT_TRUE(b.Text(600, "挨").ok());
    // Explicit sizes are scaled differently: width 100 becomes 257 for the readers and 255 for
    // drawing, height 40 becomes 103 and 102.
    b.CharWidth(100);
    b.CharHeight(40);
    ASSERT_TRUE(b.Text(800, "哎").ok());
    // In vertical text the two coordinates change roles: the baseline, 500, is the left edge and
    // the text position, 300, is the top.
    b.VerticalOn();
    b.FontAndSizes(0, 5, 5);
    b.Baseline(500);
    ASSERT_TRUE(b.Text(300, "唉").ok());
    b.VerticalOff();
    BuiltPageFile built = b.Build();
    const std::vector<Expect> expected = {
        {"啊", {100 - rox, 300 - roy, 108, 108}, {100 - dox, 300 - doy, 108, 108}},
        {"阿", {208 - rox, 300 - roy, 108, 144}, {208 - dox, 300 - doy, 108, 144}},
        {"埃", {400 - rox, 300 - roy, 144, 108}, {400 - dox, 300 - doy, 108, 144}},
        {"挨", {600 - rox, 300 - roy, 108, 108}, {600 - dox, 300 - doy, 988, 108}},
        {"哎", {800 - rox, 300 - roy, 257, 103}, {800 - dox, 300 - doy, 255, 102}},
        {"唉", {500 - rox, 300 - roy, 108, 108}, {500 - dox, 300 - doy, 108, 108}},
    };
    ASSERT_EQ(built.chars.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(built.chars[i].utf8, expected[i].utf8);
      EXPECT_EQ(built.chars[i].reader_box, expected[i].reader) << kind << " " << expected[i].utf8;
      EXPECT_EQ(built.chars[i].drawing_box, expected[i].drawing) << kind << " " << expected[i].utf8;
    }
    EXPECT_TRUE(built.chars[5].vertical);
    // The header in bytes plus the four bytes of the baseline cell: 20 for kind 0, 68 for the
    // others.
    EXPECT_EQ(built.chars[0].offset, 2 * (kind == 0 ? 8u : 32u) + 4);
    EXPECT_EQ(built.chars[0].code, 0xB0A1);
  }
}

// A Chinese character advances 108 and an ASCII one 54, in either mode. 图 at 100 puts 1 at 208,
// the hyphen at 262 and 2 at 316. The space makes no character but still advances from 370 to 424,
// where 表 stands.
TEST(PageBuilder, TextCodesAndAdvances) {
  struct Case {
    testing::AsciiCodes mode;
    const char* utf8;
    std::vector<uint16_t> codes;
    std::vector<uint16_t> positions;
  };
  const std::vector<Case> cases = {
      {testing::AsciiCodes::kOneByte, "图1-2 表", {0xCDBC, 0x31, 0x2D, 0x32, 0xB1ED}, {100, 208, 262, 316, 424}},
      {testing::AsciiCodes::kFullWidth, "图1-2 表", {0xCDBC, 0xA3B1, 0xA3AD, 0xA3B2, 0xB1ED}, {100, 208, 262, 316, 424}},
      {testing::AsciiCodes::kOneByte, "，。“”（）", {0xA3AC, 0xA1A3, 0xA1B0, 0xA1B1, 0xA3A8, 0xA3A9},
       {100, 208, 316, 424, 532, 640}},
  };
  for (const Case& c : cases) {
    PageBuilder b(1);
    b.SetAsciiCodes(c.mode);
    b.Baseline(300);
    int x_end = 0;
    ASSERT_TRUE(b.Text(100, c.utf8, &x_end).ok());
    BuiltPageFile built = b.Build();
    ASSERT_EQ(built.chars.size(), c.codes.size()) << c.utf8;
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(built.chars[i].code, c.codes[i]) << c.utf8 << " " << i;
      EXPECT_EQ(built.chars[i].position, c.positions[i]) << c.utf8 << " " << i;
    }
    // The end is the position after the last character, so 424 gives 532.
    EXPECT_EQ(x_end, c.positions.back() + 108);
  }
  PageBuilder b(1);
  EXPECT_FALSE(b.Text(100, "\xF0\x9F\x98\x80").ok());  // an emoji has no GBK form
}

// Cuts the file after every byte, odd ones included, so that a cut can fall inside a word, a cell
// or its operands. The scan must give the oracle's table each time.
TEST(PageBuilder, OracleTableMatchesTheScanForEveryCut) {
  for (PageFileKind kind : {PageFileKind{1}, PageFileKind{0}}) {
    PageBuilder b(kind);
    b.PrintedPage(3);
    b.Baseline(300);
    EXPECT_TRUE(b.Text(100, "甲乙").ok());
    b.Rule(0x8011, 1, 2, 3, 4, 8);
    b.PageEnd();
    b.PrintedPage(4);
    b.Cmd809A(1, 3);  // a word tail: the rest of the file lies between cells
    b.Baseline(300);
    EXPECT_TRUE(b.Text(100, "丙").ok());
    b.PageEnd();
    b.Baseline(300);
    b.PageEnd();
    b.DataEnd();
    BuiltPageFile full = b.Build();
    for (size_t cut = 0; cut <= full.bytes.size(); ++cut) {
      b.TruncateTo(cut);
      BuiltPageFile built = b.Build();
      // Also shows that each cut applies to the full file and not to the previous, shorter one.
      ASSERT_EQ(built.bytes, full.bytes.substr(0, cut));
      EXPECT_EQ(BuildPageTable(PageMemory(built.bytes), kind), built.page_table)
          << "kind " << kind << " cut at " << cut;
    }
    // Three PageEnds make three pages, though the last holds only a baseline.
    EXPECT_EQ(full.page_count(), 3);
  }
}

// Lays out a heading and two paragraphs in a narrow style, ten columns by four lines, so that line
// breaks and page breaks both occur.
TEST(BookWriter, PagesLinesAndPrintedNumbers) {
  PageBuilder b(0);
  BookStyle style;
  style.columns = 10;
  style.lines = 4;
  style.first_printed_page = 7;
  BookWriter book(&b, style);
  ASSERT_TRUE(book.Line("第一章", true, 7, 7, 2).ok());
  // 44 characters need at least four lines even if each took ten columns and a hanging mark. With
  // the heading above them they cannot fit on one page.
  ASSERT_TRUE(book.Paragraph("这是一个足够长的段落，它会被折成好几行，而且标点符号不会出现在行首。再来一句，看看换页。").ok());
  ASSERT_TRUE(book.Paragraph("第二段。").ok());
  book.Finish();
  BuiltPageFile built = b.Build();
  LoadedPageFile file = OpenPageBytes(built.bytes, "book.s2");
  EXPECT_EQ(file.page_table, built.page_table);
  ASSERT_EQ(file.page_count(), book.pages_started());
  // Makes sure that a page break took place, without which the numbering check below would prove
  // little.
  ASSERT_GE(file.page_count(), 2);
  for (int p = 0; p < file.page_count(); ++p) {
    EXPECT_EQ(file.page_table[static_cast<size_t>(p)].printed_page, 7 + p);
  }
  // Per page and line: at most 4 lines a page, none starting with a closing mark, and
  // every line within 10 columns plus one hanging mark.
  std::map<std::pair<int, int>, std::vector<const OracleChar*>> lines;
  // The pointers stay good because built is not changed after this. A list exists only once a
  // character is added, so front() and back() below are never called on an empty one.
  for (const OracleChar& c : built.chars) lines[{c.page, c.line}].push_back(&c);
  std::map<int, int> lines_per_page;
  for (const auto& [key, chars] : lines) {
    ++lines_per_page[key.first];
    EXPECT_NE(chars.front()->utf8, "，");
    EXPECT_NE(chars.front()->utf8, "。");
    // Ten columns start at left to left + 972. The limit of left + 1080 is the start of an
    // eleventh, which leaves room for the hanging mark.
    EXPECT_LE(chars.back()->position, style.left + 10 * 108);
  }
  for (const auto& [page, count] : lines_per_page) EXPECT_LE(count, 4) << page;
  // The heading is centred: three characters of 144 take 432 of the 1080 wide line, and half of
  // the remaining 648 is 324, so the first one starts at 724.
  EXPECT_EQ(built.chars.front().reader_box, (OracleBox{400 + (1080 - 3 * 144) / 2, 400, 144, 144}));
}

}  // namespace
}  // namespace quorvex
