/*
 * Checks how a report is laid out on paper and sent to a printer, using a sink that records
 * drawing calls instead of printing. Rows of runs go into a ReportText, Request wraps it with
 * paper measures, and LayoutReportPrint turns that into PrintedPage values with the help of the
 * sink's character widths. PrintReportPages then sends finished pages to a second sink, whose
 * recorded sheets show their number and order. Expected positions are worked out by hand from the
 * fixed widths, so a change of indent, title height or line advance alters coordinates in several
 * tests.
 */
#include "proof/report_print.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// A sink at 742 dots per inch, so that device pixels and page units are the same, whose
// characters are half the font height wide per byte.
class FixedWidthSink : public ReportPrintSink {
 public:
  int dpi() const override { return 742; }
  int CharWidth(std::string_view ch, const TextStyle& style) override {
    return static_cast<int>(ch.size()) * style.average_width;
  }
  // The sheet is counted and added before the answer is worked out, so a refused call also raises
  // started. With refuse_after at 1 the first call gives true and the second false; a negative
  // value refuses nothing.
  bool StartPage() override {
    ++started;
    sheets.emplace_back();
    return refuse_after < 0 || started <= refuse_after;
  }
  void EndPage() override { ++ended; }
  // Needs a StartPage first: back() on an empty vector is undefined.
  void DrawText(Point at, std::string_view gbk, const TextStyle& style) override {
    sheets.back().texts.push_back({at, std::string(gbk), style});
  }
  void DrawLine(Point a, Point b, int width) override { sheets.back().lines.push_back({a, b, width}); }

  int started = 0, ended = 0;
  int refuse_after = -1;
  std::vector<PrintedPage> sheets;
};

// Two bytes, so at size 124, with an average width of 62, the sink measures it as 2 * 62 = 124
// units.
const std::string kHanzi = "\xB0\xA1";  // one full-width character

