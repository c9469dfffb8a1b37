// The keyword-position file of a batch find (<name>.pos beside the page file): for every search
// string found, the pages it was found on. GBK text with CR LF, written afresh at the end of
// the run:
//   <search string>:CR LF
//   P<page>,P<page>,...CR LF
// one pair of lines per search string that matches at least one record of the results (word
// equal without regard to the case of one-byte letters), in list order; each page once per run
// of equal numbers, in block order. Strings without a match write nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "proof/mark_block.h"

namespace quorvex {

// The page file's path with its extension replaced by ".pos" (folder and name kept).
std::string PositionFilePath(const std::string& page_path);

// The page number a record is listed under: its printed page when `use_real_page` is set and
// it has one, else its page index + 1.
int32_t ListedPage(const MarkRecord& record, bool use_real_page);

// The file's text for the search strings `keywords` over every record of `results` (valid or
// not).
std::string KeywordPositionsText(const std::vector<std::string>& keywords, const MarkBlock& results,
                                 bool use_real_page);

// Writes the file at `path` (replacing what is there, whole or not at all).
Status WriteKeywordPositions(const std::string& path, const std::vector<std::string>& keywords,
                             const MarkBlock& results, bool use_real_page);

}  // namespace quorvex
