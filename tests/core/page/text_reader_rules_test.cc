// The text reader's rules one at a time: each page below is read as the rule says only while
// that rule holds (the other rules would read it otherwise), so a rule that went missing or
// changed shows here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "page/text_reader.h"
#include "platform/gbk.h"
#include "tests/core/page/text_reader_test_util.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::PageBuilder;

// The non-empty segment texts (UTF-8) of the whole page memory.
std::vector<std::string> Texts(const testing::BuiltPageFile& f, const SegmentRequest& how) {
  // The reader has to be attached to the same memory and kind that ReadSegments then walks. Empty
  // segments, such as those that cover just a PageEnd, are dropped, so the cases list visible text
  // alone.
  PageMemory memory(f.bytes);
  CPageTextReader reader;
  reader.AttachPage(memory, f.kind);
  std::vector<std::string> out;
  for (const TextSegment& s : ReadSegments(reader, memory, f.kind, how)) {
    if (!s.empty()) out.push_back(gbk::ToUtf8(s.view()));
  }
  return out;
}

// ASSERT_TRUE needs a void function, and on failure it leaves just this helper: the page goes on
// being built without the line, and the text comparison then fails as well.
void Line(PageBuilder& b, int x, int y, const char* utf8) { ASSERT_TRUE(b.TextLine(x, y, utf8).ok()); }

// `page` writes the body of one page; ExpectTexts adds the PageEnd and DataEnd, so a case must not
// end the data itself.
struct Case {
  const char* name;
  PageFileKind kind;
  SegmentRequest how;
  std::function<void(PageBuilder&)> page;
  std::vector<std::string> texts;
};

void ExpectTexts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b(c.kind);
    c.page(b);
    b.PageEnd();
    b.DataEnd();
    EXPECT_EQ(Texts(b.Build(), c.how), c.texts);
  }
}

const SegmentRequest kText{};
// Titles need the mode and the `title` field set together, so the field is derived here and a case
// cannot set one without the other.
SegmentRequest Mode(int mode) {
  SegmentRequest r;
  r.mode = mode;
  r.title = mode == kSegmentTitles;
  return r;
}
SegmentRequest Punctuation() {
  SegmentRequest r;
  r.punctuation = true;
  return r;
}

