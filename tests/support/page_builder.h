// Test support: page files written from code, with an oracle of what they hold.
//
// PageBuilder writes a page file of any kind (header and body) cell by cell, keeping its own
// record of what it wrote: the expected page table (from the PageEnd, DataEnd and
// PrintedPageNumber cells it emitted, not by scanning the bytes) and, per character cell, its
// byte offset, code and box. Tests of the page table, text reader, page painter, caret and
// checker compare what they compute from the bytes with this record.
//
// Positions: every emitter returns the word index of the first cell it wrote (byte offset =
// 2 x index). Coordinates are page units (1/742 inch), y downwards.
//
// Box convention (OracleChar):
//  - position / line / vertical are the raw values of the file: the character cell's first
//    word, the Baseline argument in force, and whether the cell lies between a VerticalOn and
//    its VerticalOff;
//  - reader_box is the box the text reader reports for the character: outside a vertical run
//    left = position - origin x, top = line - origin y; inside one left = line - origin x,
//    top = position - origin y; the origin (header words 6, 7) is subtracted for kinds 1-4, 6
//    and 7 only; width and height are the sizes the text reader has in force (108 x 108 at
//    the start; FontAndSizes and SizePair through the type-size table with SizePair's width
//    index from bits 12-8; CharWidth/CharHeight x 2.5763888 truncated to 16 bits;
//    FontAndExplicitSize directly or by index; while a reader rotation (argument bits 15-9 =
//    22, angle 90 or 270) is in force, the first size given goes to the height and the second
//    to the width). right = left + width, bottom = top + height.
//  - drawing_box is the same placement with the page drawing's rules: origin subtracted for
//    kinds 1-4 and 7 only; sizes as set (SizePair's width index from the whole high byte,
//    clamped; CharWidth/CharHeight x 2.555 truncated), with no rotation swap.
// Raw cells (Raw, RawWord, Command) are written as given and never enter the oracle.
// Operand cells that carry nothing are written as {0x4000, 0}: to a walker that meets them as
// cells of their own, characters with the non-text code 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_file.h"
#include "page/page_table.h"
#include "platform/status.h"

namespace quorvex::testing {

// The little-endian bytes of a list of 16-bit words.
std::string WordBytes(const std::vector<uint16_t>& words);

struct OracleBox {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool operator==(const OracleBox&) const = default;
};

struct OracleChar {
  size_t offset = 0;     // byte offset of the character cell in the page memory
  uint16_t code = 0;     // second word of the cell as written
  int page = 0;          // 0-based page index in the page table
  uint16_t position = 0; // first word of the cell
  uint16_t line = 0;     // Baseline argument in force
  bool vertical = false;
  OracleBox reader_box;
  OracleBox drawing_box;
  std::string utf8;      // the character as given (empty for cells given by code)
};

struct BuiltPageFile {
  PageFileKind kind = 0;
  std::string bytes;
  std::string extension;  // with its dot: ".s2", ".s72", ..., or the one set
  int page_width = 0, page_height = 0;
  std::vector<PageTableEntry> page_table;  // expected table: the pages, then the terminator
  std::vector<OracleChar> chars;
  int page_count() const { return static_cast<int>(page_table.size()) - 1; }
};

// How one-byte (ASCII) characters of UTF-8 text are written.
enum class AsciiCodes {
  kOneByte,    // the byte value as a one-byte code (< 0x100)
  kFullWidth,  // 0xA3A1-0xA3FE for '!'-'~' (the full-width row of GB2312)
};

class PageBuilder {
 public:
  // kind: 0-7 or 0xFF. The header follows the kind: kinds 0 and 5 the 0x8003 cells (four and
  // three), kinds 1-4 and 7 a 64-byte header with 0xB1B1, kind 6 with 0xAABB, 0xFF a 64-byte
  // header with word 0 = 0x1234 (see SetMagic).
  explicit PageBuilder(PageFileKind kind, int page_width = 4000, int page_height = 5600);

  // Header options (before Build). Origin: words 6 and 7 of the 64-byte header.
  PageBuilder& SetOrigin(int x, int y);
  // Fills the header bytes no one reads with noise, 0x8004 words at even indexes included.
  PageBuilder& SetHeaderNoise(bool on);
  // Word 0 of a 64-byte header (kind 0xFF only).
  PageBuilder& SetMagic(uint16_t word0);
  PageBuilder& SetExtension(std::string extension);
  PageBuilder& SetAsciiCodes(AsciiCodes mode);
  // Values that do not fit the words they go into: a character position outside 0..0x7FFF and
  // a kind-5 body whose first word is 0x8003 abort; line positions, page numbers, graphics
  // coordinates and operand counts are cut to their bits. With a sink set, each of these is a
  // fault instead: the first one is kept in *sink (what and the value), the cell is written cut,
  // and the file is not fit to use. `sink` must outlive the builder.
  PageBuilder& SetFaultSink(std::string* sink);