// Gives a row of one run in the Song face; tests that need several colours or faces push further
// runs onto it.
ReportRow Row(const std::string& text, ReportColour colour = ReportColour::kBlack) {
  ReportRow row;
  row.runs.push_back({text, colour, ReportFace::kSong});
  return row;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The request keeps only a pointer to the text, so the ReportText must outlive it. The paper width
// stays at 6132 whatever printable width is passed, which lets a test shorten the lines alone.
ReportPrintRequest Request(const ReportText& text, int size_index, int printable = 6132, int height = 8672) {
  ReportPrintRequest r;
  r.text = &text;
  r.title = ReportPrintTitle("/books/第一章.s2");
  r.size_index = size_index;
  r.paper_width = 6132;
  r.paper_height = height;
  r.printable_width = printable;
  return r;
}

// The tops of the lines of body text on a sheet, with the characters each holds (the title,
// in its own face, left out).
std::map<int, int> CharsPerLine(const PrintedPage& page) {
  // Keyed by y in rising order, so begin() is the top line of the sheet and rbegin() the lowest.
  // Each drawn text adds one, which equals the number of characters because the layout draws them
  // one by one.
  std::map<int, int> lines;
  for (const PrintedText& t : page.texts)
    if (t.style.face != Typeface::Kai) ++lines[t.at.y];
  return lines;
}

// The line length in bytes is printable / size * 2 - 8 in whole numbers, with 2 as the least. For
// 6000 and size 108 that is 55 * 2 - 8 = 102; for a width of 0 it would be -8 and becomes 2.
TEST(ReportPrintMetrics, SizesAdvancesAndLineLengths) {
  struct Case {
    int index, printable, size, advance, line_bytes;
  } cases[] = {
      {6, 6132, 124, 144, 6132 / 124 * 2 - 8},  // the default
      {21, 6132, 988, 1148, 4},                 // the largest: 988 + 160
      {25, 6132, 124, 144, 90},                 // outside the list: the default
      {-1, 6132, 124, 144, 90},                 // no selection
      {5, 6000, 108, 124, 102},
      {21, 4000, 988, 1148, 2},  // 4000 / 988 * 2 - 8 = 0: still a full-width character a line
      {0, 0, 54, 62, 2},
  };
  for (const Case& c : cases) {
    const ReportPrintMetrics m = MakeReportPrintMetrics(c.index, c.printable);
    EXPECT_EQ(m.size, c.size) << c.index;
    EXPECT_EQ(m.advance, c.advance) << c.index;
    EXPECT_EQ(m.line_bytes, c.line_bytes) << c.index << " " << c.printable;
  }
  // Both directions round to the nearest whole number, and a resolution of 0 must give the value
  // back instead of dividing by it.
  EXPECT_EQ(PrintUnitsToDevice(742, 600), 600);
  EXPECT_EQ(DeviceToPrintUnits(600, 600), 742);
  EXPECT_EQ(PrintUnitsToDevice(1, 600), 1);  // (600 + 371) / 742
  EXPECT_EQ(DeviceToPrintUnits(5, 0), 5);
}

// The first sheet has room for 57 rows below the title, so 100 rows leave 43 for a second sheet,
// where the Kai face must not appear.
TEST(ReportPrintLayout, TitleCentredOnTheFirstSheetOnly) {
  ReportText text;
  for (int i = 0; i < 100; ++i) text.rows.push_back(Row("abc"));
  FixedWidthSink sink;
  const std::vector<PrintedPage> pages = LayoutReportPrint(Request(text, 6), sink);
  ASSERT_EQ(pages.size(), 2u);
  const PrintedText& title = pages[0].texts.front();
  EXPECT_EQ(title.style.face, Typeface::Kai);
  EXPECT_EQ(title.style.height, 300);
  EXPECT_EQ(title.style.average_width, 150);
  // The folder differs from the one in Request, so this also shows that the title does not depend
  // on the directory.
  EXPECT_EQ(title.text, ReportPrintTitle("/x/第一章.s2"));
  // The sink counts bytes, so the title's width is its byte length times 150, and half of what
  // remains of 6132 lies to its left.
  const int width = static_cast<int>(title.text.size()) * 150;
  EXPECT_EQ(title.at, (Point{(6132 - width) / 2, 0}));
  for (const PrintedText& t : pages[1].texts) EXPECT_NE(t.style.face, Typeface::Kai);
}

// A line ends only once its bytes exceed the limit, not when they reach it: 51 characters make
// exactly 102, so a 52nd is still taken.
TEST(ReportPrintLayout, LongRowWrapsAfterTheCharacterThatCrossesTheLineLength) {
  // P = 6000, S = 108: L = 102 bytes; the 52nd character makes 104 bytes and stays on the line.
  ReportText text;
  text.rows.push_back(Row(Repeat(kHanzi, 150)));
  FixedWidthSink sink;
  const std::vector<PrintedPage> pages = LayoutReportPrint(Request(text, 5, 6000), sink);
  ASSERT_EQ(pages.size(), 1u);
  const std::map<int, int> lines = CharsPerLine(pages[0]);
  // The 150 characters split as 52 + 52 + 46. The first line stands one advance of 124 below the
  // title's height of 300, and the others follow at the same step.
  const std::map<int, int> expected = {{300 + 124, 52}, {300 + 248, 52}, {300 + 372, 46}};
  EXPECT_EQ(lines, expected);
  // Keeps the x of the first text met at each height. Only the row's first line is indented by
  // 200; the wrapped ones start at 0.
  std::map<int, int> first_x;
  for (const PrintedText& t : pages[0].texts)
    if (t.style.face != Typeface::Kai && !first_x.count(t.at.y)) first_x[t.at.y] = t.at.x;
  EXPECT_EQ(first_x[424], 200);
  EXPECT_EQ(first_x[548], 0);
  EXPECT_EQ(first_x[672], 0);
}

TEST(ReportPrintLayout, PagesBreakBeforeEveryLineBelowTheLastRowPlace) {
  // A4, size 6 (A = 144): rows from y = 444 while y <= 8672 - 144; continuation sheets from 0.
  ReportText text;
  for (int i = 0; i < 1500; ++i) text.rows.push_back(Row("x"));
  FixedWidthSink sink;
  const std::vector<PrintedPage> pages = LayoutReportPrint(Request(text, 6), sink);
  ASSERT_EQ(pages.size(), 26u);  // 57 + 24 x 60 + 3
  EXPECT_EQ(CharsPerLine(pages[0]).size(), 57u);
  EXPECT_EQ(CharsPerLine(pages[0]).begin()->first, 444);
  // The 57th row stands at 8508; a 58th would stand at 8652, beyond the limit of 8528.
  EXPECT_EQ(CharsPerLine(pages[0]).rbegin()->first, 444 + 56 * 144);
  // Leaves out the first sheet, shortened by the title, and the last, which is only partly filled.
  // Writing p + 1 on the left avoids a subtraction from an unsigned size.
  for (size_t p = 1; p + 1 < pages.size(); ++p) {
    const std::map<int, int> lines = CharsPerLine(pages[p]);
    EXPECT_EQ(lines.size(), 60u) << p;
    EXPECT_EQ(lines.begin()->first, 0) << p;
  }
  EXPECT_EQ(CharsPerLine(pages.back()).size(), 3u);

  // A wrapped line is tested too: a long row whose first line is the last of a sheet goes on
  // at the top of the next sheet instead of below the paper.
  ReportText tail;
  // The 56 short rows put the long row's first line in the 57th and last place. At 90 bytes a line
  // its 100 characters split as 46 + 46 + 8, so two lines go to the next sheet.
  for (int i = 0; i < 56; ++i) tail.rows.push_back(Row("x"));
  tail.rows.push_back(Row(Repeat(kHanzi, 100)));
  const std::vector<PrintedPage> wrapped = LayoutReportPrint(Request(tail, 6), sink);
  ASSERT_EQ(wrapped.size(), 2u);
  for (const auto& [y, n] : CharsPerLine(wrapped[0])) EXPECT_LE(y, 8672 - 144);
  EXPECT_EQ(CharsPerLine(wrapped[1]).begin()->first, 0);
  int printed = 0;
  for (const PrintedPage& p : wrapped)
    for (const auto& [y, n] : CharsPerLine(p)) printed += n;
  // The sum over both sheets shows that no character is lost or printed twice at the page break.
  EXPECT_EQ(printed, 56 + 100);
}

// In black and white the colour of a word is told by lines under, over or through it, while the
// text itself stays black. Each case checks the marks by themselves and then the lines the layout
// draws from them, in the same order.
TEST(ReportPrintLayout, LineMarksPerColourAndWindowInBlackAndWhite) {
  // S = 124: k = 7.
  struct Case {
    ReportColour colour;
    ReportPrintVariant variant;
    std::vector<ReportLineMark> marks;
  } cases[] = {
      {ReportColour::kMagenta, ReportPrintVariant::kPane, {{126, 8}, {140, 8}}},
      {ReportColour::kRed, ReportPrintVariant::kPane, {{126, 15}}},
      {ReportColour::kBlue, ReportPrintVariant::kPane, {{0, 8}, {140, 8}, {154, 8}}},
      {ReportColour::kMagenta, ReportPrintVariant::kWindow, {{124, 8}}},
      {ReportColour::kRed, ReportPrintVariant::kWindow, {{62, 15}}},
      {ReportColour::kBlue, ReportPrintVariant::kWindow, {{0, 8}}},
      {ReportColour::kBlack, ReportPrintVariant::kPane, {}},
      {ReportColour::kBlack, ReportPrintVariant::kWindow, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportLineMarks(c.colour, c.variant, 124), c.marks);
    ReportText text;
    ReportRow row = Row("1.");
    row.runs.push_back({kHanzi + kHanzi, c.colour, ReportFace::kSong});
    row.runs.push_back({"", c.colour, ReportFace::kSong});  // an empty run draws no line
    row.runs.push_back({"z", ReportColour::kBlack, ReportFace::kHei});
    text.rows.push_back(row);
    FixedWidthSink sink;
    ReportPrintRequest r = Request(text, 6);
    r.variant = c.variant;
    const std::vector<PrintedPage> pages = LayoutReportPrint(r, sink);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].lines.size(), c.marks.size());
    for (size_t i = 0; i < c.marks.size(); ++i) {
      const PrintedLine& l = pages[0].lines[i];
      // The word starts after the indent of 200 and the two bytes of "1." at 62 each, so at 324;
      // its four bytes make it 248 wide. A mark's dy counts from the top of the text line, here
      // 444.
      EXPECT_EQ(l.a, (Point{200 + 2 * 62, 444 + c.marks[i].dy}));
      EXPECT_EQ(l.b, (Point{200 + 2 * 62 + 4 * 62, 444 + c.marks[i].dy}));
      EXPECT_EQ(l.width, c.marks[i].width);
    }
    for (const PrintedText& t : pages[0].texts) EXPECT_EQ(t.style.color, kBlack);
    EXPECT_EQ(pages[0].texts.back().style.face, Typeface::Hei);
  }
}

