// Glyph fonts: selection of a code's glyph, the file formats and their bounds, the drawing
// transform, bitmap glyphs, face classes, and the generated font files of the build.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "page/glyph_font.h"
#include "page/glyph_font_map.h"
#include "page/glyph_font_startup.h"
#include "tests/support/fake_prompter.h"
#include "platform/coding.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;

// An outline font file: the glyphs given (each a list of contours of grid points), then
// `extra` empty glyphs so that high indexes exist.
std::string MakeOutlineFont(const std::vector<std::vector<std::vector<Point>>>& glyphs,
                            int extra = 0) {
  // Writes the count at byte 30, then 6 index bytes per glyph (record offset and a zero word),
  // then the records. Offsets count from the start of the file, so the first record lies at 32 +
  // 6n.
  const int n = static_cast<int>(glyphs.size()) + extra;
  std::string out(30, 'h');
  PutU16(&out, static_cast<uint16_t>(n));
  std::string records;
  const size_t base = 32 + 6 * static_cast<size_t>(n);
  std::string index;
  for (int i = 0; i < n; ++i) {
    PutU32(&index, static_cast<uint32_t>(base + records.size()));
    PutU16(&index, 0);
    std::vector<std::vector<Point>> contours;
    // Glyphs past the given list keep an empty contour list. Their record is still written, as two
    // zero counts, so they exist but have no ink.
    if (i < static_cast<int>(glyphs.size())) contours = glyphs[i];
    size_t points = 0;
    for (const auto& c : contours) points += c.size();
    PutU16(&records, static_cast<uint16_t>(points));
    PutU16(&records, static_cast<uint16_t>(contours.size()));
    for (const auto& c : contours) PutU16(&records, static_cast<uint16_t>(c.size()));
    // A point takes one word, x in the low byte and y in the high byte, so grid coordinates must
    // stay within 0 to 255.
    for (const auto& c : contours)
      for (Point p : c) PutU16(&records, static_cast<uint16_t>(p.x | (p.y << 8)));
  }
  return out + index + records;
}

using Contours = std::vector<std::vector<Point>>;
const std::vector<Point> kSquare = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
// Runs round in the opposite direction to kSquare and lies wholly inside it.
const std::vector<Point> kInner = {{64, 64}, {64, 192}, {192, 192}, {192, 64}};

// Kinds 0 and 5 number glyphs by (lead - 0x80) * 128 plus the low seven bits of the trail: 0xADFF
// gives 45 * 128 + 127. A trail below 0x80 leads both kinds to Hgfhk, so 0x8101 is 128 + 1 there.
// For the other kinds, leads 0x80 to 0x9F start at FhOver 1920, and 0x9FFF gives 1920 + 31 * 128 +
// 127 = 6015.
TEST(GlyphSelection, CodesReachTheirFontAndIndex) {
  struct Case {
    uint16_t code;
    PageFileKind kind;
    std::optional<GlyphRef> expected;
  };
  const Case cases[] = {
      {0x8180, 0, GlyphRef{OutlineFontId::Bdfh, 128}},
      {0x8180, 5, GlyphRef{OutlineFontId::Hgfh, 128}},
      {0x8101, 0, GlyphRef{OutlineFontId::Hgfhk, 129}},
      {0x8101, 5, GlyphRef{OutlineFontId::Hgfhk, 129}},
      {0xADFF, 0, GlyphRef{OutlineFontId::Bdfh, 45 * 128 + 127}},
      {0xAE80, 0, std::nullopt},
      {0xB0A1, 5, std::nullopt},
      {0x8080, 1, GlyphRef{OutlineFontId::FhOver, 1920}},
      {0x9FFF, 2, GlyphRef{OutlineFontId::FhOver, 6015}},
      {0x8050, 1, std::nullopt},
      {0xA3C1, 1, GlyphRef{OutlineFontId::English, 65}},
      {0xA3A1, 3, GlyphRef{OutlineFontId::English, 33}},
      {0xA3B5, 4, GlyphRef{OutlineFontId::English, 53}},
      {0xA0FF, 7, GlyphRef{OutlineFontId::English, 127}},
      {0xA1A1, 6, GlyphRef{OutlineFontId::FhOver, 6025}},
      {0xA185, 1, GlyphRef{OutlineFontId::FhOver, 7173}},
      {0xA000, 1, std::nullopt},
      {0xA07F, 1, std::nullopt},
      {0xAE00, 1, std::nullopt},
      {0x4141, 1, std::nullopt},
      {0x8180, 8, std::nullopt},
      {0x8180, kNotAPageFile, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectGlyphRef(c.code, c.kind), c.expected)
        << std::hex << c.code << " kind " << c.kind;
  }
}

