/*
 * Checks how the boxes of a marked text's bytes become one mark box plus an optional box for the
 * part after a wrap. The inputs run in parallel, one box and one offset per byte, so a two-byte
 * character appears twice. Boxes are joined until the first line, column or page change; what
 * follows goes into the wrap box up to the next change. The results are then applied to a record.
 */
#include "proof/mark_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvex {
namespace {

// Page 0 holds offsets below 1000, page 1 the rest.
int32_t TwoPages(int32_t offset) { return offset >= 1000 ? 1 : 0; }

TEST(MarkGeometry, BoxUpToTheFirstWrapAndThePageSplit) {
  const PageRect a{100, 200, 208, 308};   // first character, both bytes
  const PageRect b{208, 200, 316, 308};   // same line, to the right
  const PageRect next_line{50, 320, 158, 428};
  const PageRect next_column{316, 20, 424, 128};  // bottom above the box's top
  // Level with the first box and to its right, so only the page can reveal a wrap: offsets 996 and
  // 1004 lie on either side of 1000. Leave makes no page test and joins the boxes into {100, 200,
  // 424, 308}.
  const PageRect next_page_same_place{316, 200, 424, 308};
  struct Case {
    const char* name;
    std::vector<PageRect> rects;
    std::vector<int32_t> offsets;
    WrapFields fields;
    PageRect rect;
    int32_t wrap_page;
    PageRect wrap_rect;
  };
  const Case cases[] = {
      {"one line", {a, a, b, b}, {40, 40, 44, 44}, WrapFields::Fill, {100, 200, 316, 308}, -1, {}},
      {"next line", {a, a, next_line, next_line}, {40, 40, 44, 44}, WrapFields::Fill, a, -1, next_line},
      {"next column", {a, a, next_column, next_column}, {40, 40, 44, 44}, WrapFields::Fill, a, -1,
       next_column},
      {"next page", {a, a, next_page_same_place, next_page_same_place}, {996, 996, 1004, 1004},
       WrapFields::Fill, a, 1, next_page_same_place},
      {"rest wraps again", {a, a, next_line, next_line, b, b}, {40, 40, 44, 44, 48, 48},
       WrapFields::Fill, a, -1, {50, 320, 158, 428}},
      {"line wrap before the page change", {a, a, next_line, next_line, b, b},
       {40, 40, 44, 44, 1004, 1004}, WrapFields::Fill, a, -1, next_line},
      {"a byte without a cell is no page change", {a, a, b, b}, {40, 40, -1, -1}, WrapFields::Fill,
       {100, 200, 316, 308}, -1, {}},
      {"leave: next line", {a, a, next_line, next_line}, {40, 40, 44, 44}, WrapFields::Leave, a, -1,
       {}},
      {"leave: no page test", {a, a, next_page_same_place, next_page_same_place},
       {996, 996, 1004, 1004}, WrapFields::Leave, {100, 200, 424, 308}, -1, {}},
  };
  for (const Case& c : cases) {
    MarkGeometry g = ComputeMarkGeometry(c.rects, c.offsets, c.fields, TwoPages);
    EXPECT_EQ(g.rect, c.rect) << c.name;
    EXPECT_EQ(g.wrapPage, c.wrap_page) << c.name;
    EXPECT_EQ(g.wrapRect, c.wrap_rect) << c.name;

    // A fresh record holds the reset values, so any write to the wrap fields under Leave would
    // show.
    MarkRecord r;
    ApplyMarkGeometry(g, c.fields, r);
    EXPECT_EQ(r.rect, c.rect) << c.name;
    if (c.fields == WrapFields::Leave) {
      // Left at the reset values, which the .chk file keeps byte for byte.
      EXPECT_EQ(r.wrapPage, -1) << c.name;
      EXPECT_EQ(r.wrapRect, PageRect()) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorvex
