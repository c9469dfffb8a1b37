// The marks of a full check of a page memory through the real lexicon library (which must be
// initialised: KorvInit), in run order, before the run's close sorts and compacts them.
#pragma once

#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "proof/mark_record.h"

namespace quorvex::testing {

std::vector<MarkRecord> FullCheckMarks(const PageMemory& memory, PageFileKind kind);

}  // namespace quorvex::testing