  // --- lines, sizes and fonts
  size_t Baseline(int y);
  size_t FontAndSizes(int font, int width_index, int height_index);  // arg = f<<10|wi<<5|hi
  size_t SizePair(int width_index, int height_index);                 // arg = wi<<8|hi
  // bit 15 of the argument set: w and h are page units in cell 1; else type-size indexes.
  size_t FontAndExplicitSize(int font, int w, int h, bool in_units);
  size_t FontNumber(int font);        // 0x801C
  size_t Font801D(uint16_t arg);      // 0x801D
  size_t CharWidth(uint16_t arg);     // 0x8070
  size_t CharHeight(uint16_t arg);    // 0x8071
  size_t Rotation(int angle);         // 0x8025 with the angle alone (the drawing's form)
  size_t ReaderRotation(int angle);   // 0x8025 with bits 15-9 = 22 (read by the text readers)
  size_t Cmd8065(uint16_t arg);       // with the operand cells of the kind (2 in kinds 5, 6)
  size_t VerticalOn();
  size_t VerticalOff();

  // --- text. A character cell at `x` (its first word) with `code`.
  size_t Char(int x, uint16_t code, std::string utf8 = "");
  // Codes at x0, x0 + dx, ...; returns the index of the first.
  size_t Codes(int x0, int dx, std::initializer_list<uint16_t> codes);
  // UTF-8 text converted to GBK codes, one cell per character from x; a two-byte character
  // advances by the character width in force, a one-byte character by half of it; an ASCII
  // space writes no cell and advances by half the width. `*x_end` (optional) gets the x after
  // the text. Fails when a character has no GBK form.
  Status Text(int x, std::string_view utf8, int* x_end = nullptr);
  // Baseline(y) then Text(x, utf8).
  Status TextLine(int x, int y, std::string_view utf8, int* x_end = nullptr);

  // --- page structure
  size_t PageEnd();
  size_t DataEnd();
  size_t PrintedPage(int number);    // 0x8073
  size_t LineBreak();                // 0x800A and its 6 operand cells
  size_t SkipRegion();               // 0x8072
  // 0x80F0-0x80FF, 0x8101-0x8106; 0x80F2 gets its 4 operand cells in kinds 5 and 6.
  size_t BlockMarker(uint16_t op);
  size_t Para80D0();                 // 0x80D0
  // 0x80CC with argument n: n words in all (the command cell included); the second cell
  // holds group and index; further words are zero. An odd n leaves the stream between cells.
  size_t Attr80CC(int n, uint16_t group, uint16_t index);

  // --- graphics. Trailer bits: 1 = 0xFFFF, 2 = 0xC000, 4 = 0xC001, 8 = 0xFFFC (two cells).
  size_t Rule(uint16_t op, int x1, int y1, int x2, int y2, unsigned trailers = 0);
  size_t ShortTrailerCommand(uint16_t op, unsigned trailers = 0);  // 0x800C, 0x8028, 0x8046
  size_t Box(uint16_t op, int width, int height, int left, int top, bool ffff = false);
  struct Point { int x, y; };
  size_t Polyline(const std::vector<Point>& points, bool ffff_terminator);

  // --- commands with counted operands
  // 0x809A: 5 + n cells, then a 0xFFFF cell with a tail of `tail_words` words when
  // tail_words >= 0, else 4 cells. `cell4_w0` is cell 4's first word (the readers take 11
  // cells when it is not 0).
  size_t Cmd809A(int n, int tail_words, uint16_t cell4_w0 = 0);
  size_t Cmd802B(int k);             // 2 + k cells
  size_t Cmd8014(int k, uint16_t op = 0x8014);  // + k cells with bits 15 and 14 set
  // Any command of fixed count (0x800B, 0x8013, 0x8020, 0x802C, 0x8063, 0x8066, 0x8067,
  // 0x801A, 0xC001-0xC004, 0x8263, ...) with the operand cells the drawing counts for this
  // kind, filled with {0x4000, 0}; an unlisted op gets none.
  size_t FixedCommand(uint16_t op, uint16_t arg = 0);

