/*
 * Flattens mark records into pairs of offset and class, sorts them and keeps one pair per offset;
 * ClassAt then bisects that table. The table holds copies, so later changes to the records do not
 * show in it.
 */
#include "editor/source_mark_lookup.h"

#include <algorithm>

namespace quorvex {

SourceMarkLookup::SourceMarkLookup(std::span<const MarkBlock* const> blocks) {
  for (const MarkBlock* block : blocks) {
    if (!block) continue;
    for (const MarkRecord& r : block->records) {
      if (r.sourceSide == 0 || r.valid == 0 || r.markClass <= 0) continue;
      const size_t n = std::min(r.word.size(), r.pos.size());
      // A negative position skips just that byte; the rest of the record still counts.
      for (size_t i = 0; i < n; ++i) {
        if (r.pos[i] < 0) continue;
        entries_.push_back({r.pos[i], static_cast<uint8_t>(r.markClass)});
      }
    }
  }
  // Stable: of several entries at one offset the first pushed (the first block's) stays.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
  entries_.erase(std::unique(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.offset == b.offset; }),
                 entries_.end());
}

uint8_t SourceMarkLookup::ClassAt(TextOffset offset) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), offset,
                             [](const Entry& e, TextOffset o) { return e.offset < o; });
  // lower_bound may land behind a gap: with entries at 5 and 9, offset 7 finds 9, so the offsets
  // must match.
  return it != entries_.end() && it->offset == offset ? it->cls : 0;
}

}  // namespace quorvex