TEST(GlyphSelection, SymbolCodeMapHoldsTheFixedRows) {
  // 3584 entries are 14 leads of 256 codes, which from 0xA000 reach 0xADFF.
  ASSERT_EQ(SymbolCodeMap().size(), 3584u);
  // 0xFFFF is the entry of a code without a glyph. Code 0x9FFF, just below the table, must read
  // the same and not index before its start.
  for (uint16_t code = 0xA000; code <= 0xA07F; ++code) EXPECT_EQ(SymbolCodeMapEntry(code), 0xFFFF);
  for (uint16_t code = 0xA080; code <= 0xA0FF; ++code)
    EXPECT_EQ(DecodeSymbolEntry(SymbolCodeMapEntry(code)),
              (SymbolSlot{OutlineFontId::English, BitmapFontId::English, code - 0xA080}));
  // These 24 codes count up from 0x4000. Code 0xA185 has entry 0x4005, and the selection test
  // finds it at FhOver 7173, which is 7168 + 5.
  for (uint16_t code = 0xA180; code <= 0xA197; ++code)
    EXPECT_EQ(SymbolCodeMapEntry(code), 0x4000 + code - 0xA180);
  EXPECT_EQ(SymbolCodeMapEntry(0xA3A1), 0x90AC);
  EXPECT_EQ(SymbolCodeMapEntry(0xA1A1), 0x3009);
  EXPECT_EQ(SymbolCodeMapEntry(0xA3E0), 0x1000 + 96);
  EXPECT_EQ(SymbolCodeMapEntry(0xA3FA), 0x1000 + 122);
  EXPECT_EQ(SymbolCodeMapEntry(0x9FFF), 0xFFFF);
  EXPECT_EQ(DecodeSymbolEntry(0xC080), (SymbolSlot{OutlineFontId::English, BitmapFontId::English, 1}));
  EXPECT_EQ(DecodeSymbolEntry(0x5000), std::nullopt);
}

TEST(GlyphSelection, IndexesAtOrPastTheGlyphCountHaveNoGlyph) {
  CGlyphFontSet set;
  // One drawn glyph and 128 empty ones put the last index at 128. Code 0x8180 reaches exactly that
  // index and 0x8181 the first one past it. Glyph 128 has no ink and is still selected, because
  // selection looks at the count and not at the outline.
  set.SetOutlineFont(OutlineFontId::Bdfh, MakeOutlineFont({Contours{kSquare}}, 128));  // 129 glyphs
  EXPECT_TRUE(set.SelectGlyph(0x8180, 0).has_value());   // glyph 128
  EXPECT_FALSE(set.SelectGlyph(0x8181, 0).has_value());  // glyph 129
  EXPECT_FALSE(set.SelectGlyph(0x8180, 5).has_value());  // Hgfh missing
}

TEST(GlyphFontMath, IntSinAndIntCos) {
  struct Case {
    int degrees;
    int32_t sin, cos;
  };
  // Results are scaled by 10000, and angles below 0 or above 360 are brought back into one turn,
  // so 450 and -270 both act as 90. The values are not plain rounding or truncation of the true
  // sine: sin 55 is 0.81915 and expects 8191, while sin 83 is 0.99254 and expects 9926. Computing
  // them with a maths library would therefore fail some rows.
  const Case cases[] = {{0, 0, 10000},      {30, 5000, 8660},     {43, 6820, 7313},
                        {47, 7313, 6820},   {55, 8191, 5736},     {83, 9926, 1219},
                        {90, 10000, 0},     {180, 0, -10000},     {210, -5000, -8660},
                        {270, -10000, 0},   {300, -8660, 5000},   {-30, -5000, 8660},
                        {450, 10000, 0},    {-270, 10000, 0},     {720, 0, 10000}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntSin(c.degrees), c.sin) << c.degrees;
    EXPECT_EQ(IntCos(c.degrees), c.cos) << c.degrees;
  }
}

