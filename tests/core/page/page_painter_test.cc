// The page painter: the exact canvas calls for pages of every command, origins, rotation,
// vertical runs, mark colours, clipping, and hostile page streams.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "page/page_file_loader.h"
#include "page/page_painter.h"
#include "platform/coding.h"
#include "tests/support/page_builder.h"
#include "tests/support/recording_canvas.h"

namespace quorvex {
namespace {

using testing::BuiltPageFile;
using testing::CanvasCall;
using testing::PageBuilder;
using testing::RecordingCanvas;

// An outline font of `n` glyphs that all share one record: the whole-box square.
std::string SquareFont(int n) {
  // Layout: 30 zero bytes, the glyph count at offset 30, then from offset 32 an index of six bytes
  // per glyph, four of them the offset of its record. The record follows the index, at 32 + 6 * n,
  // which is 48032 for 8000 glyphs.
  std::string out(30, '\0');
  PutU16(&out, static_cast<uint16_t>(n));
  const uint32_t record = static_cast<uint32_t>(32 + 6 * n);
  for (int i = 0; i < n; ++i) {
    PutU32(&out, record);
    PutU16(&out, 0);
  }
  PutU16(&out, 4);
  PutU16(&out, 1);
  PutU16(&out, 4);
  // The four corners of a box whose coordinates run from 0 to 255, one byte each. Scaled to a
  // character's box they come out in the order that Square() expects: top left, top right, bottom
  // right, bottom left.
  for (uint16_t p : {0x0000, 0x00FF, 0xFFFF, 0xFF00}) PutU16(&out, p);
  return out;
}

const CGlyphFontSet& SquareGlyphs() {
  // Built at the first call and shared by the tests as const. The object is not deleted, so the
  // reference stays valid until the process ends.
  static const CGlyphFontSet* set = [] {
    auto* s = new CGlyphFontSet;
    for (int f = 0; f < kOutlineFontCount; ++f) s->SetOutlineFont(static_cast<OutlineFontId>(f), SquareFont(8000));
    return s;
  }();
  return *set;
}

struct Drawn {
  LoadedPageFile file;
  RecordingCanvas canvas;
};

// Draws page `page` of a built file with the identity geometry (page units = device units).
std::vector<std::string> Draw(const BuiltPageFile& built, int page = 0,
                              std::span<const PageMark> results = {},
                              std::span<const PageMark> finds = {},
                              RecordingCanvas* canvas_out = nullptr) {
  // The extension is passed along with the bytes because several kinds share the same first header
  // word and are told apart by the file name.
  LoadedPageFile file = OpenPageBytes(built.bytes, "x" + built.extension);
  // If the kind were detected wrongly, origin and font rules would change, and the later
  // differences would be hard to trace back to this.
  EXPECT_EQ(file.kind, built.kind);
  PagePaintInput in;
  // Points into the local file, which has to outlive the DrawPage call.
  in.memory = &file.memory;
  in.kind = file.kind;
  // The checked access throws when a test asks for a page that the built file does not have.
  in.page = file.page_table.at(static_cast<size_t>(page));
  in.page_index = page;
  in.results = results;
  in.find_marks = finds;
  RecordingCanvas local;
  // A test that needs a certain paint region or the raw calls passes its own canvas; otherwise a
  // local one records them.
  RecordingCanvas& canvas = canvas_out ? *canvas_out : local;
  DrawPage(canvas, PageGeometry{}, in, SquareGlyphs());
  return canvas.Lines();
}

std::string Square(int x, int y, int w, int h, const char* color = "#000000") {
  char buf[160];
  // Corners run clockwise from the top left, in the order of the points in SquareFont, so a turned
  // glyph does not match this text.
  std::snprintf(buf, sizeof buf, "poly [4] %d,%d %d,%d %d,%d %d,%d %s", x, y, x + w, y, x + w,
                y + h, x, y + h, color);
  return buf;
}

TEST(PagePainter, DrawsEveryCommandOfAPage) {
  // Kind 1 subtracts the origin, so with (100, 200) the baseline 500 becomes y = 300 and a
  // character at 300 is drawn at x = 200.
  PageBuilder b(1);
  b.SetOrigin(100, 200);
  b.Baseline(500);
  b.Char(300, 0xB0A1);                       // before any size: no box, skipped
  b.FontAndSizes(2, 5, 5);                   // font 2 (黑体), 108 x 108
  b.Char(300, 0xB0A1);                       // 啊
  b.Char(408, 0xA3C1);                       // Ａ: a glyph
  b.Char(516, 0xA1A1);                       // full-width space: nothing
  b.Char(624, 0x0041);                       // one-byte code: no glyph
  b.Rule(0x8006, 400, 600, 900, 600, 1 | 2 | 4 | 8);
  // The first pair is the size and the second the corner: 50 x 40 at (1000, 1200) less the origin
  // is the frame from 900,1000 to 950,1040.
  b.Box(0x8016, 50, 40, 1000, 1200, true);
  b.Polyline({{100, 200}, {150, 250}, {200, 200}}, true);
  b.SizePair(7, 40);                         // 144 x 988 (index clamped)
  b.Char(700, 0xB0A2);
  b.FontAndExplicitSize(3, 200, 100, true);  // font 3 (楷体), 200 x 100 page units
  b.Char(800, 0xB0A3);
  // Without page units the two numbers are size indexes: 5 stands for 108 and 6 for 124. The
  // expected average width is half the box width, here 54.
  b.FontAndExplicitSize(1, 5, 6, false);     // font 1 (仿宋), 108 x 124
  b.Char(900, 0xB0A4);
  b.FontNumber(0);
  // The argument is scaled by 2.55, so 100 becomes 255 and 40 becomes 102. Half of 255 is cut to
  // the 127 in the expected line.
  b.CharWidth(100);                          // 255
  b.CharHeight(40);                          // 102
  b.Char(1000, 0xB0A5);
  // These commands draw nothing, but the walk must step over them by their exact lengths. A wrong
  // length would make it read the rest of a command as cells and lose or misplace the character at
  // 1100.
  b.FixedCommand(0x800B);
  b.Cmd809A(2, -1);
  b.Cmd802B(3);
  b.Cmd8014(2);
  b.ShortTrailerCommand(0x800C, 1 | 2 | 4);
  b.LineBreak();
  b.PrintedPage(7);
  // Also shows that font and size outlast the commands in between: it has the same face, height
  // and width as the character before them.
  b.Char(1100, 0xB0A6);
  b.PageEnd();
  b.Baseline(900);
  b.Char(300, 0xB0A7);                       // next page: not drawn
  b.DataEnd();
  const std::vector<std::string> expected = {
      "text 200,300 \\xb0\\xa1 hei h108 aw54 esc0 #000000",
      Square(308, 300, 108, 108),
      "line 300,400 800,400 #000000 w1",
      "frame 900,1000 950,1040 #000000 w1",
      "line 0,0 50,50 #000000 w1",
      "line 50,50 100,0 #000000 w1",
      "text 600,300 \\xb0\\xa2 hei h988 aw72 esc0 #000000",
      "text 700,300 \\xb0\\xa3 kai h100 aw100 esc0 #000000",
      "text 800,300 \\xb0\\xa4 fangsong h124 aw54 esc0 #000000",
      "text 900,300 \\xb0\\xa5 song h102 aw127 esc0 #000000",
      "text 1000,300 \\xb0\\xa6 song h102 aw127 esc0 #000000",
  };
  EXPECT_EQ(Draw(b.Build()), expected);
}

TEST(PagePainter, OriginAndFaceTableFollowTheKind) {
  struct Case {
    PageFileKind kind;
    const char* expected;
  };
  // Font 33 is 黑体 in kinds 1-4 and 7, 楷体 in kind 0, 宋体 in kinds 5 and 6.
  const Case cases[] = {
      {1, "text 200,300 \\xb0\\xa1 hei h108 aw54 esc0 #000000"},
      {7, "text 200,300 \\xb0\\xa1 hei h108 aw54 esc0 #000000"},
      {6, "text 300,500 \\xb0\\xa1 song h108 aw54 esc0 #000000"},
      {0, "text 300,500 \\xb0\\xa1 kai h108 aw54 esc0 #000000"},
      {5, "text 300,500 \\xb0\\xa1 song h108 aw54 esc0 #000000"},
  };
  for (const Case& c : cases) {
    PageBuilder b(c.kind);
    // The same origin is stored for all five kinds. Kinds 1 and 7 subtract it and draw at 200,300,
    // while kinds 0, 5 and 6 draw at the raw position 300,500.
    b.SetOrigin(100, 200);
    b.Baseline(500);
    b.FontAndSizes(33, 5, 5);
    b.Char(300, 0xB0A1);
    b.DataEnd();
    EXPECT_EQ(Draw(b.Build()), std::vector<std::string>{c.expected}) << "kind " << c.kind;
  }
}

TEST(PagePainter, RotatedRunsMoveSymbolsButNotHanzi) {
  PageBuilder b(1);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  // The rotated flag and the angle act separately. With both set, a symbol's box moves from
  // 300..408 to 192..300 and is then turned; with the angle alone, as after 0x8065, it is turned
  // where it stands.
  b.Rotation(90);
  b.Char(300, 0xA1F6);  // symbol: box moved left by its width, turned about its centre
  b.Char(408, 0xB0A1);  // hanzi: not moved, escapement -900
  b.Rotation(0);
  b.Cmd8065(180);       // kind 1: angle only, the rotated flag stays off
  b.Char(516, 0xA1F6);
  b.DataEnd();
  const std::vector<std::string> lines = Draw(b.Build());
  ASSERT_EQ(lines.size(), 3u);
  // Rotated by 90 about the box centre, the square's corners come out in turned order.
  EXPECT_EQ(lines[0], "poly [4] 300,500 300,608 192,608 192,500 #000000");
  // The escapement counts tenths of a degree and has the opposite sign to the page's angle, so 90
  // becomes -900.
  EXPECT_EQ(lines[1], "text 408,500 \\xb0\\xa1 song h108 aw54 esc-900 #000000");
  EXPECT_EQ(lines[2], "poly [4] 624,608 516,608 516,500 624,500 #000000");

  // In kind 5 0x8065 is a three-cell command that does nothing.
  PageBuilder k5(5);
  k5.Baseline(500);
  k5.FontAndSizes(0, 5, 5);
  k5.Cmd8065(180);
  // Must come out unturned and in place. Had the three cells been read with a wrong length or as
  // an angle, this square would move or change its corner order.
  k5.Char(516, 0xA1B0);
  k5.DataEnd();
  EXPECT_EQ(Draw(k5.Build()), std::vector<std::string>{Square(516, 500, 108, 108)});
}

TEST(PagePainter, AdjustRotatedBox) {
  struct Case {
    int w, h, angle;
    Point expected;
  };
  // An expected point is the start (500, 300) less the shift. For 7 x 31 at 90 that is 500 - 19
  // and 300 - 12, so (481, 288). The rounding direction shows with negative shifts: -11.5 cut to
  // -11 gives x = 511, where rounding down would give 512. Angles 0 and 360 leave the box alone.
  const Case cases[] = {{100, 100, 90, {400, 300}},  {100, 100, 180, {400, 200}},
                        {100, 100, 270, {500, 200}}, {100, 100, 0, {500, 300}},
                        {100, 100, 360, {500, 300}}, {100, 50, 90, {425, 324}},
                        // Sizes that do not divide: each quotient truncates toward zero. 7 x 31
                        // at 90: dx = 390000 / 20000 = 19.5, dy = 250000 / 20000 = 12.5.
                        {7, 31, 90, {481, 288}},
                        // At 180: dx = 150000 / 20000 = 7.5, dy = 630000 / 20000 = 31.5.
                        {7, 31, 180, {493, 269}},
                        // At 270: dx = -230000 / 20000 = -11.5 -> -11, dy = 19.5 -> 19.
                        {7, 31, 270, {511, 281}},
                        // 13 x 11 at 30 (sin 5000, cos 8660): dx = 82420 / 20000 -> 4,
                        // dy = -40260 / 20000 -> -2.
                        {13, 11, 30, {496, 302}}};
  for (const Case& c : cases)
    EXPECT_EQ(AdjustRotatedBox(Point{500, 300}, c.w, c.h, c.angle), c.expected)
        << c.w << "x" << c.h << " at " << c.angle;
}

TEST(PagePainter, VerticalRunsSwapPositionAndLine) {
  PageBuilder b(1);
  b.SetOrigin(100, 200);
  b.FontAndSizes(0, 5, 5);
  // From here until VerticalOff the baseline supplies x and the character position y, and the
  // origin is still subtracted axis by axis: 700 - 100 = 600 and 900 - 200 = 700.
  b.VerticalOn();
  b.Baseline(700);          // x = 700 - origin x
  b.Char(900, 0xB0A1);      // y = 900 - origin y
  b.Char(1008, 0xA3C1);
  b.VerticalOff();
  b.Baseline(700);
  b.Char(900, 0xB0A2);      // back across: x = 800, y = 500
  b.DataEnd();
  EXPECT_EQ(Draw(b.Build()), (std::vector<std::string>{
                                 "text 600,700 \\xb0\\xa1 song h108 aw54 esc0 #000000",
                                 Square(600, 808, 108, 108),
                                 "text 800,500 \\xb0\\xa2 song h108 aw54 esc0 #000000",
                             }));
}

// Every character of a page that holds every command is drawn at its box.
TEST(PagePainter, CharactersLandOnTheirBoxesWhateverCommandsStandBetween) {
  for (PageFileKind kind : {0, 1, 4, 5, 6, 7}) {
    PageBuilder b(kind);
    b.SetOrigin(40, 60);
    b.Baseline(400);
    b.FontAndSizes(0, 5, 5);
    // Codes count up from 0xB0A1 to 0xB0C1, one per character. All are hanzi and so reach the
    // canvas as text calls, and a missing or repeated character shows by its code.
    uint16_t code = 0xB0A1;
    int x = 100;
    // Placed after each command as a probe: if the walk misjudges that command's length, this
    // character is lost or lands elsewhere.
    auto ch = [&] { b.Char(x, code++); x += 108; };
    ch();
    b.Rule(0x8010, 1, 2, 3, 4, 1 | 8);
    ch();
    b.Box(0x8017, 10, 10, 5, 5, false);
    ch();
    b.Polyline({{1, 1}, {2, 2}}, false);
    ch();
    for (uint16_t op : {0x800B, 0x8013, 0x803B, 0x808F, 0x801A, 0x8050, 0xC002, 0x8020,
                        0x8261, 0x802C, 0x8262, 0x8063, 0x8263, 0x8066, 0x8067, 0x80F0,
                        0x80FF, 0x8101, 0x8072, 0x80D0, 0xFFFC, 0x80AB}) {
      // Run once for every opcode in the list, with a character after each, so the first wrong
      // entry in the results points to the opcode at fault.
      b.FixedCommand(op);
      ch();
    }
    b.Cmd809A(3, 4);
    ch();
    b.Cmd802B(5);
    ch();
    b.Cmd8014(3, 0x8048);
    ch();
    b.ShortTrailerCommand(0x8046, 1 | 2 | 4);
    ch();
    // This command and the next two change the character size, so the boxes after them differ, and
    // the checks at the end of the loop compare their heights and widths as well.
    b.SizePair(6, 6);
    ch();
    b.CharWidth(50);
    ch();
    b.FontAndExplicitSize(2, 90, 80, true);
    ch();
    b.DataEnd();
    const BuiltPageFile built = b.Build();
    std::vector<std::string> expected;
    // The builder notes the box it expects for every character it adds, which gives a second
    // reckoning to hold against the painter's.
    for (const auto& c : built.chars) {
      if (c.page != 0) continue;
      char buf[200];
      std::snprintf(buf, sizeof buf, "text %d,%d \\x%02x\\x%02x", c.drawing_box.left,
                    c.drawing_box.top, c.code >> 8, c.code & 0xFF);
      expected.emplace_back(buf);
    }
    RecordingCanvas canvas;
    Draw(built, 0, {}, {}, &canvas);
    std::vector<std::string> got;
    for (const CanvasCall& c : canvas.Of(CanvasCall::Kind::Text)) {
      char buf[200];
      // The casts to unsigned char keep bytes above 0x7F from being sign-extended and printed as
      // ffffffb0 instead of b0.
      std::snprintf(buf, sizeof buf, "text %d,%d \\x%02x\\x%02x", c.points[0].x, c.points[0].y,
                    static_cast<unsigned char>(c.bytes[0]), static_cast<unsigned char>(c.bytes[1]));
      got.emplace_back(buf);
    }
    EXPECT_EQ(got, expected) << "kind " << kind;
    const std::vector<CanvasCall> texts = canvas.Of(CanvasCall::Kind::Text);
    // Stops here when the counts differ, since the loop below indexes the calls by the number of
    // characters on page 0.
    ASSERT_EQ(texts.size(), expected.size());
    size_t i = 0;
    for (const auto& c : built.chars) {
      if (c.page != 0) continue;
      const CanvasCall& call = texts[i++];
      EXPECT_EQ(call.style.height, c.drawing_box.height) << "kind " << kind;
      // The canvas takes an average character width, which is half the box of a full-width
      // character, in whole numbers.
      EXPECT_EQ(call.style.average_width, c.drawing_box.width / 2) << "kind " << kind;
    }
  }
}

// Offsets are in bytes while the painter works in words, so a character at word w has the offsets
// 2 * w and 2 * w + 1.
PageMark Mark(int page, int mark_class, std::vector<int32_t> offsets, bool valid = true,
              bool source_side = false) {
  PageMark m;
  m.page = page;
  m.mark_class = mark_class;
  m.byte_offsets = std::move(offsets);
  m.valid = valid;
  m.source_side = source_side;
  return m;
}

TEST(PageMarkColor, CombinationsOfMarksOnOneCharacter) {
  // The character's cell is at word 100 (byte 200); its two bytes are offsets 200 and 201.
  struct Case {
    const char* what;
    std::vector<PageMark> marks;
    // No value means that no mark applies and the character keeps its normal colour.
    std::optional<Color> color;
  };
  // An error beats a suspect in either order, and classes other than these two, here 7 and 10,
  // give the find colour. The marks must come sorted by position: a first mark at 300 lies past
  // the character and ends the walk, so the mark at 200 behind it is missed. At most two marks on
  // a character are weighed, which is why an error in third place has no effect.
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"error", {Mark(3, 1, {200, 201})}, kErrorColor},
      {"suspect", {Mark(3, 2, {200, 201})}, kSuspectColor},
      {"find hit", {Mark(3, 10, {200, 201})}, kFindColor},
      {"other class", {Mark(3, 7, {200})}, kFindColor},
      {"suspect then error", {Mark(3, 2, {196, 200}), Mark(3, 1, {200, 204})}, kErrorColor},
      {"error then suspect", {Mark(3, 1, {196, 200}), Mark(3, 2, {200, 204})}, kErrorColor},
      {"two suspects", {Mark(3, 2, {200}), Mark(3, 2, {201})}, kSuspectColor},
      {"second byte only", {Mark(3, 1, {198, 199, 201})}, kErrorColor},
      {"odd offset rounds down", {Mark(3, 2, {201})}, kSuspectColor},
      {"neighbour only", {Mark(3, 1, {196, 197, 204, 205})}, std::nullopt},
      {"another page", {Mark(4, 1, {200})}, std::nullopt},
      {"invalid", {Mark(3, 1, {200}, false)}, std::nullopt},
      {"source side", {Mark(3, 1, {200}, true, true)}, std::nullopt},
      {"sorted walk stops past the character", {Mark(3, 1, {300}), Mark(3, 2, {200})}, std::nullopt},
      {"a third mark is not looked at", {Mark(3, 2, {200}), Mark(3, 2, {200}), Mark(3, 1, {200})},
       kSuspectColor},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMarkColor(c.marks, 100, 3), c.color) << c.what;
}