// Two lines 162 units apart (1.5 character heights of 108) unless a case says otherwise.
TEST(TextReaderRules, EachLineRuleAlone) {
  ExpectTexts({
      {"a height that differs by more than half breaks", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙丙丁");
         b.Baseline(462);
         // Index 5 stands for 108 units and 11 for 246, so the height grows by 138, well over half
         // of 108. The left edge stays at 100 and the distance at 162, which leaves the height as
         // the difference that breaks.
         b.FontAndSizes(0, 5, 11);  // 108 wide, 246 high
         ASSERT_TRUE(b.Text(100, "戊己庚").ok());
       },
       {"甲乙丙丁", "戊己庚"}},
      {"a line that starts further right breaks", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙丙丁");
         // Two characters in from the line above (100 + 2 * 108), but both lines end at 532, so
         // the start is what differs.
         Line(b, 316, 462, "戊己");
       },
       {"甲乙丙丁", "戊己"}},
      {"a line that starts further left goes on", 1, kText,
       [](PageBuilder& b) {
         Line(b, 316, 300, "甲乙丙丁");
         // The reverse of the case above: this line runs from 100 to 532 and the one before it
         // from 316 to 748. A start 216 further left is no reason to break.
         Line(b, 100, 462, "戊己庚辛");
       },
       {"甲乙丙丁戊己庚辛"}},
      {"a line wider by more than 216 on both sides breaks", 1, kText,
       [](PageBuilder& b) {
         Line(b, 424, 300, "乙丙");
         // Runs from 100 to 964 against 424 to 640 above: 324 wider on the left and 324 on the
         // right, both over the limit of 216.
         Line(b, 100, 350, "甲乙丙丁戊己庚辛");
       },
       {"乙丙", "甲乙丙丁戊己庚辛"}},
      {"a line wider on the left only goes on", 1, kText,
       [](PageBuilder& b) {
         Line(b, 424, 300, "乙丙");
         // Again 324 further left, but it ends at 424, short of the 640 above, so the two-sided
         // rule does not apply.
         Line(b, 100, 350, "甲乙丙");
       },
       {"乙丙甲乙丙"}},
      {"a line wider on the right only goes on", 1, kText,
       [](PageBuilder& b) {
         Line(b, 316, 300, "甲乙");
         // Ends at 848 against 532, 316 further right, but starts just 116 further left. One side
         // within 216 is enough for the text to go on.
         Line(b, 200, 350, "甲乙丙丁戊己");
       },
       {"甲乙甲乙丙丁戊己"}},
      {"lines 4999 apart break", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         Line(b, 100, 300 + 4999, "丙丁");
       },
       {"甲乙", "丙丁"}},
      {"lines 5000 apart are not compared", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         // At 5000 units the distance rule gives up, so the lines join although they are further
         // apart than in the case above, which breaks at 4999.
         Line(b, 100, 300 + 5000, "丙丁");
       },
       {"甲乙丙丁"}},
      {"a line ending in … before a line pattern breaks", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙…");
         // The doubled Baseline and FontAndSizes pair is the line pattern. Sizes, left edge and
         // the distance of 162 are ordinary, so without the … at the end of the first line nothing
         // here would break.
         b.Baseline(462);
         b.FontAndSizes(0, 5, 5);
         b.Baseline(462);
         b.FontAndSizes(0, 5, 5);
         ASSERT_TRUE(b.Text(100, "丙丁").ok());
       },
       {"甲乙…", "丙丁"}},
      {"the line scan runs on across a Baseline of the same line", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         // Same y as the line before, and 316 is where 甲乙 ends, so both commands make up one line
         // from 100 to 532. The line at 462 has the same extent and continues it.
         Line(b, 316, 300, "丙丁");
         Line(b, 100, 462, "戊己庚辛");
       },
       {"甲乙丙丁戊己庚辛"}},
  });
}

TEST(TextReaderRules, BlockMarkers) {
  ExpectTexts({
      {"0x80F5 ends the segment in kind 5", 5, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.BlockMarker(0x80F5);
         // 316 follows directly on 甲乙 (100 + 2 * 108) with no new Baseline, so neither a gap nor a
         // line rule can explain the break: it comes from the marker.
         ASSERT_TRUE(b.Text(316, "丙丁").ok());
       },
       {"甲乙", "丙丁"}},
      {"0x80F5 ends the segment in kind 6", 6, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.BlockMarker(0x80F5);
         ASSERT_TRUE(b.Text(316, "丙丁").ok());
       },
       {"甲乙", "丙丁"}},
      {"0x80F5 does not in kind 1", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.BlockMarker(0x80F5);
         ASSERT_TRUE(b.Text(316, "丙丁").ok());
       },
       {"甲乙丙丁"}},
      {"after 0x80F4 the line rules stop", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         // The marker ends the segment as 0x80F0 does in the next case, and also turns the line
         // rules off. The step of 400 below, over 3 * 108 = 324, then no longer breaks.
         b.BlockMarker(0x80F4);
         Line(b, 100, 462, "丙丁");
         Line(b, 100, 462 + 400, "戊己");  // more than 3 heights below
       },
       {"甲乙", "丙丁戊己"}},
      {"without 0x80F4 the same lines break", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.BlockMarker(0x80F0);
         Line(b, 100, 462, "丙丁");
         Line(b, 100, 462 + 400, "戊己");
       },
       {"甲乙", "丙丁", "戊己"}},
      {"0x80D0 forgets the previous line in kind 4", 4, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.Para80D0();
         // 400 units is more than three heights and would break, as it does in kind 1 below; with
         // the previous line forgotten there is nothing to measure from.
         Line(b, 100, 300 + 400, "丙丁");
       },
       {"甲乙丙丁"}},
      {"0x80D0 does nothing in kind 1", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.Para80D0();
         Line(b, 100, 300 + 400, "丙丁");
       },
       {"甲乙", "丙丁"}},
      {"a block end ends the segment in running text", 1, kText,
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.BlockMarker(0x80F0);
         ASSERT_TRUE(b.Text(316, "丙丁。").ok());
       },
       {"甲乙", "丙丁。"}},
      {"the contents pre-pass only remembers a block end", 1, Mode(kSegmentContentsPrePass),
       [](PageBuilder& b) {
         Line(b, 100, 300, "甲乙");
         b.BlockMarker(0x80F0);
         // The first segment runs on over the marker, but the next one starts at the remembered
         // block end, so 丙丁。 is read a second time.
         ASSERT_TRUE(b.Text(316, "丙丁。").ok());
       },
       {"甲乙丙丁。", "丙丁。"}},
  });
}

