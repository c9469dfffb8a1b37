// A table from the code points of every GBK character to their GBK codes, made once from the
// converter's own answers, for converting long UTF-8 texts many times faster than the converter
// walks them.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorvex::gbk {

// Converts `utf8` to GBK as FromUtf8 would, through the table. False (and *out unspecified)
// when some character is not in the table or the text is not UTF-8: such a text is left to the
// converter, which also names the character.
bool ConvertThroughTable(std::string_view utf8, std::string* out);

// FromUtf8 through the converter alone (the table is made with it).
Status FromUtf8ByConverter(std::string_view utf8, std::string* out);

}  // namespace quorvex::gbk
