/*
 * Decides the spaces before a character by comparing it with the one before. For each character
 * Before comes first and Took after it, since Took overwrites the position, type and letter
 * metrics that Before compares with. The numbered run is the exception: Before itself moves it on.
 */
#include "page/text_reader_spacing.h"

#include <cstdlib>

#include "page/text_reader_tables.h"

namespace quorvex {

SpacesBefore CharSpacing::Before(const CharPlacement& c) {
  SpacesBefore s;
  bool latin_space = true;
  if (c.numbered) {
    if (has_numbered_) {
      if (c.group == numbered_group_ && std::abs(c.index - numbered_index_) == 1) {
        latin_space = false;
      } else if (c.group == numbered_group_ + 1 && c.index == 1) {
        // the next group starts: the ordinary rules
      } else {
        s.numbered_gap = true;
        latin_space = false;
      }
    }
    has_numbered_ = true;
    numbered_group_ = c.group;
    numbered_index_ = c.index;
  }

  const int64_t w = c.width;
  if (prev_x_ >= 1 && prev_x_ + 2 * w < c.x) {
    s.gap = true;
  } else if (!IsKind5Or6(kind_) && latin_space && prev_advance_ >= 0) {
    const int advance = LetterAdvance(c.gb_code, c.width);
    if (advance >= 0) {
      if (kind_ == 0) {
        // Example: after 'A' at x = 1000 with width 108 the advance is 80 and w / 5 is 21, so a
        // letter gets a gap from x = 1102 on.
        s.gap = prev_x_ + prev_advance_ + w / 5 < c.x;
      } else {
        s.gap = prev_x_ + prev_advance_ + prev_half_blank_ + w / 7 <
                c.x + LetterHalfBlank(c.gb_code, c.width);
      }
      if (c.x < prev_x_ - 5 * w || std::abs(static_cast<int64_t>(c.line_pos) - prev_line_pos_) > w) s.gap = true;
    }
  }
  s.style = prev_height_ > 0 && (c.height != prev_height_ || c.font != prev_font_);
  return s;
}

void CharSpacing::Took(const CharPlacement& c) {
  prev_x_ = c.x;
  prev_line_pos_ = c.line_pos;
  prev_height_ = c.height;
  prev_font_ = c.font;
  prev_advance_ = LetterAdvance(c.gb_code, c.width);
  prev_half_blank_ = LetterHalfBlank(c.gb_code, c.width);
}

}  // namespace quorvex