TEST(GlyphFontMath, PointsMapOntoTheBoxAndTurnAboutItsCentre) {
  struct Case {
    Point grid;
    int w, h, angle;
    Point expected;  // relative to the box corner (1000, 2000)
  };
  // Scaling rounds to nearest with (grid * size + 128) / 256, so 255 in a box of 10 gives 2678 /
  // 256 = 10. Half sizes are cut to whole units. The turned point and the turned centre are
  // divided by 10000 separately: in the 30 degree row below, one joint division would give 3 +
  // (-62320 / 10000) = -3 instead of -4.
  const Case cases[] = {
      {{255, 255}, 256, 256, 0, {255, 255}},
      {{255, 255}, 10, 10, 0, {10, 10}},
      {{128, 0}, 100, 50, 0, {50, 0}},
      {{0, 0}, 100, 100, 90, {100, 0}},
      {{0, 0}, 100, 100, -270, {100, 0}},
      {{0, 0}, 100, 100, 450, {100, 0}},
      {{0, 0}, 100, 100, 180, {100, 100}},
      {{0, 0}, 100, 100, 270, {0, 100}},
      {{0, 0}, 100, 100, 360, {0, 0}},
      // Boxes that do not divide. (37, 200) in 7 x 31: m = 387 / 256 = 1, o = 6328 / 256 = 24,
      // half sizes 3 and 15. At 90: m' = 3 - 24 + 15, o' = 15 + 1 - 3.
      {{37, 200}, 7, 31, 90, {-6, 13}},
      // At 30 (sin 5000, cos 8660), each quotient apart: m' = 3 + (-111340 / 10000 = -11)
      // - (-49020 / 10000 = -4) = -4; o' = 15 + 212840 / 10000 - 144900 / 10000 = 15 + 21 - 14.
      {{37, 200}, 7, 31, 30, {-4, 22}},
      // (255, 0) in 9 x 5 at 270: m = 2423 / 256 = 9, o = 0, half sizes 4 and 2:
      // m' = 4 + 0 - 2, o' = 2 - 9 + 4.
      {{255, 0}, 9, 5, 270, {2, -3}},
      // (100, 50) in 13 x 11 at 45 (sin = cos = 7071): m = 5, o = 2, half sizes 6 and 5:
      // m' = 6 + 21213 / 10000 - 7071 / 10000 = 8, o' = 5 + 49497 / 10000 - 77781 / 10000 = 2.
      {{100, 50}, 13, 11, 45, {8, 2}},
  };
  for (const Case& c : cases) {
    // The corner is added after the turn, so the same offsets hold wherever the box stands, and an
    // offset may be negative, as a turned box can reach outside its own rectangle.
    Point p = TransformGlyphPoint(c.grid, 1000, 2000, c.w, c.h, c.angle);
    EXPECT_EQ(p, (Point{1000 + c.expected.x, 2000 + c.expected.y}))
        << c.grid.x << "," << c.grid.y << " in " << c.w << "x" << c.h << " at " << c.angle;
  }
}

TEST(GlyphDrawing, DrawsAllContoursAsOnePolygonInTheColour) {
  CGlyphFontSet set;
  // The 64 empty glyphs make 66 in all, so that glyph 48, used further down, exists and is empty.
  // Without them that call would test an index past the count instead.
  set.SetOutlineFont(OutlineFontId::English, MakeOutlineFont({Contours{kSquare}, Contours{kSquare, kInner}}, 64));
  RecordingCanvas canvas;
  // 0xA080 is English glyph 0 (kind 1), 0xA081 glyph 1.
  set.DrawGlyph(canvas, 10, 20, 256, 256, 0xA080, 0, 1, Rgb(255, 0, 0));
  // In a box of 2 the grid values 64, 192 and 255 become 256 / 256 = 1, 512 / 256 = 2 and 638 /
  // 256 = 2. The inner contour thus shares the corner 2,2 with the outer one, and both still go
  // out in a single polygon call.
  set.DrawGlyph(canvas, 0, 0, 2, 2, 0xA081, 0, 1, Rgb(0, 0, 255));
  set.DrawGlyph(canvas, 0, 0, 10, 10, 0x2080, 0, 1, kBlack);  // no bit 15: nothing
  set.DrawGlyph(canvas, 0, 0, 10, 10, 0xA080, 0, 9, kBlack);  // no such kind: nothing
  set.DrawGlyph(canvas, 0, 0, 10, 10, 0xA3B0, 0, 1, kBlack);  // glyph 48: empty
  set.DrawGlyph(canvas, 0, 0, 10, 10, 0xA1B0, 0, 1, kBlack);  // Chinese font missing
  EXPECT_EQ(canvas.Lines(),
            (std::vector<std::string>{
                "poly [4] 10,20 265,20 265,275 10,275 #ff0000",
                "poly [4,4] 0,0 2,0 2,2 0,2 1,1 1,2 2,2 2,1 #0000ff",
            }));
}