TEST(PagePainter, MarkedCharactersTakeTheirColours) {
  PageBuilder b(1);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  // Char returns the word index of the cell, which is doubled below to get the byte offsets that
  // marks use.
  const size_t first = b.Char(100, 0xB0A1);
  const size_t second = b.Char(208, 0xA3C1);
  const size_t third = b.Char(316, 0xB0A3);
  b.DataEnd();
  const BuiltPageFile built = b.Build();
  const int32_t o1 = static_cast<int32_t>(2 * first), o2 = static_cast<int32_t>(2 * second),
                o3 = static_cast<int32_t>(2 * third);
  // The first character carries both marks and must take the error colour. The error mark also
  // spans the second character, a glyph, so polygons are shown to take mark colours just as text
  // does.
  std::vector<PageMark> results = {Mark(0, 2, {o1, o1 + 1}), Mark(0, 1, {o1, o1 + 1, o2, o2 + 1})};
  std::vector<PageMark> finds = {Mark(0, 10, {o3, o3 + 1})};
  EXPECT_EQ(Draw(built, 0, results, finds),
            (std::vector<std::string>{"text 100,500 \\xb0\\xa1 song h108 aw54 esc0 #ff0000",
                                      Square(208, 500, 108, 108, "#ff0000"),
                                      "text 316,500 \\xb0\\xa3 song h108 aw54 esc0 #0000ff"}));
  // Find hits show with no results at all.
  EXPECT_EQ(Draw(built, 0, {}, finds)[2], "text 316,500 \\xb0\\xa3 song h108 aw54 esc0 #0000ff");
}