TEST(TextReaderRules, PunctuationModeEnds) {
  // 300 characters on one line with a full-width space (read as ' ') after the 200th: at 510
  // bytes the segment is cut back to that space, and the next one starts there.
  auto long_line = [](PageBuilder& b) {
    b.Baseline(300);
    // The step of 60 is less than the character width of 108, so no gaps arise and the full-width
    // space is the one space in the text. It sits at byte 400; reading goes on to 510 and is then
    // cut back to it.
    for (int i = 0; i < 300; ++i) b.Char(100 + 60 * i, i == 200 ? 0xA1A1 : 0xB0A1);
  };
  const std::string a200 = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "啊";
    return s;
  }();
  // 300 cells less the 200 before the space and the space itself. With the space these are 199
  // bytes, so the second segment stays far below 510.
  const std::string a99 = [] {
    std::string s;
    for (int i = 0; i < 99; ++i) s += "啊";
    return s;
  }();
  ExpectTexts({
      {"at 510 bytes the text is cut back to its last space", 1, Punctuation(), long_line, {a200, " " + a99}},
      // The segment still ends behind the sentence end: the next one reads the symbol again.
      {"after a sentence end a symbol below row 0xA4 is taken in", 1, Punctuation(),
       [](PageBuilder& b) { Line(b, 100, 300, "好。—来"); }, {"好。—", "—来"}},
      {"a character of row 0xA4 or above ends the segment", 1, Punctuation(),
       [](PageBuilder& b) { Line(b, 100, 300, "好。ぁ来"); }, {"好。", "ぁ来"}},
  });
}

TEST(TextReaderRules, Spaces) {
  ExpectTexts({
      {"a font change puts a space", 1, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xB0A1);
         // Both sizes stay at index 5 and the next character follows at 100 + 108, so the font
         // number is the one thing that changes.
         b.FontAndSizes(1, 5, 5);
         b.Char(208, 0xB0A1);
       },
       {"啊 啊"}},
      {"0x801C changes the font in kind 5", 5, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xB0A1);
         b.FontNumber(1);
         b.Char(208, 0xB0A1);
       },
       {"啊 啊"}},
      {"0x801D changes the font in kind 6", 6, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xB0A1);
         b.Font801D(0x0101);
         b.Char(208, 0xB0A1);
       },
       {"啊 啊"}},
      {"0x801C and 0x801D change nothing in kind 1", 1, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xB0A1);
         b.FontNumber(1);
         b.Char(208, 0xB0A1);
         // Both font commands are tried in one page. In kinds 5 and 6 either of them puts a space,
         // so the unbroken text shows that the kind decides.
         b.Font801D(0x0102);
         b.Char(316, 0xB0A1);
       },
       {"啊啊啊"}},
      {"Latin letters on another line get a space", 1, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(1000, 0xA3E1);
         b.Baseline(462);
         b.Char(1000, 0xA3E2);
       },
       {"a b"}},
      {"Latin letters after a jump back get a space", 1, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(2000, 0xA3E1);
         // Same baseline and font, but x falls from 2000 to 100. A backward step is no positive
         // gap, so it needs a rule of its own.
         b.Char(100, 0xA3E2);
       },
       {"a b"}},
      {"explicit sizes in page units (bit 15 of 0x8042)", 1, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xB0A1);
         // With the last argument true the 5 is a height of 5 units, far from 108, and a space
         // appears. Read as an index it would mean 108 and change nothing, as in the case below.
         b.FontAndExplicitSize(0, 108, 5, true);  // height 5 (as an index: 108, no change)
         b.Char(208, 0xB0A1);
       },
       {"啊 啊"}},
      {"explicit sizes as type-size indexes", 1, kText,
       [](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xB0A1);
         b.FontAndExplicitSize(0, 5, 5, false);  // 108 by 108: no change
         b.Char(208, 0xB0A1);
       },
       {"啊啊"}},
  });
}

