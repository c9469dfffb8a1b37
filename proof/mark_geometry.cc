#include "proof/mark_geometry.h"

namespace quorvex {

namespace {

// True when `r` starts a new line or column relative to the box grown so far.
bool Wraps(const PageRect& box, bool box_started, const PageRect& r) {
  return box_started && (r.left < box.left || r.bottom < box.top);
}

// Grows a box from byte `from` while no byte wraps; returns the index it stopped before.
size_t GrowBox(std::span<const PageRect> rects, size_t from, size_t to, PageRect* box) {
  bool started = false;
  size_t i = from;
  for (; i < to; ++i) {
    if (Wraps(*box, started, rects[i])) break;
    box->UnionWith(rects[i]);
    started = started || !rects[i].IsEmpty();
  }
  return i;
}

}  // namespace

MarkGeometry ComputeMarkGeometry(std::span<const PageRect> rects, std::span<const int32_t> offsets,
                                 WrapFields fields, const PageOfOffsetFn& page_of) {
  MarkGeometry g;
  const size_t n = rects.size() < offsets.size() ? rects.size() : offsets.size();
  if (n == 0) return g;

  size_t page_end = n;  // first byte on another page than the first byte
  if (fields == WrapFields::Fill && page_of) {
    const int32_t first_page = page_of(offsets[0]);
    for (size_t i = 1; i < n; ++i) {
      if (offsets[i] < 0) continue;
      int32_t p = page_of(offsets[i]);
      if (p != first_page) {
        page_end = i;
        g.wrapPage = p;
        break;
      }
    }
  }
  size_t stop = GrowBox(rects, 0, page_end, &g.rect);
  if (stop < page_end) g.wrapPage = -1;  // the word wrapped on its first page: no page change yet
  if (fields == WrapFields::Fill && stop < n) GrowBox(rects, stop, n, &g.wrapRect);
  if (fields == WrapFields::Leave) g.wrapPage = -1;
  return g;
}

void ApplyMarkGeometry(const MarkGeometry& g, WrapFields fields, MarkRecord& record) {
  record.rect = g.rect;
  if (fields == WrapFields::Fill) {
    record.wrapPage = g.wrapPage;
    record.wrapRect = g.wrapRect;
  }
}

}  // namespace quorvex
