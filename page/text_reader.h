// The page-stream text reader: turns the cells of a page memory into running text.
//
// Every check reads the page file as text through a CPageTextReader. It cuts the cell stream
// into TextSegments (text_segment.h): sentence-sized pieces in which every byte keeps its
// character's box and cell offset. Lines and paragraphs break from the geometry of the lines,
// sentences from the punctuation, spaces are inserted from character positions, and
// out-of-line regions (a SkipRegion up to its PageEnd) are read after the sentence that runs
// past them. Besides segments it gives the plain text of a range of cells, character counts,
// the start of a cell's line and single words of the page memory.
//
// Positions are byte offsets into the page memory (PageMemory; a word index is offset / 2).
// Boxes are page units relative to the origin of the file's kind (header words 6 and 7 for
// kinds 1-4, 6 and 7; none for kinds 0 and 5). Characters pass the code mapping of
// code_map.h; every cell is stepped by the one walker of cell_walker.h, readers' stepping.
//
// Ownership and state: a reader keeps line state from one ExtractSegment to the next (sizes,
// font, line position, rotation, vertical run, block and out-of-order region state, the last
// contents line), so a run of segments is read in order from one start: seg = Extract(start),
// then Extract(seg.next), ... until next reaches the data size. Each user of a reader owns
// its own (a checker, a report writer, a command): there is no shared reader. AttachPage
// resets the state for a page memory; attach before the first segment of a page memory (a
// reader reads one page memory at a time), and again before reading from an unrelated place
// unless the carried state is wanted.
//
// Bounds: any page memory, however malformed, is read without reading outside it; a segment
// never holds more than 511 bytes; a range text never more than kMaxRangeText bytes; every
// ExtractSegment with start below the data size returns next > start, except where it sends
// the caller back to read a skipped region (see ExtractSegment), so a loop on `next` ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/code_map.h"
#include "page/page_file.h"
#include "page/page_memory.h"
#include "page/text_segment.h"

namespace quorvex {

struct ExportResult;

// Characters of the text: wide = stay two bytes, narrow = folded to one byte.
struct CharCounts {
  int32_t total = 0, wide = 0, narrow = 0;
  friend bool operator==(const CharCounts&, const CharCounts&) = default;
};

// Byte offsets of a VerticalOn cell and of the VerticalOff cell that closes it; a cell lies
// in the vertical run when start <= its offset <= end.
struct VerticalRange {
  int32_t start = 0, end = 0;
};

// Type size, font and rotation in force while reading.
struct TypeState {
  int32_t width = 108;   // character width and height, page units
  int32_t height = 108;
  int32_t font = 0;
  bool rotated = false;  // the last reader rotation gave 90 or 270 degrees: sizes swap roles
  friend bool operator==(const TypeState&, const TypeState&) = default;
};

// One line of the page as the line rules see it. Positions are page units; x relative to the
// origin x, y to the origin y.
struct LineGeometry {
  int32_t first_x = -1;  // position of the first text character; -1: no line
  int32_t last_x = 0;    // position of the last text character
  int32_t line_y = 0;    // the Baseline argument
  int32_t width = 0;     // largest character size set before the first character
  int32_t height = 0;
  int32_t last_code = 0;  // mapped GB code of the last text character
  bool starts_with_two_spaces = false;  // its first two text characters are blanks
  bool exists() const { return first_x != -1; }
};

class CPageTextReader {
 public:
  // Most bytes of GetRangeText.
  static constexpr int kMaxRangeText = 900;

  CPageTextReader() = default;

  // Prepares for `memory` of `kind`: line position 0, font 0, sizes 108, rotation, vertical
  // run, block and region state cleared, no last contents line; finds the vertical runs and
  // the first line offset (first Baseline or VerticalOn cell; the data size when none).
  void AttachPage(const PageMemory& memory, PageFileKind kind);

  // The segment that holds byte offset `request.offset` (reading starts at the start of its
  // line, unless `request.numbering`; characters before the offset are not taken), into *out
  // (cleared first; its buffers are reused). The request's fields say how to read
  // (page/text_segment.h). An offset at or beyond the data size gives an empty segment whose
  // next is the data size. When the segment ran past an out-of-line region, next is that
  // region's start (below `end`); the call that reads the region to its PageEnd is followed
  // by one that resumes at the end of the continued sentence.
  void ExtractSegment(const PageMemory& memory, PageFileKind kind, const SegmentRequest& request,
                      TextSegment* out);
  TextSegment ExtractSegment(const PageMemory& memory, PageFileKind kind, const SegmentRequest& request) {
    TextSegment out;
    ExtractSegment(memory, kind, request, &out);
    return out;
  }

  // The plain text of the characters whose cells lie in [from, to), with the spaces of the
  // segment rules, folded, leading ASCII spaces removed; at most kMaxRangeText bytes (no
  // character is added once more than 896 are written). Starts from the reader's current
  // sizes and font and leaves the reader's state alone.
  std::string GetRangeText(const PageMemory& memory, PageFileKind kind, int32_t from,
                           int32_t to) const;

  // Characters of every text cell from the header to `data_size` (bytes; at most the
  // memory's data size).
  static CharCounts CountChars(const PageMemory& memory, PageFileKind kind, int64_t data_size);