TEST(GlyphDrawing, HostileFontFilesDrawNothing) {
  // This file has 52 bytes: the count at 30, one index entry at 32 to 37, and a record from 38
  // with point count, contour count, one contour size and four points. The cases below change one
  // of these fields or cut the file short.
  const std::string good = MakeOutlineFont({Contours{kSquare}});
  auto with_u16 = [&](size_t at, uint16_t v) {
    std::string s = good;
    EncodeU16(s.data() + at, v);
    return s;
  };
  auto with_u32 = [&](size_t at, uint32_t v) {
    std::string s = good;
    EncodeU32(s.data() + at, v);
    return s;
  };
  const size_t record = 32 + 6;
  struct Case {
    const char* what;
    std::string bytes;
    // Only the raised count leaves glyph 0 readable, since its index entry and record are
    // untouched. Entry 1 would then lie at byte 38, inside the record of glyph 0, and the offset
    // read from there points past the end.
    int first_bad = 0;  // glyphs below it are sound
  };
  // An offset of 0xFFFFFFF0 wraps round when 16 or more is added in 32 bits, so a bounds check
  // made with such a sum would let it through. The contour size of 5 exceeds the four stored
  // points although every count by itself fits in the file.
  const Case cases[] = {
      {"empty file", ""},
      {"shorter than the header", good.substr(0, 20)},
      {"index cut off", good.substr(0, 34)},
      {"count beyond the index", with_u16(30, 5000), 1},
      {"record offset past the end", with_u32(32, 0xFFFFFFF0u)},
      {"record offset at the end", with_u32(32, static_cast<uint32_t>(good.size()))},
      {"points past the end", with_u16(record, 60000)},
      {"contours past the end", with_u16(record + 2, 60000)},
      {"contours need more points than stored", with_u16(record + 4, 5)},
      {"points cut off", good.substr(0, good.size() - 1)},
  };
  for (const Case& c : cases) {
    CGlyphFontSet set;
    set.SetOutlineFont(OutlineFontId::English, c.bytes);
    RecordingCanvas canvas;
    // Codes 0xA080 to 0xA0FF cover the English indexes 0 to 127, so this also asks for glyphs far
    // past the count.
    for (int i = c.first_bad; i < 128; ++i)
      set.DrawGlyph(canvas, 0, 0, 100, 100, static_cast<uint16_t>(0xA080 + i), 45, 1, kBlack);
    EXPECT_TRUE(canvas.calls().empty()) << c.what;
    GlyphOutline out;
    // The reader itself has to refuse the glyph; an empty canvas alone could also come from a
    // glyph without ink.
    EXPECT_FALSE(set.outline(OutlineFontId::English).Glyph(c.first_bad, &out)) << c.what;
  }
}

