// Lines of a data file read as text (lexicon lists, leader names, knowledge-base entries).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// Splits `text` at LF, dropping one CR before each LF and a CR that ends the text, so files
// written with CR LF or LF read alike. A final line without a line end counts; the empty
// remainder after a final line end does not.
std::vector<std::string_view> SplitDataLines(std::string_view text);

}  // namespace quorvex
