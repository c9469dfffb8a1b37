// Page printing layout: tiles of a job on A4, the sheet plan, the paper size and the printer
// conversion.
#include "page/print_tiles.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace quorvex {
namespace {

constexpr int kUsableW = kA4Width - kPrintMargin;   // 5986
constexpr int kUsableH = kA4Height - kPrintMargin;  // 8526

// Every page placed on a sheet lies wholly on the usable paper.
void ExpectPagesOnSheet(const TileLayout& l, int w, int h) {
  const int sw = l.turn ? kUsableH : kUsableW;
  const int sh = l.turn ? kUsableW : kUsableH;
  for (const PrintTile& t : l.tiles) {
    EXPECT_GE(t.left, 0);
    EXPECT_GE(t.top, 0);
    EXPECT_LE(t.left + w, sw);
    EXPECT_LE(t.top + h, sh);
  }
}

// The sheets of one page together show every unit of it, and no sheet shows only blank.
void ExpectPageCovered(const TileLayout& l, int w, int h) {
  const int sw = l.turn ? kUsableH : kUsableW;
  const int sh = l.turn ? kUsableW : kUsableH;
  std::set<int> lefts, tops;
  for (const PrintTile& t : l.tiles) {
    lefts.insert(t.left);
    tops.insert(t.top);
    EXPECT_LT(t.left, w);
    EXPECT_LT(t.top, h);
  }
  EXPECT_EQ(static_cast<size_t>(lefts.size() * tops.size()), l.tiles.size());
  int reach_x = 0, reach_y = 0;
  for (int x : lefts) {
    EXPECT_LE(x, reach_x) << "a strip left of " << x << " is never printed";
    reach_x = x + sw;
  }
  for (int y : tops) {
    EXPECT_LE(y, reach_y) << "a strip above " << y << " is never printed";
    reach_y = y + sh;
  }
  EXPECT_GE(reach_x, w);
  EXPECT_GE(reach_y, h);
}

TEST(PrintTiles, LayoutsOnA4) {
  struct Case {
    int w, h;
    bool can_turn;
    bool turn, over_sheets;
    size_t count;
    PrintTile first, last;
  };
  const Case cases[] = {
      // two side by side on the turned sheet
      {3000, 4000, true, true, false, 2, {1117, 920, 4263, 5066}, {4263, 920, 7409, 5066}},
      // centred alone, not turned
      {5000, 7000, true, false, false, 1, {420, 690, 5566, 7836}, {420, 690, 5566, 7836}},
      // the same page when the printer cannot turn: laid out on the sheet as it is
      {3000, 4000, false, false, false, 2, {1420, 117, 4566, 4263}, {1420, 4263, 4566, 8409}},
      // taller than the sheet with its margin: a row of pages at the top, none lost
      {1000, 8500, true, false, false, 5, {128, 0, 1274, 8646}, {4712, 0, 5858, 8646}},
      // wider than the sheet with its margin: a column of pages at the left edge
      {5900, 1000, true, false, false, 7, {0, 252, 6046, 1398}, {0, 7128, 6046, 8274}},
      // wider than the upright sheet but fits turned: turned, never cut off
      {8000, 1500, true, true, false, 3, {190, 524, 8336, 2170}, {190, 3816, 8336, 5462}},
      // larger than the paper both ways: 2 x 2 sheets that overlap
      {10000, 12000, true, false, true, 4, {0, 0, 5548, 8088}, {5548, 8088, 11096, 16176}},
      // fits the turned width: one column of turned sheets
      {7000, 12000, true, true, true, 3, {0, 0, 8526, 5548}, {0, 11096, 8526, 16644}},
      // the turned sheet's rows reach the last unit (four rows leave 28 units unprinted)
      {7000, 22658, true, true, true, 5, {0, 0, 8526, 5548}, {0, 22192, 8526, 27740}},
      // exactly the turned width: one column, no blank sheet beside it
      {kUsableH, 12000, true, true, true, 3, {0, 0, 8526, 5548}, {0, 11096, 8526, 16644}},
      // a turn is not possible: tiles for the upright sheet
      {7000, 12000, false, false, true, 4, {0, 0, 5548, 8088}, {5548, 8088, 11096, 16176}},
      // an 11-inch page at 400 percent, upright: the columns and rows reach the last unit
      {9000, 32850, true, false, true, 10, {0, 0, 5548, 8088}, {5548, 32352, 11096, 40440}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.can_turn ? "" : " no turn"));
    const TileLayout l = LayoutPrintTiles(c.w, c.h, kA4Width, kA4Height, c.can_turn);
    EXPECT_EQ(l.turn, c.turn);
    EXPECT_EQ(l.page_over_sheets, c.over_sheets);
    ASSERT_EQ(l.tiles.size(), c.count);
    EXPECT_EQ(l.tiles.front(), c.first);
    EXPECT_EQ(l.tiles.back(), c.last);
    if (!c.can_turn) {
      EXPECT_FALSE(l.turn);
    }
    if (l.page_over_sheets) {
      ExpectPageCovered(l, c.w, c.h);
    } else {
      ExpectPagesOnSheet(l, c.w, c.h);
    }
  }
}

TEST(PrintTiles, EveryPageSizeGetsTilesThatShowAllOfIt) {
  for (bool can_turn : {true, false}) {
    for (int w = 250; w <= 40000; w += 1237) {
      for (int h = 250; h <= 40000; h += 1361) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " turn " << can_turn);
        const TileLayout l = LayoutPrintTiles(w, h, kA4Width, kA4Height, can_turn);
        ASSERT_FALSE(l.tiles.empty());
        if (!can_turn) {
          ASSERT_FALSE(l.turn);
        }
        if (l.page_over_sheets) {
          ExpectPageCovered(l, w, h);
        } else {
          ExpectPagesOnSheet(l, w, h);
        }
      }
    }
  }
}