  // Byte offset of the nearest Baseline cell at or before `offset`, stepping back 4 bytes at
  // a time; 0 when there is none.
  static int32_t FindLineStart(const PageMemory& memory, int32_t offset);

  // The little-endian word at byte offset `offset`; 0 outside the memory.
  static uint16_t GetWordAt(const PageMemory& memory, int32_t offset) {
    return offset < 0 ? 0 : memory.WordAtByte(static_cast<size_t>(offset));
  }

  // The text export (page/text_export.h): reads the page file at `page_path` from disk again
  // and writes its running text to `text_path` (replaced whole, or left as it was when the
  // write fails). Uses this reader's kind, data size and origin; a text buffer of its own.
  ExportResult ExportText(const std::string& page_path, const std::string& text_path);

  static PageFileKind GetFileKind(const std::string& path) { return quorvex::GetFileKind(path); }
  static int GetHeaderSize(PageFileKind kind) { return quorvex::GetHeaderSize(kind); }
  static bool IsTextCode(uint16_t code) { return quorvex::IsTextCode(code); }
  static uint16_t MapCodeToGB(uint16_t code, PageFileKind kind) { return quorvex::MapCodeToGB(code, kind); }
  static bool FoldFullWidth(uint16_t* code) { return quorvex::FoldFullWidth(code); }

  // State, for callers that report it and for tests.
  int32_t first_line_offset() const { return first_line_offset_; }
  const std::vector<VerticalRange>& vertical_ranges() const { return vertical_ranges_; }
  bool InVerticalRun(int32_t offset) const;
  bool skip_pending() const { return skip_pending_; }
  // Cells the segment reads and their line scans have stepped over since AttachPage: reading
  // a page costs this many cell visits, linear in its cells.
  int64_t cells_visited() const { return cells_visited_; }

 private:
  friend class SegmentRun;

  // The start of the line that holds `from` for a segment: back cell by cell to a Baseline
  // (start there), the header or the first line offset, or just after a PageEnd or SkipRegion.
  int32_t SegmentLineStart(const PageMemory& memory, int32_t from, int32_t header) const;

  PageFileKind kind_ = kNotAPageFile;
  int64_t data_size_ = 0;  // bytes: L + 2
  int32_t origin_x_ = 0, origin_y_ = 0;
  TypeState type_;
  int32_t line_pos_ = 0;
  LineGeometry last_contents_line_;
  bool block_opened_ = false;
  bool skip_pending_ = false;
  int32_t skip_resume_offset_ = 0;
  int32_t skipped_page_end_ = 0;
  int32_t resume_offset_ = 0;
  bool vertical_ = false;
  int32_t first_line_offset_ = 0;
  std::vector<VerticalRange> vertical_ranges_;
  // The last lines scanned: a run of segments meets the Baseline of a line once per segment
  // that starts in it. Keyed by everything a scan depends on.
  struct ScannedLine {
    int32_t offset = -1;  // byte offset of the Baseline; -1: empty
    const unsigned char* bytes = nullptr;  // the page memory's bytes and length
    size_t length = 0;
    PageFileKind kind = 0;
    TypeState type;
    bool contents = false;
    int32_t origin_x = 0, origin_y = 0;
    LineGeometry line;
  };
  ScannedLine scanned_[2];
  int next_scanned_ = 0;

  // A segment's walk starts at its line's start and takes characters only from the segment's
  // start on; the cells before the start change only the sizes, font, rotation, line position,
  // vertical and block state, and the previous line. What they change is kept here for the
  // line the last segment started in, as a function of the state the walk starts with, so the
  // next segment of that line walks only the cells after the last one's start.
  struct TypeEffect {
    // For a walk that starts unrotated ([0]) and rotated ([1]): the fields assigned (the masks
    // of text_reader.cc) and their values.
    TypeState values[2];
    uint8_t assigned[2] = {0, 0};
    TypeState Over(const TypeState& start) const;
  };
  struct PrefixEffect {
    TypeEffect type;
    int8_t vertical = -1;       // -1 unchanged, else the vertical state set last
    bool opens_block = false;   // an 0x80F4 sets block opened
    bool forgets_line = false;  // a PageEnd forgets the previous line
  };
  struct LinePrefix {
    const unsigned char* bytes = nullptr;  // the page memory's bytes and length, and its kind
    size_t length = 0;
    PageFileKind kind = 0;
    int32_t line_start = -1;  // byte offset the walks of the line start from; -1 none
    int32_t taken_from = 0;   // the start of the last segment that used it
    size_t reached = 0;       // word index of the first cell not walked yet
    bool has_baseline = false;  // the line's Baseline, walked by each segment with the state of
    size_t baseline = 0;        // that segment (word index)
    PrefixEffect before, after;  // of the cells before and after the Baseline
    bool usable = true;  // false when a second Baseline was met: segments walk the line whole
  };
  LinePrefix prefix_;
  // The last line start found walking back, so that the next segment of the line walks back
  // only to the last one's start.
  struct LineStartMemo {
    const unsigned char* bytes = nullptr;
    size_t length = 0;
    int32_t from = -1, floor = 0, result = 0;
  };
  mutable LineStartMemo line_start_memo_;
  int64_t cells_visited_ = 0;
};

}  // namespace quorvex
