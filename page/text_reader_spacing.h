// The spaces that the text readers put between characters, from the characters' positions:
// a wide gap, a gap between Latin letters wider than their shapes explain, a jump back or to
// another line, a change of type size or font, and a break in a numbered run of kinds 4 and 7.
#pragma once

#include <cstdint>

#include "page/page_file.h"

namespace quorvex {

// One text character about to be appended.
struct CharPlacement {
  int32_t x = 0;          // its first word: position along the line, page units
  int32_t line_pos = 0;   // the line position (last Baseline argument)
  int32_t width = 0;      // character size in force
  int32_t height = 0;
  int32_t font = 0;
  uint16_t gb_code = 0;   // the mapped GB code
  bool numbered = false;  // kinds 4 and 7: it carries a 4-word attribute with group and index
  int32_t group = 0;
  int32_t index = 0;
};

struct SpacesBefore {
  bool numbered_gap = false;  // a space without box or offset, first
  bool gap = false;           // a space with the box and offset of the character
  bool style = false;         // likewise, for a change of height or font
  int count() const { return numbered_gap + gap + style; }
};

// The spacing state of one read: the previous character and the previous numbered character.
class CharSpacing {
 public:
  explicit CharSpacing(PageFileKind kind) : kind_(kind) {}

  // The spaces to put before `c`; updates the numbered-run state.
  SpacesBefore Before(const CharPlacement& c);
  // `c` was appended: it is the previous character now.
  void Took(const CharPlacement& c);
  // 0x8063 and 0x8263 outside kinds 5 and 6 end a numbered run.
  void ForgetNumbered() { has_numbered_ = false; }

 private:
  PageFileKind kind_;
  int32_t prev_x_ = 0;
  int32_t prev_line_pos_ = 0;
  int32_t prev_height_ = 0;
  int32_t prev_font_ = 0;
  int32_t prev_advance_ = -1;
  int32_t prev_half_blank_ = -1;
  bool has_numbered_ = false;
  int32_t numbered_group_ = 0;
  int32_t numbered_index_ = 0;
};

}  // namespace quorvex