TEST(PagePainter, CharactersOutsideThePaintRegionAreSkipped) {
  PageBuilder b(1);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  b.Char(100, 0xB0A1);   // box 100..208 x 500..608
  b.Char(1000, 0xB0A2);  // box 1000..1108
  b.Rule(0x8006, 0, 0, 10, 10);
  b.DataEnd();
  // The region begins at x = 900, so the box 100..208 lies outside it and 1000..1108 inside.
  RecordingCanvas canvas(Rect{900, 0, 2000, 2000});
  Draw(b.Build(), 0, {}, {}, &canvas);
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{
                                "text 1000,500 \\xb0\\xa2 song h108 aw54 esc0 #000000",
                                "line 0,0 10,10 #000000 w1",  // lines are left to the canvas
                            }));
  // One query for each of the two characters and none for the rule.
  EXPECT_EQ(canvas.region_queries(), 2);
}

TEST(PagePainter, GeometryScalesAndOffsets) {
  PageBuilder b(1);
  b.Baseline(742);
  b.FontAndSizes(0, 5, 5);
  b.Char(742, 0xB0A1);
  b.Rule(0x8006, 0, 0, 742, 742);
  b.DataEnd();
  PageGeometry g;
  g.zoom_mode = ZoomMode::Fixed;
  // 742 page units make an inch, so at 96 dots per inch position 742 becomes 96 and the character
  // size 108 becomes 13.97, rounded to 14, with half of that as the average width.
  RecalcPageLayout(&g, {true, false, 1021, 1021, 96, 742, 742});  // actual size: 742 -> 96
  LoadedPageFile file = OpenPageBytes(b.Build().bytes, "x.s2");
  PagePaintInput in{&file.memory, file.kind, file.page_table[0], 0, {}, {}};
  RecordingCanvas canvas;
  DrawPage(canvas, g, in, SquareGlyphs());
  const int o = g.offset_x;
  // The expected lines are built from the offsets in g, so this fixed value guards against a
  // layout whose horizontal offset is zero, which would leave the shift untested.
  ASSERT_EQ(o, 452);
  EXPECT_EQ(canvas.Lines(),
            (std::vector<std::string>{
                "text " + std::to_string(96 + o) + "," + std::to_string(96 + g.offset_y) +
                    " \\xb0\\xa1 song h14 aw7 esc0 #000000",
                "line " + std::to_string(o) + "," + std::to_string(g.offset_y) + " " +
                    std::to_string(96 + o) + "," + std::to_string(96 + g.offset_y) +
                    " #000000 w1"}));
}

