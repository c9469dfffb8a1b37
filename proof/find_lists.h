// The lists of the list-driven searches, read once at the start of a run through the one data
// line reader (platform/data_lines.h): the measurement symbols of cz\find.lib and the search
// strings of a keyword-list file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex {

// The measurement-symbol list of the program folder, in the program's own spelling (resolve it
// with the program folder's data-path rules).
inline constexpr const char* kFindLibFile = "cz\\find.lib";

// Longest search string a keyword-list line may hold; longer lines are skipped.
inline constexpr size_t kMaxKeywordBytes = 1023;

// cz\find.lib: every non-empty line deciphered with KorvDecodeRecord, up to its first zero
// byte; entries that decipher to nothing are dropped.
std::vector<std::string> ParseMeasurementSymbols(std::string_view file_bytes);
// The entries of the file at `path`; a missing or unreadable file gives none (silently: the
// check then finds nothing).
std::vector<std::string> ReadMeasurementSymbols(const std::string& path);

// A keyword-list file (GBK text, one search string per line): its lines of 1 to
// kMaxKeywordBytes bytes, in file order; empty and longer lines are skipped.
std::vector<std::string> ParseKeywordList(std::string_view file_bytes);
// The search strings of the file at `path`; the error names the file that cannot be read.
Status ReadKeywordList(const std::string& path, std::vector<std::string>* keywords);

}  // namespace quorvex
