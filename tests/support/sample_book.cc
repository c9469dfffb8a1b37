/*
 * Prepares the expected texts for comparing page text with source text. One function runs GBK text
 * through the code mapping of a page file kind; the other cuts a Markdown table out of a UTF-8
 * document and converts its cells to GBK. Table rows that don't fit are skipped without a report.
 */
#include "tests/support/sample_book.h"

#include "page/code_map.h"
#include "platform/gbk.h"

namespace quorvex::testing {

std::string AsPageText(const std::string& gbk_text, PageFileKind kind) {
  std::string out;
  for (size_t i = 0; i < gbk_text.size();) {
    const size_t n = gbk::CharLength(gbk_text, i);
    if (n == 2) {
      // Lead byte first: B0 A1 becomes 0xB0A1. The unsigned casts prevent sign extension from
      // spoiling the high bits.
      const uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(gbk_text[i]) << 8 |
                                                  static_cast<unsigned char>(gbk_text[i + 1]));
      const CodeText t = CodeToText(code, kind);
      for (int k = 0; k < t.length; ++k) {
        if (t.bytes[k] != ' ') out += t.bytes[k];
      }
    } else if (gbk_text[i] != ' ' && gbk_text[i] != '\r' && gbk_text[i] != '\n') {
      out += gbk_text[i];
    }
    i += n;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> SourceDifferences(const std::string& faults_utf8) {
  std::vector<std::pair<std::string, std::string>> out;
  const size_t section = faults_utf8.find("## Page text and source text");
  if (section == std::string::npos) return out;
  // The section ends at the next heading of the same level, or with the document; a "### " heading
  // doesn't end it.
  const size_t stop = faults_utf8.find("\n## ", section + 1);
  const std::string body = faults_utf8.substr(section, stop == std::string::npos ? std::string::npos : stop - section);
  size_t at = 0;
  while ((at = body.find("\n| ", at)) != std::string::npos) {
    const size_t end = body.find('\n', at + 1);
    std::string row = body.substr(at + 1, end - at - 1);
    // Leaves the newline to begin the next match. After a last row without one, at is npos and the
    // next search ends the loop.
    at = end;
    std::vector<std::string> cells;
    for (size_t p = 0; (p = row.find('|', p)) != std::string::npos;) {
      const size_t q = row.find('|', p + 1);
      if (q == std::string::npos) break;
      std::string cell = row.substr(p + 1, q - p - 1);
      while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      cells.push_back(cell);
      // The closing bar also opens the next cell: "| 3 | a | b |" gives "3", "a" and "b".
      p = q;
    }
    if (cells.size() != 3 || cells[0] == "page" || cells[0].find("---") != std::string::npos) continue;
    std::string page, source;
    if (gbk::FromUtf8(cells[1], &page).ok() && gbk::FromUtf8(cells[2], &source).ok()) out.emplace_back(page, source);
  }
  return out;
}

}  // namespace quorvex::testing