TEST(TextReaderRules, NumberedRuns) {
  // Builds two Latin letters whose numbers vary. The returned function captures by value because
  // it runs after this call has ended.
  auto letters = [](uint16_t g1, uint16_t i1, uint16_t g2, uint16_t i2, bool forget) {
    return [=](PageBuilder& b) {
      b.Baseline(300);
      b.Char(1000, 0xA3E1);  // a
      // An 0x80CC numbers the character in front of it, so the pairs must stay in this order: `a`
      // gets g1 and i1, `b` gets g2 and i2.
      b.Attr80CC(4, g1, i1);
      if (forget) b.FixedCommand(0x8063);
      b.Char(1000 + 54 + 32, 0xA3E2);  // b, 0.3 widths on: a Latin space outside a run
      b.Attr80CC(4, g2, i2);
    };
  };
  ExpectTexts({
      {"the next index of the group: no Latin space", 4, kText, letters(1, 1, 1, 2, false), {"ab"}},
      {"the first of the next group: the usual rules", 4, kText, letters(1, 5, 2, 1, false), {"a b"}},
      {"a jump in the group: one space without box", 7, kText, letters(1, 1, 1, 3, false), {"a b"}},
      {"0x8063 forgets the run: the usual rules", 4, kText, letters(1, 1, 1, 3, true), {"a b"}},
  });
}

// A rotation reaches the reader only with bits 15-9 equal to 22; then the sizes after it swap.
TEST(TextReaderRules, RotationSwapsTheSizesThatFollow) {
  // The loop builds one page in both forms of the command. The second form shows that a rotation
  // meant for drawing leaves the reader's sizes alone.
  for (bool reader_form : {true, false}) {
    PageBuilder b(1);
    b.Baseline(300);
    if (reader_form) b.ReaderRotation(90);
    else b.Rotation(90);
    // Has to come after the rotation, because sizes set earlier are not swapped. The box is then
    // 216 by 108 in the reader's form and 108 by 216 otherwise.
    b.FontAndSizes(0, 5, 10);  // 108 wide, 216 high; swapped while rotated
    b.Char(100, 0xB0A1);
    b.PageEnd();
    b.DataEnd();
    const testing::BuiltPageFile f = b.Build();
    PageMemory memory(f.bytes);
    CPageTextReader reader;
    reader.AttachPage(memory, 1);
    const auto segs = ReadSegments(reader, memory, 1);
    ASSERT_FALSE(segs.empty());
    ASSERT_FALSE(segs[0].rects.empty());
    const PageRect r = segs[0].rects[0];
    EXPECT_EQ(r.right - r.left, reader_form ? 216 : 108) << reader_form;
    EXPECT_EQ(r.bottom - r.top, reader_form ? 108 : 216) << reader_form;
  }
}

}  // namespace
}  // namespace quorvex