// The 50 black characters fill 100 bytes, so two red ones still fit before the line ends and two
// go to the next. The mark must be split in the same way.
TEST(ReportPrintLayout, MarkOfAWrappedWordIsDrawnOnEachLineItStandsOn) {
  ReportText text;
  ReportRow row = Row(Repeat(kHanzi, 50));
  row.runs.push_back({Repeat(kHanzi, 4), ReportColour::kRed, ReportFace::kSong});
  text.rows.push_back(row);
  FixedWidthSink sink;
  // P = 6000, S = 108: L = 102; the red word's 2nd character crosses it.
  const std::vector<PrintedPage> pages = LayoutReportPrint(Request(text, 5, 6000), sink);
  ASSERT_EQ(pages[0].lines.size(), 2u);
  const PrintedLine& first = pages[0].lines[0];
  const PrintedLine& second = pages[0].lines[1];
  // The mark is 110 below the line's top at size 108, as it is 126 at size 124: two units below
  // the character height.
  EXPECT_EQ(first.a, (Point{200 + 50 * 108, 424 + 110}));
  EXPECT_EQ(first.b, (Point{200 + 52 * 108, 424 + 110}));
  EXPECT_EQ(second.a, (Point{0, 548 + 110}));
  EXPECT_EQ(second.b, (Point{2 * 108, 548 + 110}));
}

