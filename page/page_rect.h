// A box on the page in page units (1/742 inch), relative to the page origin of the file's
// kind, y downwards: the box of a character in a text segment, and of a mark's word.
#pragma once

#include <algorithm>
#include <cstdint>

namespace quorvex {

struct PageRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  // The smallest box holding both; an empty box adds nothing.
  constexpr void UnionWith(const PageRect& r) {
    if (r.IsEmpty()) return;
    if (IsEmpty()) {
      *this = r;
      return;
    }
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
  }
  friend constexpr bool operator==(const PageRect&, const PageRect&) = default;
};

}  // namespace quorvex
