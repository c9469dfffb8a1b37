// The report text: the displayable and printable form of one report block (500 records) of a
// mark block, three rows per listed record. Rows are kept as runs of text with their colour
// and typeface, so that no byte of the text can ever be taken for a colour or face switch
// (the switch bytes 0x80-0x85 of the old row form are also GBK lead bytes).
//
// Read by the report pane, the report window, the errata table and report printing; each
// keeps its own text and rebuilds it when the marks or the report block change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "proof/mark_block.h"

namespace quorvex {

enum class ReportColour : uint8_t {
  kBlack,    // ordinary text
  kMagenta,  // RGB(255, 0, 255): a Suspect word
  kRed,      // RGB(255, 0, 0): an Error word
  kBlue,     // RGB(0, 0, 255): a word of any other class (find hits)
};
// 0xRRGGBB.
uint32_t ReportColourRgb(ReportColour colour);
// The colour of a word of `mark_class`.
ReportColour ReportColourOfClass(int32_t mark_class);

enum class ReportFace : uint8_t {
  kSong,  // "宋体"
  kHei,   // "黑体"
};

struct ReportRun {
  std::string text;  // GBK
  ReportColour colour = ReportColour::kBlack;
  ReportFace face = ReportFace::kSong;
  bool operator==(const ReportRun&) const = default;
};

// One row: its runs in order. A row holds at most kMaxBytes bytes of text.
struct ReportRow {
  static constexpr size_t kMaxBytes = 1023;
  std::vector<ReportRun> runs;

  // The row's text without colours and faces.
  std::string Text() const;
  size_t bytes() const;
  bool operator==(const ReportRow&) const = default;
};

struct ReportText {
  std::vector<ReportRow> rows;
};

// Records per report block; for N records the last block is (N - 1) / 500.
constexpr int kReportBlockRecords = 500;

// Whether the report text lists `record`: valid (exactly 1) and either a find hit (class 10)
// or page-side.
bool IsListedInReport(const MarkRecord& record);

// The text of report block `block_number` of `block`: for each record of the block that is
// valid (exactly 1) and either a find hit (class 10) or page-side, an entry line, a sentence
// line and a separating row of four blanks. nullopt when nothing is listed, the block is
// absent or the block number is negative. Without `keep_start_page` the block's start page
// is set to 1 first (this changes the caller's block); with it the start page is used as the
// block holds it. `numbered` puts "<index + 1>." before each entry (the index in the whole
// block, so unlisted records leave gaps). Page width and height are in page units.
std::optional<ReportText> BuildReportText(MarkBlock* block, int page_width, int page_height, int block_number,
                                          bool keep_start_page, bool numbered);

// The three rows of one record (index `index` of its block).
void AppendReportEntry(const MarkRecord& record, int index, uint16_t start_page, int page_width, int page_height,
                       bool numbered, ReportText* text);

}  // namespace quorvex
