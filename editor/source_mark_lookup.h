// The colours of the source text: which mark class covers each byte, from the source-side
// records of the document's mark blocks (results first, then find marks). Built once per paint
// as a table sorted by byte offset, so looking up the characters of the visible lines costs a
// binary search each instead of a walk through every record.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editor/text_block.h"
#include "proof/mark_block.h"

namespace quorvex {

class SourceMarkLookup {
 public:
  SourceMarkLookup() = default;
  // The blocks in order of precedence (a byte covered by records of several blocks takes the
  // class of the first); null blocks are skipped. Only valid source-side records count; each
  // covers the absolute byte offsets in pos[0 .. word length - 1].
  explicit SourceMarkLookup(std::span<const MarkBlock* const> blocks);

  // Class of the record covering the absolute offset; 0 when none.
  uint8_t ClassAt(TextOffset offset) const;
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    TextOffset offset;
    uint8_t cls;
  };
  std::vector<Entry> entries_;  // sorted by offset, one entry per offset
};

}  // namespace quorvex
