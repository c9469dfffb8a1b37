// Defining a wrong word at the caret ("定义错词"): the one mark made by hand. The word is found
// in the caret's segment and put into the results block as an Error.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "proof/document_marks.h"
#include "proof/mark_record.h"

namespace quorvex {

// The Error record for the first occurrence of `word` (GBK, compared byte for byte) in the
// segment that holds `caret_offset`, read from the greater of `caret_line_start` and the
// header size, across page ends. nullopt when the word is empty or does not occur there on a
// character boundary (a later occurrence is not looked for).
std::optional<MarkRecord> BuildWrongWordAtCaret(const PageMemory& memory, PageFileKind kind, int32_t caret_line_start,
                                                int32_t caret_offset, std::string_view word);

// Builds the record and puts it into the document's results (creating them when there are
// none); the record becomes the current one. False, and nothing changes, when the word is not
// found or a run owns the results.
bool MarkWrongWordAtCaret(DocumentMarks& marks, const PageMemory& memory, PageFileKind kind, int32_t caret_line_start,
                          int32_t caret_offset, std::string_view word);

}  // namespace quorvex
