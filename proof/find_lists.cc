/*
 * Turns the two list files into search strings. The parsers work on bytes already in memory, and
 * the readers load a file and hand its bytes over. A failed read gives an empty symbol list but an
 * error status for the keyword list.
 */
#include "proof/find_lists.h"

#include <cstring>

#include "lexicon/korv_api.h"
#include "lexicon/record_cipher.h"
#include "platform/data_lines.h"
#include "platform/file_io.h"

namespace quorvex {

std::vector<std::string> ParseMeasurementSymbols(std::string_view file_bytes) {
  std::vector<std::string> entries;
  for (std::string_view line : SplitDataLines(file_bytes)) {
    if (line.empty()) continue;
    std::string record(line);  // the terminator of std::string ends the record
    // Works in place, hence the copy: the line is only a view of the file's bytes.
    KorvDecodeRecord(record.data(), lexicon::kFindLibKey1, lexicon::kFindLibKey2);
    // Without this cut the string would keep its enciphered length, and a zero byte inside it
    // would become part of the text searched for.
    record.resize(std::strlen(record.c_str()));
    if (!record.empty()) entries.push_back(std::move(record));
  }
  return entries;
}

std::vector<std::string> ReadMeasurementSymbols(const std::string& path) {
  std::string bytes;
  if (!ReadFileToString(path, &bytes).ok()) return {};
  return ParseMeasurementSymbols(bytes);
}

std::vector<std::string> ParseKeywordList(std::string_view file_bytes) {
  std::vector<std::string> keywords;
  for (std::string_view line : SplitDataLines(file_bytes)) {
    if (line.empty() || line.size() > kMaxKeywordBytes) continue;
    keywords.emplace_back(line);
  }
  return keywords;
}

Status ReadKeywordList(const std::string& path, std::vector<std::string>* keywords) {
  std::string bytes;
  Status read = ReadFileToString(path, &bytes);
  // Returns before the assignment, so the caller's list keeps its old content on failure.
  if (!read.ok()) return read;
  *keywords = ParseKeywordList(bytes);
  return Status::Ok();
}

}  // namespace quorvex
