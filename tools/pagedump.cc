// pagedump: lists the header, the page table and the cells of a page file.
//
//   pagedump [--kind N] [--readers] [--no-cells] [--page N] FILE
//
// The kind is detected from the file unless --kind gives it. Cells are listed page by page
// in the drawing stepping, or in the text readers' stepping with --readers; --page lists one
// page (1-based) only.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "page/cell_walker.h"
#include "page/page_file.h"
#include "page/page_file_loader.h"
#include "platform/gbk.h"

namespace quorvex {
namespace {

// Base 0 lets the number be decimal, hex with 0x or octal with a leading 0, so "0x10" gives 16 and
// "010" gives 8. The whole string must be a number; on failure *out keeps its old value.
bool ParseInt(const char* s, long* out) {
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s, &end, 0);
  // errno catches a value out of range for long. An empty string also leaves *end at '\0', so only
  // end == s rejects it.
  if (errno != 0 || *end != '\0' || end == s) return false;
  *out = v;
  return true;
}

// A code from 0x100 up is split high byte first into a two-byte GBK character: 0xB0A1 becomes B0
// A1. Control codes and 0x7F to 0xFF give an empty string, so they can't upset the listing.
std::string CharText(uint16_t code) {
  std::string gbk;
  if (code >= 0x100) {
    gbk.push_back(static_cast<char>(code >> 8));
    gbk.push_back(static_cast<char>(code & 0xFF));
  } else if (code >= 0x20 && code < 0x7F) {
    gbk.push_back(static_cast<char>(code));
  } else {
    return "";
  }
  return gbk::ToUtf8(gbk);
}

void PrintCell(const Cell& c) {
  std::printf("  %7zu  %8zu  ", c.index, c.byte_offset());
  if (c.is_character()) {
    std::string text = CharText(c.code());
    std::printf("char  x=%-5u code=0x%04X %s", c.position(), c.code(), text.c_str());
    if (c.attribute_words) std::printf("  (+%u attribute words)", c.attribute_words);
    std::printf("\n");
    return;
  }
  char buf[16];
  std::printf("%-19s arg=0x%04X (%u)", PageOpName(c.op(), buf, sizeof buf), c.arg(), c.arg());
  if (c.words != 2) std::printf("  words=%zu", c.words);
  // Cell 0 is the operation itself, so operands start at 1 and at most eight are shown. With 18
  // words there are 9 cells and all operands fit; with 20 words the ninth operand is replaced by
  // the dots.
  const size_t cells = c.words / 2;
  for (size_t k = 1; k < cells && k <= 8; ++k) {
    CellWords w = c.Operand(k);
    std::printf("  [%04X %04X]", w.w0, w.w1);
  }
  if (cells > 9) std::printf("  ...");
  // An odd count leaves one word that the division above dropped: 5 words show one operand pair
  // and this note.
  if (c.words % 2) std::printf("  (ends between cells)");
  std::printf("\n");
}

// Returns 0 after a listing, 1 when the file cannot be loaded and 2 on bad arguments.
int Main(int argc, char** argv) {
  // -1 keeps the detected kind and 0 lists every page.
  long kind_arg = -1, page_arg = 0;
  bool readers = false, cells = true;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--kind" && i + 1 < argc) {
      if (!ParseInt(argv[++i], &kind_arg)) return 2;
    } else if (a == "--page" && i + 1 < argc) {
      if (!ParseInt(argv[++i], &page_arg)) return 2;
    } else if (a == "--readers") {
      readers = true;
    } else if (a == "--no-cells") {
      cells = false;
    } else if (!path && a[0] != '-') {
      path = argv[i];
    } else {
      // Clearing path sends an unknown option, a second file name or an option without its value
      // to the usage exit below.
      path = nullptr;
      break;
    }
  }
  if (!path) {
    std::fprintf(stderr, "usage: pagedump [--kind N] [--readers] [--no-cells] [--page N] FILE\n");
    return 2;
  }
  LoadedPageFile file;
  Status s = LoadPageFile(path, &file);
  if (!s.ok()) {
    std::fprintf(stderr, "pagedump: %s\n", s.message().c_str());
    return 1;
  }
  // Page boundaries depend on the kind, so the table is rebuilt before anything reads it.
  if (kind_arg >= 0) {
    file.kind = static_cast<PageFileKind>(kind_arg);
    file.page_table = BuildPageTable(file.memory, file.kind);
  }
  const PageMemory& m = file.memory;
  std::printf("file        %s\n", path);
  std::printf("length      %zu bytes (%zu words)\n", m.file_length(), m.word_count());
  std::string name(KindDisplayName(file.kind));
  std::printf("kind        %u %s\n", file.kind, name.empty() ? "(not a page file)" : name.c_str());
  std::printf("header      %d bytes for the readers; %s form, first cell at word %zu\n",
              GetHeaderSize(file.kind), m.has_short_header() ? "short" : "64-byte",
              m.first_cell_word());
  std::printf("page size   %d x %d page units\n", file.page_width, file.page_height);
  std::printf("origin      %d, %d (%s)\n", m.origin_x(), m.origin_y(),
              DrawingUsesOrigin(file.kind) ? "used" : ReadersUseOrigin(file.kind) ? "used by the readers" : "not used");
  std::printf("header words");
  // The second bound stops at the end of a file shorter than its header.
  for (size_t i = 0; i < m.first_cell_word() && i < m.word_count(); ++i) std::printf(" %04X", m.Word(i));
  std::printf("\n\npages       %d\n", file.page_count());
  for (size_t i = 0; i < file.page_table.size(); ++i) {
    const PageTableEntry& e = file.page_table[i];
    // The last entry closes the table and is no page. With three pages, entries 0 to 2 print as 1
    // to 3 and entry 3 prints as "end 3".
    bool terminator = i + 1 == file.page_table.size();
    std::printf("  %s %4zu  words [%d, %d)  printed %d\n", terminator ? "end " : "page", terminator ? i : i + 1,
                e.start, e.end, e.printed_page);
  }
  if (!cells) return 0;
  CellWalker walker(m, file.kind, readers ? Stepping::kReaders : Stepping::kDrawing);
  std::printf("\ncells (%s stepping): word index, byte offset, item\n", readers ? "readers'" : "drawing");
  for (int p = 0; p < file.page_count(); ++p) {
    if (page_arg > 0 && p + 1 != page_arg) continue;
    const PageTableEntry& e = file.page_table[static_cast<size_t>(p)];
    std::printf("page %d\n", p + 1);
    // Declared outside the loop because the cell that stopped it decides what is printed next.
    Cell c = walker.At(static_cast<size_t>(e.start));
    for (; !c.at_end() && c.index < static_cast<size_t>(e.end); c = walker.Next(c)) PrintCell(c);
    // Tested first, since a cut-off cell cannot be printed as a whole one. If the walk stepped
    // beyond e.end, neither branch prints.
    if (c.truncated) {
      std::printf("  %7zu  %8zu  0x%04X cut off by the end of the data\n", c.index, c.byte_offset(), c.w0);
    } else if (c.index == static_cast<size_t>(e.end) && !c.at_end()) {
      PrintCell(c);  // the PageEnd or DataEnd that closes the page
    }
  }
  return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) { return quorvex::Main(argc, argv); }