TEST(ReportPrintLayout, ColourPrintColoursOnlyTheWordAfterItsCode) {
  ReportText text;
  ReportRow row = Row("a");
  row.runs.push_back({"b", ReportColour::kMagenta, ReportFace::kSong});
  row.runs.push_back({"c", ReportColour::kRed, ReportFace::kSong});
  row.runs.push_back({"d", ReportColour::kBlue, ReportFace::kSong});
  row.runs.push_back({"e", ReportColour::kBlack, ReportFace::kSong});
  text.rows.push_back(row);
  FixedWidthSink sink;
  ReportPrintRequest r = Request(text, 6);
  r.color = true;
  const std::vector<PrintedPage> pages = LayoutReportPrint(r, sink);
  // The title comes first, then one text for each of the five letters, hence the i + 1 below.
  ASSERT_EQ(pages[0].texts.size(), 6u);
  const Color expected[] = {kBlack, Rgb(255, 0, 255), Rgb(255, 0, 0), Rgb(0, 0, 255), kBlack};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pages[0].texts[i + 1].style.color, expected[i]) << i;
  // Colour replaces the marks, so no lines are drawn.
  EXPECT_TRUE(pages[0].lines.empty());
}

// Layout happens once, and the same pages are then sent to a fresh sink for each block, so that
// the counts start from zero.
TEST(ReportPrintPages, CopiesCollationAndCancel) {
  ReportText text;
  for (int i = 0; i < 100; ++i) text.rows.push_back(Row("x"));  // two sheets
  FixedWidthSink measure;
  const std::vector<PrintedPage> pages = LayoutReportPrint(Request(text, 6), measure);
  ASSERT_EQ(pages.size(), 2u);
  // Gives the sheet numbers that carry a title. As only the report's first page has one, they
  // reveal the order: collated copies run 1 2 1 2 1 2, uncollated ones 1 1 1 2 2 2.
  auto titles = [](const FixedWidthSink& s) {
    std::vector<int> sheet_of_title;
    for (size_t i = 0; i < s.sheets.size(); ++i)
      for (const PrintedText& t : s.sheets[i].texts)
        if (t.style.face == Typeface::Kai) sheet_of_title.push_back(static_cast<int>(i));
    return sheet_of_title;
  };
  {
    FixedWidthSink sink;
    EXPECT_EQ(PrintReportPages(pages, 3, true, sink), 6);
    EXPECT_EQ(titles(sink), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(sink.ended, 6);
  }
  {
    FixedWidthSink sink;
    EXPECT_EQ(PrintReportPages(pages, 3, false, sink), 6);
    EXPECT_EQ(titles(sink), (std::vector<int>{0, 1, 2}));  // each sheet three times over
  }
  {
    FixedWidthSink sink;
    EXPECT_EQ(PrintReportPages(pages, 0, true, sink), 0);
    EXPECT_EQ(sink.started, 0);
  }
  {
    FixedWidthSink sink;
    int asked = 0;
    // The cancel callback first says yes when asked the fourth time, so three of the six sheets
    // are printed, which means it is asked before a sheet is started.
    EXPECT_EQ(PrintReportPages(pages, 3, true, sink, [&] { return ++asked > 3; }), 3);
    EXPECT_EQ(sink.started, 3);
  }
  {
    FixedWidthSink sink;
    sink.refuse_after = 1;
    // The second StartPage is refused, and the result counts only the sheet that was really begun.
    EXPECT_EQ(PrintReportPages(pages, 2, true, sink), 1);
  }
  FixedWidthSink sink;
  // A request with nothing filled in gives no sheets, not one empty sheet.
  EXPECT_TRUE(LayoutReportPrint(ReportPrintRequest{}, sink).empty());
}

}  // namespace
}  // namespace quorvex