  // --- escape hatches, outside the oracle
  size_t Raw(uint16_t w0, uint16_t w1);
  size_t RawWord(uint16_t w);
  size_t Command(uint16_t op, uint16_t arg, const std::vector<std::pair<uint16_t, uint16_t>>& operands);
  // Cuts the built file to `bytes` bytes (the oracle's page ends and characters are cut too).
  PageBuilder& TruncateTo(size_t bytes);

  // Word index the next cell gets; the character width and height in force (reader's rules).
  size_t next_index() const { return header_words_ + body_.size(); }
  int char_width() const { return reader_w_; }
  int char_height() const { return reader_h_; }
  int page_width() const { return page_width_; }
  int page_height() const { return page_height_; }
  PageFileKind kind() const { return kind_; }
  AsciiCodes ascii_codes() const { return ascii_; }
  int current_page() const { return page_index_; }

  BuiltPageFile Build() const;

 private:
  size_t Put(uint16_t w0, uint16_t w1);
  // `value` in 0..max (max one less than a power of two), else a fault; the value cut to max's bits.
  uint16_t Fit(int value, int max, const char* what);
  // Keeps the first fault in the sink; without one, aborts when `fatal`.
  void Fault(const std::string& what, bool fatal);
  void SetReaderSizes(int first, int second);
  void SetDrawingSizes(int w, int h) { draw_w_ = w; draw_h_ = h; }

  PageFileKind kind_;
  int page_width_, page_height_;
  int origin_x_ = 0, origin_y_ = 0;
  bool header_noise_ = false;
  uint16_t magic_ = 0x1234;
  std::string extension_;
  AsciiCodes ascii_ = AsciiCodes::kOneByte;
  size_t header_words_;
  std::vector<uint16_t> body_;
  size_t truncate_to_ = SIZE_MAX;
  std::string* fault_sink_ = nullptr;

  // Oracle state.
  int line_ = 0;
  bool vertical_ = false;
  bool reader_rotated_ = false;
  int reader_w_ = 108, reader_h_ = 108;
  int draw_w_ = 108, draw_h_ = 108;
  int page_index_ = 0;
  bool data_ended_ = false;
  std::vector<PageTableEntry> pages_;  // open last page has end = -1
  std::optional<PageTableEntry> dropped_page_;  // opened by a PageEnd, closed at once by DataEnd
  int32_t data_end_index_ = -1;
  struct PrintedEvent {
    size_t page;    // index into pages_
    int32_t index;  // word index of the PrintedPageNumber cell
    int number;
  };
  std::vector<PrintedEvent> printed_;
  std::vector<OracleChar> chars_;
};

// A page file as the tools and samples lay it out: paragraphs of running text, headings and
// pages with printed page numbers, on top of a PageBuilder.
struct BookStyle {
  int left = 400, top = 400;       // first line's left edge and line position
  int columns = 32;                // wide characters per line
  int lines = 30;                  // lines per page
  int font = 0;
  int width_index = 5, height_index = 5;  // body size (108 x 108)
  int line_gap = 54;               // added to the height from one line to the next
  int first_printed_page = 1;
};

class BookWriter {
 public:
  // `builder` must outlive the writer. Starts the first page (its printed page number).
  BookWriter(PageBuilder* builder, BookStyle style);

  // Text follows the builder's AsciiCodes. A paragraph of body text, wrapped at the column count; the first line indented by
  // `indent` wide characters.
  Status Paragraph(std::string_view utf8, int indent = 2);
  // One line (not wrapped; cut at the line end) at a size of its own, centred or from the
  // left margin; a larger size takes more height.
  Status Line(std::string_view utf8, bool centred = false, int width_index = -1,
              int height_index = -1, int font = -1);
  void BlankLine();
  // Ends the page (PageEnd) and starts the next with its printed page number.
  void NewPage();
  // Ends the data: the last PageEnd and a DataEnd.
  void Finish();

  int pages_started() const { return pages_; }
  // Room left on the current page, in body lines.
  int lines_left() const;
  // Line position (top of the boxes) the next line gets on the current page.
  int next_line_position() const { return y_; }

 private:
  int LineAdvance(int height) const { return height + style_.line_gap; }
  void EnsureRoom(int height);
  PageBuilder* b_;
  BookStyle style_;
  int y_;
  int pages_ = 1;
  int printed_;
};

}  // namespace quorvex::testing

namespace quorvex {
// Readable page-table entries in test failures.
inline void PrintTo(const PageTableEntry& e, std::ostream* os) {
  *os << "{" << e.start << ", " << e.end << ", " << e.printed_page << "}";
}
}  // namespace quorvex