TEST(BitmapGlyphs, GlyphOrMissingPattern) {
  CGlyphFontSet set;
  // A bitmap glyph takes 32 bytes, two for each of 16 rows. With 1921 glyphs, index 1920 is the
  // last one, and it is the glyph code 0x8080 selects.
  std::string over(32 * 1921, '\0');
  // Each byte gets a different value from 1 to 32, so a wrong offset or row order shows up in the
  // comparison with glyph1920.
  for (int i = 0; i < 32; ++i) over[32 * 1920 + i] = static_cast<char>(i + 1);
  set.SetBitmapFont(BitmapFontId::Over, over);
  set.SetBitmapFont(BitmapFontId::English, std::string(48, '\x55'));  // one and a half glyphs
  std::array<uint8_t, 32> glyph1920;
  for (int i = 0; i < 32; ++i) glyph1920[i] = static_cast<uint8_t>(i + 1);
  struct Case {
    uint16_t code;
    bool missing;
  };
  const Case cases[] = {
      {0xB041, true},   // hanzi lead with an ASCII trail
      {0x8080, false},  // fh_over glyph 1920
      {0x8081, true},   // glyph 1921 is past the end of the file
      {0xA080, false},  // fh_eng glyph 0
      {0xA081, true},   // fh_eng glyph 1 only half there
      {0x7F7F, true},
      {0xB0A1, true},
      {0xA1B0, true},   // fh_china missing
  };
  for (const Case& c : cases) {
    auto rows = set.BitmapGlyphRows(c.code);
    // A glyph counts only when all 32 of its bytes are in the file; a partial one gives the
    // pattern and not a half-filled bitmap.
    if (c.missing) EXPECT_EQ(rows, kMissingGlyphPattern) << std::hex << c.code;
    else EXPECT_NE(rows, kMissingGlyphPattern) << std::hex << c.code;
  }
  EXPECT_EQ(set.BitmapGlyphRows(0x8080), glyph1920);

  RecordingCanvas canvas;
  // Unlike an outline glyph, which is left out when it is missing, a missing bitmap glyph is
  // drawn, as the pattern. With 8 as the size argument the target here runs from 5,6 to 21,22.
  set.DrawBitmapGlyph(canvas, 5, 6, 8, 0xB041);
  ASSERT_EQ(canvas.calls().size(), 1u);
  EXPECT_EQ(canvas.Lines()[0], "bitmap 5,6 21,22 16x16 #000000 on #ffffff");
  EXPECT_EQ(canvas.calls()[0].bytes,
            std::string(kMissingGlyphPattern.begin(), kMissingGlyphPattern.end()));
}

TEST(FaceClass, FontNumbersPerKind) {
  struct Case {
    int font;
    PageFileKind kind;
    uint16_t face_class;
  };
  // The class depends on font number and kind together: font 75 is class 2 in kind 6 and class 1
  // in kind 5. Font numbers 0 and 200 and kinds without a table give 0, but so does font 15 in
  // kind 5, so 0 alone does not tell an unknown font.
  const Case cases[] = {{1, 0, 3}, {2, 5, 1}, {15, 5, 0}, {75, 6, 2}, {75, 5, 1}, {33, 1, 1},
                        {33, 0, 2}, {38, 7, 2}, {9, 4, 3}, {87, 6, 1}, {0, 1, 0}, {2, 8, 0},
                        {2, kNotAPageFile, 0}, {200, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FontNumberToFaceClass(c.font, c.kind), c.face_class)
        << "font " << c.font << " kind " << c.kind;
}

TEST(GlyphFontSetLoad, ReportsMissingOutlineFontsOnly) {
  testing::TempDir dir;
  // Folder and extension are written in a different letter case from the names reported below, so
  // on a case-sensitive file system Load has to find the file regardless of case.
  dir.Write("FONT/english.FNT", MakeOutlineFont({Contours{kSquare}}));
  CGlyphFontSet set;
  std::vector<std::string> missing = set.Load(dir.path());
  EXPECT_EQ(missing, (std::vector<std::string>{"font\\Chinese.fnt", "font\\Greek.fnt",
                                               "font\\FhOver.fnt", "font\\Hgfh.fnt",
                                               "font\\Hgfhk.fnt", "font\\Bdfh.fnt"}));
  EXPECT_TRUE(set.outline(OutlineFontId::English).loaded());
  // The missing bitmap file is not in the returned list; it shows only through the pattern.
  EXPECT_EQ(set.BitmapGlyphRows(0xA080), kMissingGlyphPattern);
}

// The fonts the build generates hold a glyph for every index the selection reaches, and the
// glyphs of codes that read as characters have ink.
TEST(GeneratedGlyphFonts, CoverEveryReachableCode) {
  CGlyphFontSet set;
  ASSERT_TRUE(set.Load(QUORVEX_DATA_DIR).empty()) << "glyph fonts not generated";
  for (PageFileKind kind = 0; kind <= 7; ++kind) {
    // The counter is wider than a code because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (uint32_t code = 0x8000; code <= 0xFFFF; ++code) {
      auto ref = SelectGlyphRef(static_cast<uint16_t>(code), kind);
      if (!ref) continue;
      // SelectGlyphRef knows nothing of the loaded files, whereas the set also compares the index
      // with the glyph count. A font generated with too few glyphs fails here.
      ASSERT_TRUE(set.SelectGlyph(static_cast<uint16_t>(code), kind).has_value())
          << std::hex << code << " kind " << kind;
      GlyphOutline out;
      ASSERT_TRUE(set.outline(ref->font).Glyph(ref->index, &out)) << std::hex << code;
    }
  }
  struct Inked {
    uint16_t code;
    PageFileKind kind;
  };
  const Inked inked[] = {{0xA3C1, 1}, {0xA0B1, 1}, {0xA1B0, 1}, {0xA6A1, 1}, {0xA6DA, 2},
                         {0xA3C1, 0}, {0xA1B0, 5}, {0x999A, 0}, {0xA201, 1}};
  for (const Inked& c : inked) {
    auto ref = set.SelectGlyph(c.code, c.kind);
    ASSERT_TRUE(ref.has_value()) << std::hex << c.code;
    GlyphOutline out;
    ASSERT_TRUE(set.outline(ref->font).Glyph(ref->index, &out));
    // Reading an empty glyph succeeds, so ink has to be checked separately, through its contours.
    EXPECT_FALSE(out.contour_sizes.empty()) << std::hex << c.code << " kind " << c.kind;
  }
  // Load does not report missing bitmap fonts, so their presence is checked through glyphs that
  // differ from the pattern.
  EXPECT_NE(set.BitmapGlyphRows(0xA3C1), kMissingGlyphPattern);
  EXPECT_NE(set.BitmapGlyphRows(0xA1B0), kMissingGlyphPattern);
}

