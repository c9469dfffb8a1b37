/*
 * Cuts text into line views without copying, then, for a file, copies them into owned strings
 * because the text they point into is local to ReadDataLines.
 */
#include "platform/data_lines.h"

#include "platform/file_io.h"

namespace quorvex {

std::vector<std::string_view> SplitDataLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

Status ReadDataLines(const std::string& path, std::vector<std::string>* lines) {
  std::string text;
  Status read = ReadFileToString(path, &text);
  if (!read.ok()) return read;
  // Cleared only after a good read, so a failure leaves the caller's list as it was.
  lines->clear();
  for (std::string_view line : SplitDataLines(text)) lines->emplace_back(line);
  return Status::Ok();
}

}  // namespace quorvex
