// Lines of a data file read as text: every list the program reads line by line (lexicon and
// keyword lists, cz\find.lib, leader names, knowledge-base entries) goes through this one reader,
// so files written with CR LF or LF read alike on every system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex {

// Splits `text` at LF and drops the CRs that end each line (so "a\r\n", "a\n" and "a\r\r\n" all
// give "a"). A final line without a line end counts; the empty remainder after a final line end
// does not. The lines are views into `text`.
std::vector<std::string_view> SplitDataLines(std::string_view text);

// Reads the file at `path` and splits it as SplitDataLines does; the error names the file.
Status ReadDataLines(const std::string& path, std::vector<std::string>* lines);

}  // namespace quorvex