TEST(PagePainter, EmptyPagesAndNoMemoryDrawNothing) {
  PageBuilder b(1);
  b.PageEnd();
  b.PageEnd();
  const BuiltPageFile built = b.Build();  // ends with a PageEnd: an empty last page
  EXPECT_TRUE(Draw(built, 2).empty());
  RecordingCanvas canvas;
  // An input left at its defaults has no page memory, and the painter must return before it
  // touches the canvas.
  DrawPage(canvas, PageGeometry{}, PagePaintInput{}, SquareGlyphs());
  EXPECT_TRUE(canvas.calls().empty());
}

TEST(PagePainter, BackgroundPaperFrameAndShadow) {
  PageGeometry g;  // identity
  g.offset_x = 10;
  g.offset_y = 20;
  RecordingCanvas canvas;
  // The paper is drawn 92 units larger than the page in both directions: 10 + 1000 + 92 = 1102 and
  // 20 + 2000 + 92 = 2112. The shadow lines run 3 units beyond these edges. The grey fill has to
  // come first, as it would cover the paper otherwise.
  DrawPageBackground(canvas, g, 1000, 2000, Rect{0, 0, 1500, 2500});
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{
                                "fill 0,0 1500,2500 #c0c0c0",
                                "fill 10,20 1102,2112 #ffffff",
                                "frame 10,20 1102,2112 #000000 w1",
                                "line 1105,20 1105,2112 #000000 w4",
                                "line 10,2115 1102,2115 #000000 w4",
                            }));
}

