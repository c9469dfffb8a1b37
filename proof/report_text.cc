/*
 * Turns one block of mark records into coloured text rows. BuildReportText picks the record range
 * and filters it, and AppendReportEntry writes three rows for each record kept. Their text goes in
 * through Add, which enforces the row size. Nothing is kept between calls, but the start page may
 * be written into the caller's block, before the first record is read.
 */
#include "proof/report_text.h"

#include <cstdio>

#include "platform/gbk.h"
#include "proof/report_text_common.h"

namespace quorvex {

uint32_t ReportColourRgb(ReportColour colour) {
  switch (colour) {
    case ReportColour::kMagenta:
      return 0xFF00FF;
    case ReportColour::kRed:
      return 0xFF0000;
    case ReportColour::kBlue:
      return 0x0000FF;
    case ReportColour::kBlack:
      break;
  }
  return 0x000000;
}

// Takes the raw class number, so an unknown value also ends up blue. Label makes the same
// distinctions; keep the two in step.
ReportColour ReportColourOfClass(int32_t mark_class) {
  if (mark_class == ClassValue(MarkClass::Error)) return ReportColour::kRed;
  if (mark_class == ClassValue(MarkClass::Suspect)) return ReportColour::kMagenta;
  return ReportColour::kBlue;
}

std::string ReportRow::Text() const {
  std::string text;
  for (const ReportRun& run : runs) text += run.text;
  return text;
}

size_t ReportRow::bytes() const {
  size_t n = 0;
  for (const ReportRun& run : runs) n += run.text.size();
  return n;
}

namespace {

// Appends a run to the row, keeping the row within its size (cut on a character boundary).
void Add(ReportRow& row, std::string_view text, ReportColour colour = ReportColour::kBlack,
         ReportFace face = ReportFace::kSong) {
  // Unsigned, so a row already above the limit would wrap to a huge room. This holds because the
  // rows here are filled through Add alone. With 1000 bytes present, 23 are left, and 30 bytes of
  // two-byte characters are cut to 22.
  const size_t room = ReportRow::kMaxBytes - row.bytes();
  if (text.size() > room) text = gbk::CutToBoundary(text, room);
  // Once the row is full, further runs are dropped silently.
  if (text.empty()) return;
  row.runs.push_back({std::string(text), colour, face});
}

std::string Label(int32_t mark_class) {
  if (mark_class == ClassValue(MarkClass::Error)) return report::Gbk("错词：");
  if (mark_class == ClassValue(MarkClass::Suspect)) return report::Gbk("疑错：");
  return report::Gbk("查到词：");
}

}  // namespace

void AppendReportEntry(const MarkRecord& record, int index, uint16_t start_page, int page_width, int page_height,
                       bool numbered, ReportText* text) {
  const ReportColour word_colour = ReportColourOfClass(record.markClass);

  ReportRow entry;
  if (numbered) {
    char number[32];
    std::snprintf(number, sizeof number, "%d.", index + 1);
    Add(entry, number);
  }
  Add(entry, Label(record.markClass), ReportColour::kBlack, ReportFace::kHei);
  Add(entry, record.word, word_colour);
  std::string tail = report::Remark(record);
  // A source-side record shows a fixed place text instead of page, line and column.
  if (record.sourceSide != 0) {
    tail += report::SourcePlace();
  } else {
    tail += report::PagePlace(record, start_page);
    tail += report::LineColumnText(record, page_width, page_height);
  }
  Add(entry, tail);
  text->rows.push_back(std::move(entry));

  ReportRow sentence_row;
  const std::string_view sentence = record.sentence;
  // Never beyond the sentence's end, so the first substr below cannot throw.
  const size_t i = report::WordOffsetInSentence(record);
  const size_t after = i + record.word.size();
  Add(sentence_row, sentence.substr(0, i));
  // Taken from the record and not cut out of the sentence, so the word keeps its own letter case
  // even where the sentence differs.
  Add(sentence_row, record.word, word_colour);
  // A single byte after the word is not shown.
  if (after + 1 < sentence.size()) Add(sentence_row, sentence.substr(after));
  text->rows.push_back(std::move(sentence_row));

  ReportRow separator;
  Add(separator, "    ");
  text->rows.push_back(std::move(separator));
}

bool IsListedInReport(const MarkRecord& record) {
  return record.valid == 1 && (record.markClass == ClassValue(MarkClass::Found) || record.sourceSide == 0);
}

std::optional<ReportText> BuildReportText(MarkBlock* block, int page_width, int page_height, int block_number,
                                          bool keep_start_page, bool numbered) {
  if (!block || block_number < 0) return std::nullopt;
  // Has to come before the loop, which passes the start page to every entry. The change stays even
  // when nullopt is returned below.
  if (!keep_start_page) block->header.startPage = 1;
  ReportText text;
  // Block 2 covers records 1000 to 1499. The product is 64-bit because a large block number times
  // 500 can exceed an int.
  const int64_t first = static_cast<int64_t>(block_number) * kReportBlockRecords;
  for (int64_t i = first; i < first + kReportBlockRecords && i < block->count(); ++i) {
    const MarkRecord& record = block->records[static_cast<size_t>(i)];
    if (!IsListedInReport(record)) continue;
    AppendReportEntry(record, static_cast<int>(i), block->header.startPage, page_width, page_height, numbered, &text);
  }
  // Also reached when the block number lies past the last record, as the loop then never runs.
  if (text.rows.empty()) return std::nullopt;
  return text;
}

}  // namespace quorvex