// Latin letters, digits and the punctuation read as one byte advance by half a character
// width (９：３０ stands at x, x + 54, x + 108 ... in a 108-unit size), while every glyph is
// drawn into the full square: their ink must keep to the left half, or ９ covers the ：.
TEST(GeneratedGlyphFonts, HalfWidthCharactersKeepToTheLeftHalf) {
  CGlyphFontSet set;
  ASSERT_TRUE(set.Load(QUORVEX_DATA_DIR).empty()) << "glyph fonts not generated";
  struct Case {
    uint16_t code;
    PageFileKind kind;
    bool half;
  };
  const Case cases[] = {
      {0xA3B9, 0, true},  {0xA3BA, 0, true},  {0xA3C1, 0, true},  {0xA3AD, 5, true},
      {0xA3B9, 1, true},  {0xA3BA, 1, true},  {0xA3ED, 1, true},  {0xA0B1, 1, true},
      {0xA1F0, 0, false}, {0xA1F0, 1, false}, {0xA3AC, 0, false},  // ○ and ， are full width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.code << " kind " << c.kind);
    auto ref = set.SelectGlyph(c.code, c.kind);
    ASSERT_TRUE(ref.has_value());
    GlyphOutline out;
    ASSERT_TRUE(set.outline(ref->font).Glyph(ref->index, &out));
    ASSERT_FALSE(out.points.empty());
    int right = 0;
    // The rightmost point on the 256-unit grid decides, whatever size the glyph is later drawn at.
    for (const Point& p : out.points) right = std::max(right, p.x);
    if (c.half) {
      // 128 is the middle of the grid: in a box of 108 it lands at (128 * 108 + 128) / 256 = 54,
      // where the next character begins.
      EXPECT_LE(right, 128);
    } else if (c.code == 0xA1F0) {
      // The full-width comma gets no such bound, since its ink need not reach the right side; for
      // it the test only asks that points exist.
      EXPECT_GT(right, 200);  // the ring fills the square
    }
  }
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

TEST(GlyphFontSetLoad, StartUpReportsEachMissingOutlineFont) {
  testing::TempDir dir;
  for (int f = 0; f < kOutlineFontCount; ++f) {
    if (f == static_cast<int>(OutlineFontId::Greek)) continue;
    // Drops the five characters of the "font\" prefix, because the file is written below a folder
    // with a forward slash.
    std::string name(OutlineFontFile(static_cast<OutlineFontId>(f)).substr(5));
    dir.Write("font/" + name, MakeOutlineFont({Contours{kSquare}}));
  }
  testing::FakePrompter prompter;
  CGlyphFontSet set;
  LoadGlyphFontsAtStart(set, dir.path(), prompter);
  // One message for one missing file; the bitmap fonts are absent as well and must not add any.
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "字库文件不存在!");
  EXPECT_EQ(prompter.messages[0].caption, "font\\Greek.fnt");
  EXPECT_EQ(prompter.messages[0].icon, PromptIcon::kInformation);
}

}  // namespace
}  // namespace quorvex