// Streams of random words, and pages cut off anywhere, draw without reading out of bounds
// (run under the sanitizers) with the generated glyph fonts and the square ones.
TEST(PagePainter, HostilePageStreamsNeverCrash) {
  CGlyphFontSet generated;
  generated.Load(QUORVEX_DATA_DIR);
  // The seed is fixed, so a round that fails can be repeated with the same bytes.
  std::mt19937 rng(1234);
  // Command words mixed with character codes. Purely random words would seldom hit a command, so
  // half of the stream is drawn from here.
  const uint16_t interesting[] = {0x8001, 0x8002, 0x8004, 0x8005, 0x8006, 0x8015, 0x8016,
                                  0x8018, 0x8019, 0x801E, 0x8025, 0x8042, 0x8065, 0x8070,
                                  0x8071, 0x809A, 0x802B, 0x8014, 0xFFFF, 0xC000, 0xA1F6,
                                  0xB0A1, 0x8080, 0xA3C1, 0xFFFC};
  for (int round = 0; round < 300; ++round) {
    std::vector<uint16_t> words;
    const PageFileKind kind = static_cast<PageFileKind>(round % 8);
    // These two kinds begin with a run of 0x8003 cells, four or three of them; the others get a
    // 64-byte header with a mark in its first word. A plausible start takes the random words past
    // kind detection and into the page walk.
    if (kind == 0 || kind == 5) {
      for (int i = 0; i < (kind == 0 ? 4 : 3); ++i) words.insert(words.end(), {0x8003, 3000});
    } else {
      words.assign(32, 0);
      words[0] = kind == 6 ? 0xAABB : 0xB1B1;
      words[6] = static_cast<uint16_t>(rng());
      words[7] = static_cast<uint16_t>(rng());
    }
    const int n = static_cast<int>(rng() % 400);
    for (int i = 0; i < n; ++i)
      words.push_back(rng() % 2 ? interesting[rng() % std::size(interesting)]
                                : static_cast<uint16_t>(rng()));
    std::string bytes = testing::WordBytes(words);
    if (rng() % 2) bytes.push_back(static_cast<char>(rng()));  // an odd length
    const char* ext[] = {".s2", ".s2", ".s72", ".ps2", ".s92", ".s2", ".s2", ".mps"};
    LoadedPageFile file = OpenPageBytes(bytes, std::string("x") + ext[kind]);
    // The marks are hostile too: a negative offset, one far beyond the file, and a mark with no
    // offsets at all.
    std::vector<PageMark> marks = {Mark(0, 1, {-7, 0, 1 << 30}), Mark(0, 2, {})};
    for (int p = 0; p < file.page_count(); ++p) {
      PagePaintInput in{&file.memory, file.kind, file.page_table[static_cast<size_t>(p)], p, marks, marks};
      RecordingCanvas canvas;
      PageGeometry g;
      g.zoom_mode = ZoomMode::Fixed;
      g.zoom = 10.0f;
      // Runs the scaled path with the generated fonts; the second DrawPage call then covers the
      // unscaled path with the square ones. Nothing is compared, so the test passes when both
      // return.
      RecalcPageLayout(&g, {true, false, 800, 600, 96, file.page_width, file.page_height});
      DrawPage(canvas, g, in, generated);
      DrawPage(canvas, PageGeometry{}, in, SquareGlyphs());
    }
  }
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// Prints page 0 of a built file with a printer of 742 dots per inch at 100 percent (printer units
// equal page units) and the tile offset given.
std::vector<std::string> Print(const BuiltPageFile& built, std::span<const PageMark> results,
                               std::span<const PageMark> finds, const PrintPagePolicy& policy, int offset_x = 0,
                               int offset_y = 0, RecordingCanvas* canvas_out = nullptr) {
  LoadedPageFile file = OpenPageBytes(built.bytes, "x" + built.extension);
  PagePaintInput in;
  in.memory = &file.memory;
  in.kind = file.kind;
  in.page = file.page_table.at(0);
  in.results = results;
  in.find_marks = finds;
  PrintConversion conversion = MakePrintConversion(742, 742, 100);
  // Set after the conversion is made, so the tile offset is in printer units and is not scaled.
  conversion.offset_x = offset_x;
  conversion.offset_y = offset_y;
  RecordingCanvas local;
  RecordingCanvas& canvas = canvas_out ? *canvas_out : local;
  PrintPage(canvas, conversion, in, SquareGlyphs(), policy);
  return canvas.Lines();
}

TEST(PrintPage, TheScreenWalkWithThePrintingRules) {
  PageBuilder b(1);
  b.SetOrigin(100, 200);
  b.Baseline(500);
  b.FontAndSizes(0, 5, 5);
  const size_t error = b.Char(300, 0xB0A1);
  const size_t suspect = b.Char(408, 0xB0A2);
  const size_t found = b.Char(516, 0xB0A3);
  // Its x is 50 - 100 = -50 before any tile offset. This cut goes by the position on the page,
  // apart from the limit of 150 units left of the sheet tested further down.
  b.Char(50, 0xB0A4);  // left of the page after the origin: not printed
  b.Rule(0x8006, 400, 600, 900, 600, 1 | 2 | 4 | 8);
  b.Box(0x8016, 50, 40, 1000, 1200, true);
  b.DataEnd();
  const BuiltPageFile built = b.Build();
  // Turns the cell index from Char into the byte offsets of both halves of the character.
  auto offsets = [](size_t cell) { return std::vector<int32_t>{static_cast<int32_t>(2 * cell), static_cast<int32_t>(2 * cell + 1)}; };
  const std::vector<PageMark> results = {Mark(0, 1, offsets(error)), Mark(0, 2, offsets(suspect))};
  const std::vector<PageMark> finds = {Mark(0, 10, offsets(found))};

  PrintPagePolicy colour;
  // Rules and boxes come out the same in both colour modes, three units wide where the screen uses
  // one.
  const std::vector<std::string> common_tail = {
      "line 300,400 800,400 #000000 w3",
      "line 900,1000 950,1000 #000000 w3",  // a box is four lines
      "line 950,1000 950,1040 #000000 w3",
      "line 950,1040 900,1040 #000000 w3",
      "line 900,1040 900,1000 #000000 w3",
  };
  std::vector<std::string> expected = {
      "text 200,300 \\xb0\\xa1 song h108 aw54 esc0 #ff0000",
      "text 308,300 \\xb0\\xa2 song h108 aw54 esc0 #ff00ff",
      "text 416,300 \\xb0\\xa3 song h108 aw54 esc0 #000000",  // find hits print plain
  };
  expected.insert(expected.end(), common_tail.begin(), common_tail.end());
  EXPECT_EQ(Print(built, results, finds, colour), expected);

  // Colour off: black characters; a thick line under the error (p = 108 / 6 = 18, at
  // y + 9 + 108 + 2), two lines under the suspect (p = 108 / 16 = 6, at y + 110 and y + 122),
  // each followed by the one-unit double underline.
  PrintPagePolicy black;
  black.color = false;
  // The one-unit lines come from the double underline called with width and height 1: its lines
  // lie at y + 1 + 2 = 303 and two pen widths lower, at 305.
  expected = {
      "text 200,300 \\xb0\\xa1 song h108 aw54 esc0 #000000",
      "line 200,419 308,419 #000000 w18",
      "line 200,303 201,303 #000000 w1",
      "line 200,305 201,305 #000000 w1",
      "text 308,300 \\xb0\\xa2 song h108 aw54 esc0 #000000",
      "line 308,410 416,410 #000000 w6",
      "line 308,422 416,422 #000000 w6",
      "line 308,303 309,303 #000000 w1",
      "line 308,305 309,305 #000000 w1",
      "text 416,300 \\xb0\\xa3 song h108 aw54 esc0 #000000",
  };
  expected.insert(expected.end(), common_tail.begin(), common_tail.end());
  EXPECT_EQ(Print(built, results, finds, black), expected);

  // A tile offset moves everything (negative values round as the screen's conversion does: up
  // after adding 0.5); a character more than 150 units left of the sheet is cut.
  const std::vector<std::string> moved = Print(built, {}, {}, colour, -300, 0);
  ASSERT_FALSE(moved.empty());
  // The exact position is 200 - 300 = -100; adding 0.5 and cutting toward zero gives -99. The
  // positive 8 beside it is not changed by this.
  EXPECT_EQ(moved[0], "text -99,300 \\xb0\\xa1 song h108 aw54 esc0 #000000");
  EXPECT_EQ(moved[1], "text 8,300 \\xb0\\xa2 song h108 aw54 esc0 #000000");
  EXPECT_EQ(Print(built, {}, {}, colour, -350, 0)[0], "text -149,300 \\xb0\\xa1 song h108 aw54 esc0 #000000");
  // At -350 the first character stands at -150 and is still printed. At -352 it stands at -152 and
  // is dropped, so the first line belongs to the second character: 308 - 352 = -44, rounded to
  // -43.
  EXPECT_EQ(Print(built, {}, {}, colour, -352, 0)[0], "text -43,300 \\xb0\\xa2 song h108 aw54 esc0 #000000");

  // Aborted: the walk stops at the next cell.
  RecordingCanvas canvas;
  PrintPagePolicy aborted;
  // Answers yes as soon as the canvas holds a line. It looks at the same canvas that is passed to
  // Print, so the walk ends after the first character.
  aborted.aborted = [&] { return !canvas.Lines().empty(); };
  EXPECT_EQ(Print(built, results, finds, aborted, 0, 0, &canvas).size(), 1u);
}

// The double underline's pen is h / 16, held between 1 and 72, with its first line at h + 2 and
// the second two pens lower. The thick pen is h / 6, held between 4 and 144, centred half a pen
// below h + 2. For h = 64 this gives pens of 4 and 10, at 66, 74 and 71. The heights 12 and 2400
// reach the lower and upper limits of both.
TEST(PrintPage, UnderlinePensAreClamped) {
  struct Case {
    int h;
    std::vector<std::string> double_lines, thick_lines;
  } cases[] = {
      {64, {"line 0,66 10,66 #000000 w4", "line 0,74 10,74 #000000 w4"}, {"line 0,71 10,71 #000000 w10"}},
      {12, {"line 0,14 10,14 #000000 w1", "line 0,16 10,16 #000000 w1"}, {"line 0,16 10,16 #000000 w4"}},
      {2400, {"line 0,2402 10,2402 #000000 w72", "line 0,2546 10,2546 #000000 w72"},
       {"line 0,2474 10,2474 #000000 w144"}},
  };
  for (const Case& c : cases) {
    RecordingCanvas d, t;
    PrintDoubleUnderline(d, 0, 0, 10, c.h);
    PrintThickUnderline(t, 0, 0, 10, c.h);
    EXPECT_EQ(d.Lines(), c.double_lines) << c.h;
    EXPECT_EQ(t.Lines(), c.thick_lines) << c.h;
  }
}

}  // namespace
}  // namespace quorvex