TEST(PrintTiles, HugePagesAndUnusablePaper) {
  EXPECT_EQ(LayoutPrintTiles(2000000, 2000000, kA4Width, kA4Height).tiles.size(),
            static_cast<size_t>(kMaxPrintTiles));
  EXPECT_TRUE(LayoutPrintTiles(0, 4000, kA4Width, kA4Height).tiles.empty());
  EXPECT_TRUE(LayoutPrintTiles(3000, -1, kA4Width, kA4Height).tiles.empty());
  EXPECT_TRUE(LayoutPrintTiles(3000, 4000, 500, kA4Height).tiles.empty());
  EXPECT_TRUE(LayoutPrintTiles(3000, 4000, 0, 0).tiles.empty());
}

using Placed = std::vector<std::vector<std::pair<int, int>>>;  // per sheet: (page, offset x)

Placed Shape(const std::vector<PrintSheet>& plan) {
  Placed out;
  for (const PrintSheet& s : plan) {
    out.emplace_back();
    for (const PlacedPage& p : s) out.back().emplace_back(p.page, p.offset_x);
  }
  return out;
}

TEST(PrintTiles, SheetPlans) {
  const TileLayout two = LayoutPrintTiles(3000, 4000, kA4Width, kA4Height);
  const TileLayout spread = LayoutPrintTiles(10000, 12000, kA4Width, kA4Height);
  struct Case {
    const char* name;
    const TileLayout* layout;
    int first, last, copies;
    bool collate;
    Placed sheets;
  };
  const Case cases[] = {
      {"three pages two to a sheet", &two, 4, 6, 1, false, {{{4, 1117}, {5, 4263}}, {{6, 1117}}}},
      {"one page two to a sheet", &two, 0, 0, 1, false, {{{0, 1117}}}},
      {"collated copies repeat the range",
       &two,
       0,
       2,
       2,
       true,
       {{{0, 1117}, {1, 4263}}, {{2, 1117}}, {{0, 1117}, {1, 4263}}, {{2, 1117}}}},
      {"uncollated copies repeat each sheet",
       &two,
       0,
       2,
       2,
       false,
       {{{0, 1117}, {1, 4263}}, {{0, 1117}, {1, 4263}}, {{2, 1117}}, {{2, 1117}}}},
      {"each page over its sheets",
       &spread,
       1,
       2,
       1,
       false,
       {{{1, 0}},
        {{1, -5548}},
        {{1, 0}},
        {{1, -5548}},
        {{2, 0}},
        {{2, -5548}},
        {{2, 0}},
        {{2, -5548}}}},
      {"empty range", &two, 3, 2, 1, false, {}},
      {"negative first page", &two, -1, 2, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shape(PlanPrintSheets(*c.layout, c.first, c.last, c.copies, c.collate)), c.sheets);
  }
  // Tiles over sheets are placed at the negated tile corner, rows included.
  const std::vector<PrintSheet> plan = PlanPrintSheets(spread, 0, 0, 1, false);
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[3][0], (PlacedPage{0, -5548, -8088}));
  EXPECT_EQ(PlanPrintSheets(two, 0, 1, 1, false)[0][1], (PlacedPage{1, 4263, 920}));
  EXPECT_TRUE(PlanPrintSheets(TileLayout{}, 0, 5, 1, false).empty());
}

TEST(PrintTiles, PaperAndScale) {
  EXPECT_EQ(PaperFromMillimetres(210, 297).width, kA4Width);
  EXPECT_EQ(PaperFromMillimetres(210, 297).height, kA4Height);
  EXPECT_FALSE(PaperFromMillimetres(210, 297).fell_back);
  const PaperSize letter = PaperFromMillimetres(216, 279);
  EXPECT_EQ(letter.width, 6307);
  EXPECT_EQ(letter.height, 8146);
  for (auto [w, h] : {std::pair{0, 297}, std::pair{210, 0}, std::pair{-5, -5}}) {
    const PaperSize p = PaperFromMillimetres(w, h);
    EXPECT_TRUE(p.fell_back);
    EXPECT_EQ(p.width, kA4Width);
    EXPECT_EQ(p.height, kA4Height);
  }
  EXPECT_EQ(PrintScalePercent(0), 25);
  EXPECT_EQ(PrintScalePercent(3), 100);
  EXPECT_EQ(PrintScalePercent(8), 400);
  EXPECT_EQ(PrintScalePercent(-1), 100);
  EXPECT_EQ(PrintScalePercent(9), 100);
}

TEST(PrintTiles, ConversionKeepsEachAxisOwnResolution) {
  const PrintConversion c = MakePrintConversion(600, 1200, 100);
  EXPECT_EQ(c.ToDeviceX(742, false), 600);
  EXPECT_EQ(c.ToDeviceY(742, false), 1200);
  PrintConversion off = MakePrintConversion(600, 600, 200);
  off.offset_x = 100;
  off.offset_y = -742;
  EXPECT_EQ(off.ToDeviceX(642, true), 1200);
  EXPECT_EQ(off.ToDeviceY(1484, true), 1200);
  EXPECT_EQ(off.ToDeviceY(1484, false), 2400);
  EXPECT_EQ(PrintConversion{}.ToDeviceX(77, false), 77);
}

}  // namespace
}  // namespace quorvex
