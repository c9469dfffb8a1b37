// Where a word lies on the page: the box over its first line part and, for the checks that
// record it, the page and box where it goes on. One rule for every check that places a word.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "proof/mark_record.h"

namespace quorvex {

// Which fields a check fills. Only the wrong-word check records the rest of a wrapped word;
// every other check leaves wrapPage and wrapRect at their reset values, which the .chk file
// keeps byte for byte.
enum class WrapFields {
  Leave,  // rect only: the box stops before the first byte that wraps; no page test
  Fill,   // rect stops at a wrap or at a byte on another page; wrapPage and wrapRect filled
};

struct MarkGeometry {
  PageRect rect;
  int32_t wrapPage = -1;
  PageRect wrapRect;
};

// Page index of a byte offset in page memory (the checker's PageOfOffset).
using PageOfOffsetFn = std::function<int32_t(int32_t offset)>;

// `rects` and `offsets` hold one entry per byte of the word (as a text segment gives them:
// boxes in page units, cell offsets in page memory, -1 for a byte without a cell); both spans
// must have the same length. A byte wraps when its box lies left of the box built so far or
// its bottom lies above that box's top. With WrapFields::Fill a byte whose cell lies on another
// page than the first byte's also ends the first part (bytes without a cell take no part in
// that test), and `page_of` must be given.
MarkGeometry ComputeMarkGeometry(std::span<const PageRect> rects, std::span<const int32_t> offsets,
                                 WrapFields fields, const PageOfOffsetFn& page_of = {});

// Writes rect (and, with WrapFields::Fill, wrapPage and wrapRect) into the record.
void ApplyMarkGeometry(const MarkGeometry& g, WrapFields fields, MarkRecord& record);

}  // namespace quorvex
