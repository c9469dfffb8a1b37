/*
 * Builds the page list by comparing every search string with the word of every record, then writes
 * the whole text in one atomic step. The order of the records decides the order of the pages.
 */
#include "proof/keyword_positions.h"

#include <cstdio>
#include <filesystem>

#include "platform/file_io.h"
#include "proof/find_texts.h"
#include "proof/mark_record.h"
#include "proof/word_cut.h"

namespace quorvex {

// Only the last extension changes: "a.b.txt" becomes "a.b.pos".
std::string PositionFilePath(const std::string& page_path) {
  std::filesystem::path p(page_path);
  p.replace_extension(kPositionFileExtension);
  return p.string();
}

int32_t ListedPage(const MarkRecord& record, bool use_real_page) {
  // A record without a printed page falls back to its index, so page 0 is listed as 1.
  if (use_real_page && record.printedPage != kNoPrintedPage) return record.printedPage;
  return record.page + 1;
}

std::string KeywordPositionsText(const std::vector<std::string>& keywords, const MarkBlock& results,
                                 bool use_real_page) {
  std::string out;
  for (const std::string& keyword : keywords) {
    // A hit's word holds the string cut to the word field; a long string is found by that cut.
    const std::string_view key = std::string_view(keyword).substr(0, WordCutLength(keyword));
    std::string pages;
    bool any = false;
    int32_t last = 0;
    for (const MarkRecord& r : results.records) {
      if (!SameWordIgnoringCase(key, r.word)) continue;
      const int32_t page = ListedPage(r, use_real_page);
      // Compares with the page just listed only: records on pages 3, 3, 5, 3 give "P3,P5,P3,". The
      // flag keeps a first page of 0 from being taken for a repeat of the initial value.
      if (any && page == last) continue;
      char number[24];
      std::snprintf(number, sizeof number, "P%d,", static_cast<int>(page));
      pages += number;
      any = true;
      last = page;
    }
    if (!any) continue;
    // Writes the full search string, not the cut key used for matching.
    out += keyword;
    out += ":\r\n";
    out += pages;
    out += "\r\n";
  }
  return out;
}

Status WriteKeywordPositions(const std::string& path, const std::vector<std::string>& keywords,
                             const MarkBlock& results, bool use_real_page) {
  return WriteFileAtomically(path, KeywordPositionsText(keywords, results, use_real_page));
}

}  // namespace quorvex
