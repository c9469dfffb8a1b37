// The report files: the proofreading report of a whole mark block (in practice the results
// block) as an RTF file, which keeps the colours of the words, or as a GBK text file. One entry
// per valid page-side record, numbered 1, 2, 3 ... in the order written
// (docs/formats/report-rtf.md, docs/formats/report-txt.md).
//
// Both files are written whole to a temporary file and renamed over the target, so a failed
// write leaves the old file and is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "platform/status.h"
#include "proof/mark_block.h"

namespace quorvex {

// The page text of the characters whose cells lie in [from, to) (byte offsets in the page
// memory), as the text reader gives it: the start of a mark's printed line before its sentence.
using ReportRangeText = std::function<std::string(int32_t from, int32_t to)>;

// The range text of a document's page memory, through a text reader of its own. `memory`
// must outlive the returned function.
ReportRangeText PageRangeText(const PageMemory& memory, PageFileKind kind);

// Most bytes of page text written before a sentence.
inline constexpr size_t kMaxReportContextBytes = 896;

// The path the report dialogs propose: the page file's folder, "_", its name without
// extension and `extension` ("/s2/book.s2", ".rtf" -> "/s2/_book.rtf").
std::string DefaultReportPath(const std::string& page_path, std::string_view extension);

// RTF form of `text` (GBK): every byte of a two-byte character and every byte of 0x80 or more
// as \'xx, "\", "{" and "}" escaped, other bytes as they are. With a class above 0 the colour
// switches to red (class 1) or magenta (any other) at byte `start` and back at byte `end`.
std::string RtfEscapeLine(std::string_view text, int start, int end, int32_t mark_class);

// The whole files as bytes. `report_path` is the report file's own path (native), written at
// the top of the report; `range_text` may be empty (no context is written then).
std::string RtfReportBytes(const std::string& report_path, const MarkBlock& block, int page_width, int page_height,
                           const ReportRangeText& range_text);
std::string TxtReportBytes(const std::string& report_path, const MarkBlock& block, int page_width, int page_height,
                           const ReportRangeText& range_text);

// Write the reports to `path`. An absent block or one of no records writes nothing: no file
// is created and an existing one is left as it is (and that is no error). A file that cannot
// be written gives an error naming it, the old file left as it was.
Status WriteRtfReport(const std::string& path, const MarkBlock* block, int page_width, int page_height,
                      const ReportRangeText& range_text);
Status WriteTxtReport(const std::string& path, const MarkBlock* block, int page_width, int page_height,
                      const ReportRangeText& range_text);

}  // namespace quorvex
