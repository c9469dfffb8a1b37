// A page file of one very long line, for the cost of reading a line: kind 1, one Baseline,
// then character cells 啊 and 。 in turn (a sentence end every two characters) up to about
// `bytes` bytes of cells, all at one x so that the line never goes back.
#pragma once

#include <cstddef>

#include "page/page_memory.h"

namespace quorvex::testing {

PageMemory LongLinePage(size_t bytes);

}  // namespace quorvex::testing
