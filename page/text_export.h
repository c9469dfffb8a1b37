// Text export of a page file: the running text of the whole file as a plain GBK text file,
// lines and paragraphs ended by CR LF, out-of-line blocks placed where the page refers to them
// or gathered at the end.
//
// The export reads the page file from disk again (not a document's page memory) and walks its
// cells with the reading rules of the text reader (text_reader_cells.h): sizes, fonts,
// rotation, the line position, numbered characters of kinds 4 and 7, text codes, the code
// mapping, folding and the spaces between characters. Where the line rules would break a
// segment the export starts a new paragraph: CR LF and four spaces.
//
// Blocks: a SkipRegion up to its PageEnd (number 1, name "s72"), and an 0x80F8 block up to
// the 0x80F3 or 0x80F5 that closes it (number = its argument, name = the name the last 0x80F2
// gave). They are listed by BuildBlockTable, written where an 0x80F9 (or, in kind 6, an 0x80F5)
// asks for them, and the rest after the last page.
//
// Bounds: every walk steps through the cell walker, so any file, however cut off, is read
// within its data; a block or a skip without its closer runs to the end of the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "platform/status.h"

namespace quorvex {

// One out-of-line block of a page file, in the order found.
struct ExportBlock {
  int32_t number = 0;  // the 0x80F8 argument, or 1 for a SkipRegion
  int32_t start = 0;   // byte offset of the opening cell
  int32_t end = 0;     // byte offset of the closing cell (not part of the block)
  std::string name;    // the name in force when the block closed (at most 8 bytes, no NUL)
  bool written = false;
};

// The blocks of `memory`, walking every cell after the header; an 0x80F2 is stepped over by
// the cell walker's rule (5 cells in kinds 5 and 6, 1 otherwise). Empty when the data after
// the header is empty.
std::vector<ExportBlock> BuildBlockTable(const PageMemory& memory, PageFileKind kind);

// Appends to *out the text characters of `block`'s cell range, each folded: CR LF before the
// first, CR LF after the last, nothing when there is none. Returns the characters written.
int WriteBlock(const ExportBlock& block, const PageMemory& memory, PageFileKind kind, std::string* out);

// The exported text of `memory` (GBK, CR LF). `origin_x`, `origin_y`: page units subtracted
// from positions (words 6 and 7 of a 64-byte header, see ExportOrigin). *characters (optional)
// gets the number of text characters written.
std::string ExportPageText(const PageMemory& memory, PageFileKind kind, int32_t origin_x, int32_t origin_y,
                           int* characters = nullptr);

struct ExportOriginWords {
  int32_t x = 0, y = 0;
};
// Words 6 and 7 of the header when word 0 is 0xAABB or 0xB1B1, else 0.
ExportOriginWords ExportOrigin(const PageMemory& memory);

// What an export did.
enum class ExportOutcome {
  kWritten,      // the text file holds the text
  kUnreadable,   // the page file could not be read
  kNoKind,       // the file is no page file of a known kind
  kEmptyText,    // the file holds no text to export; no text file is written
  kWriteFailed,  // the text file could not be written (the old one, if any, is untouched)
};

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::kUnreadable;
  Status status;        // what failed and on which file; ok when written
  int characters = 0;   // text characters in the text
  bool written() const { return outcome == ExportOutcome::kWritten; }
};

// The text file proposed for the page file at `page_path`: its folder and name with ".txt" in
// place of its extension.
std::string TextPathFor(const std::string& page_path);

// The message of a failed write, shown with the text file's path as its caption.
inline constexpr const char kExportWriteFailedText[] = "磁盘写保护或其他原因，不能存文本文件";

}  // namespace quorvex
