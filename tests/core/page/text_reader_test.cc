/*
 * Checks the text reader against pages whose characters, offsets and boxes are known from the
 * builder that made them. A test builds a page, wraps its bytes in PageMemory, attaches a reader
 * and reads segment by segment, each segment's `next` being the start of the following one. The
 * results are compared with expected texts or with the builder's own list of characters, which
 * serves as the oracle. Later tests turn to limits: full segments, malformed streams, and the
 * number of cells visited on a long line. A reader must be attached to a memory before it reads
 * from it.
 */
#include "page/text_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "tests/core/page/text_reader_test_util.h"
#include "tests/support/long_line_page.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

using testing::BookStyle;
using testing::BookWriter;
using testing::BuiltPageFile;
using testing::PageBuilder;

// The request fields that the tests vary, in the order used by the brace lists below: {false,
// true} is punctuation mode, and {false, false, kSegmentTitles, true} a title check. Inserting a
// field in the middle would silently change the meaning of those lists.
struct Reading {
  bool across_pages = false;
  bool punctuation = false;
  int mode = kSegmentText;
  bool title = false;
  bool numbering = false;
};

// `end_flag` goes into `leader_order`, the field that allows a segment to set its `endFlag`. It is
// kept apart from Reading because one test varies it alone.
SegmentRequest RequestOf(const Reading& how, bool end_flag = false) {
  SegmentRequest r;
  r.across_pages = how.across_pages;
  r.punctuation = how.punctuation;
  r.mode = how.mode;
  r.title = how.title;
  r.numbering = how.numbering;
  r.leader_order = end_flag;
  return r;
}

// For single calls to ExtractSegment: the given offset, and the defaults for everything else.
SegmentRequest At(int32_t offset) {
  SegmentRequest r;
  r.offset = offset;
  return r;
}

// Memory and reader end with this function while the callers still use the segments, so a
// TextSegment has to own its text, offsets and boxes and must not point into either.
std::vector<TextSegment> ReadAll(const BuiltPageFile& f, const Reading& how = {}, bool end_flag = false) {
  PageMemory memory(f.bytes);
  CPageTextReader reader;
  reader.AttachPage(memory, f.kind);
  return ReadSegments(reader, memory, f.kind, RequestOf(how, end_flag));
}

// Keeps empty segments, so a test can also check how many calls a page takes. Tests that care
// about the text alone drop them afterwards.
std::vector<std::string> Texts(const std::vector<TextSegment>& segs) {
  std::vector<std::string> out;
  for (const auto& s : segs) out.push_back(gbk::ToUtf8(s.view()));
  return out;
}

// The text characters of the oracle as the reader must give them, in file order.
std::map<int32_t, std::string> OracleText(const BuiltPageFile& f) {
  // Keyed by cell offset, so walking the map gives file order whatever order the characters were
  // recorded in.
  std::map<int32_t, std::string> out;
  for (const auto& c : f.chars) {
    CodeText t = CodeToText(c.code, f.kind);
    // Codes that give no text, such as 0xA1D3 in kind 1, are left out here because the reader
    // drops them too; otherwise the counts could not match.
    if (t.length) out[static_cast<int32_t>(c.offset)] = std::string(t.bytes, t.length);
  }
  return out;
}

// UTF-8 text as the reader gives it back: spaces gone, ！：；？ in their ASCII forms.
std::string FoldedUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const std::string_view rest = utf8.substr(i);
    bool replaced = false;
    for (auto [wide, ascii] : {std::pair{"！", '!'}, {"：", ':'}, {"；", ';'}, {"？", '?'}}) {
      // The four marks take three bytes each in UTF-8, hence the comparison of three bytes and the
      // step of 3. Near the end of the text substr returns fewer bytes and simply does not match.
      if (rest.substr(0, 3) == wide) {
        out += ascii;
        i += 3;
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    // Copying byte by byte is fine for hanzi, since the byte 0x20 does not occur inside a
    // multi-byte UTF-8 character.
    if (utf8[i] != ' ') out += utf8[i];
    ++i;
  }
  return out;
}

// A book of every kind: paragraphs with hanzi, punctuation, Latin words and digits over
// several pages, read as running text in every reading that keeps the whole text.
TEST(TextReader, RunningTextBoxesAndOffsetsMatchTheBuilderInEveryKind) {
  const char* paragraphs[] = {
      "校对是出版工作的重要环节，每一页都要仔细核对。“大样”与“小样”须一一对照！",
      "The Quick Brown Fox 排版于2004年，共计128页；其中图表36幅。",
      "第一章（总论）：本书所述方法，适用于报版与书版两种结果文件。",
      "错误举例：他说：“你好。”然后走了……这是一个很长的句子，它跨过了行尾，也跨过了页尾，直到最后才结束。",
  };
  for (PageFileKind kind : {0, 1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    PageBuilder b(kind);
    b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
    if (kind != 0 && kind != 5) b.SetOrigin(40, 20);
    BookStyle style;
    // Six lines to a page make twelve paragraphs spill over several pages, so sentences cross line
    // ends and page ends; the page count is asserted below because the test would prove little on
    // one page.
    style.lines = 6;
    BookWriter book(&b, style);
    for (int round = 0; round < 3; ++round) {
      for (const char* p : paragraphs) ASSERT_TRUE(book.Paragraph(p).ok());
    }
    book.Finish();
    const BuiltPageFile f = b.Build();
    ASSERT_GE(f.page_count(), 3);
    std::string given;
    for (int round = 0; round < 3; ++round) {
      for (const char* p : paragraphs) given += FoldedUtf8(p);
    }
    const auto oracle = OracleText(f);
    // The pointers refer to elements of `f.chars`, so `f` has to stay unchanged while the map is
    // in use.
    std::map<int32_t, const testing::OracleChar*> by_offset;
    for (const auto& c : f.chars) by_offset[static_cast<int32_t>(c.offset)] = &c;

    for (const Reading how : {Reading{}, Reading{true}, Reading{false, true}, Reading{true, true},
                              Reading{false, false, kSegmentTitles, true}}) {
      SCOPED_TRACE("across " + std::to_string(how.across_pages) + " punctuation " +
                   std::to_string(how.punctuation) + " mode " + std::to_string(how.mode));
      const auto segs = ReadAll(f, how);
      // A segment may show characters behind its end that the next one reads again. Cutting at the
      // end counts such a character once, which the comparison one by one with the oracle needs.
      const std::vector<TakenChar> taken = TakenChars(segs, /*cut_at_end=*/true);
      // Must stop the test on a mismatch: the loop below moves through both lists together and
      // would run past the end of the oracle.
      ASSERT_EQ(taken.size(), oracle.size());
      auto expected = oracle.begin();
      for (const TakenChar& t : taken) {
        ASSERT_EQ(t.offset, expected->first);
        EXPECT_EQ(t.bytes, expected->second) << t.offset;
        const auto& box = by_offset.at(t.offset)->reader_box;
        // The builder computes its box independently, with the origin already taken off, so a
        // wrong size, rotation or origin shows up at the exact cell.
        EXPECT_EQ(t.box, (PageRect{box.left, box.top, box.right(), box.bottom()})) << t.offset;
        ++expected;
      }
      // And as text: what the builder was given, with its spaces (which are no cells) left
      // out and the full-width punctuation that folds in its ASCII form.
      std::string running;
      for (const TakenChar& t : taken) running += t.bytes;
      EXPECT_EQ(gbk::ToUtf8(running), given);
      for (const auto& s : segs) {
        EXPECT_LE(s.length(), TextSegment::kMaxLength);
        // Offsets and boxes run parallel to the bytes, not to the characters: a hanzi has two
        // entries of each. Code that indexes them by byte position relies on this.
        ASSERT_EQ(s.offsets.size(), s.length());
        ASSERT_EQ(s.rects.size(), s.length());
      }
    }
  }
}

// The segment of a short line, byte by byte (kind 1, origin (0, 0) and (40, 20)).
TEST(TextReader, GivesEveryByteItsBoxAndCellOffset) {
  for (int origin : {0, 1}) {
    PageBuilder b(1);
    if (origin) b.SetOrigin(40, 20);
    b.Baseline(300);                          // byte 64
    b.FontAndSizes(0, 5, 5);                  // 68
    // Four codes from x = 100 in steps of 108. The third, 0xA1A3, is the full stop that ends the
    // first segment and leaves the fourth to the next call.
    b.Codes(100, 108, {0xB0A1, 0xB0A2, 0xA1A3, 0xB0A3});  // 72, 76, 80, 84
    b.PageEnd();                              // 88
    b.DataEnd();                              // 92
    const BuiltPageFile f = b.Build();
    PageMemory memory(f.bytes);
    CPageTextReader reader;
    reader.AttachPage(memory, f.kind);
    EXPECT_EQ(reader.first_line_offset(), 64);

    // Starts at the Baseline cell, not at the first character: the walk has to pass position and
    // sizes first to place a box. `first` then reports 72, the first character.
    TextSegment s = reader.ExtractSegment(memory, f.kind, At(64));
    EXPECT_EQ(std::string(s.view()), "\xB0\xA1\xB0\xA2\xA1\xA3");
    // The byte pair of a hanzi shares the offset of its cell, so either byte leads back to the
    // same place in the file.
    const int32_t offsets[] = {72, 72, 76, 76, 80, 80};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.offsets[i], offsets[i]) << i;
    EXPECT_EQ(s.offsets.size(), 6u);
    // Boxes are given relative to the origin. With (40, 20) the first one moves from {100, 300,
    // 208, 408} to {60, 280, 168, 388}.
    const int dx = origin ? 40 : 0, dy = origin ? 20 : 0;
    EXPECT_EQ(s.rects[0], (PageRect{100 - dx, 300 - dy, 208 - dx, 408 - dy}));
    EXPECT_EQ(s.rects[1], s.rects[0]);
    // Byte 4 is the first byte of the third character, at x = 100 + 2 * 108 = 316.
    EXPECT_EQ(s.rects[4], (PageRect{316 - dx, 300 - dy, 424 - dx, 408 - dy}));
    EXPECT_EQ(s.first, 72);
    // `end` is exclusive, the offset right behind the full stop at 80. Here `next` is the same, so
    // reading resumes at the fourth character.
    EXPECT_EQ(s.end, 84);
    EXPECT_EQ(s.next, 84);
    EXPECT_EQ(s.width, 108);

    s = reader.ExtractSegment(memory, f.kind, At(s.next));
    EXPECT_EQ(std::string(s.view()), "\xB0\xA3");
    EXPECT_EQ(s.first, 84);
    // `next` steps over the PageEnd at 88 as well, so the following call does not meet it again.
    EXPECT_EQ(s.next, 92);  // after the PageEnd

    // A call at the end of the data gives an empty segment and does not move, so a caller has to
    // stop by comparing `next` with the data size.
    s = reader.ExtractSegment(memory, f.kind, At(static_cast<int32_t>(memory.data_size())));
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.next, static_cast<int32_t>(memory.data_size()));
  }
}

// Where segments end and which spaces the reader puts in: one small page per case, read whole.
TEST(TextReader, EndsSegmentsAndInsertsSpacesAsTheRulesSay) {
  struct Case {
    const char* name;
    PageFileKind kind;
    Reading how;
    std::function<void(PageBuilder&)> page;
    std::vector<std::string> texts;  // UTF-8 of each segment
  };
  auto line = [](PageBuilder& b, int x, int y, const char* utf8) { ASSERT_TRUE(b.TextLine(x, y, utf8).ok()); };
  const Case cases[] = {
      {"full stop ends a sentence", 1, {}, [&](PageBuilder& b) { line(b, 100, 300, "他说。我"); },
       {"他说。", "我"}},
      {"closing quote stays out without punctuation mode", 1, {},
       [&](PageBuilder& b) { line(b, 100, 300, "他说。”我走"); }, {"他说。", "”我走"}},
      {"punctuation mode takes in the closing quote", 1, {false, true},
       [&](PageBuilder& b) { line(b, 100, 300, "他说。”我走"); }, {"他说。”", "我走"}},
      {"punctuation mode ends before an opening mark", 1, {false, true},
       [&](PageBuilder& b) { line(b, 100, 300, "好。“来"); }, {"好。", "“来"}},
      {"comma ends a segment", 2, {}, [&](PageBuilder& b) { line(b, 100, 300, "甲，乙"); },
       {"甲，", "乙"}},
      {"titles: full stop and exclamation go on, comma ends", 1, {false, false, kSegmentTitles, true},
       [&](PageBuilder& b) { line(b, 100, 300, "一．二！三，四"); }, {"一.二!三，", "四"}},
      {"height change inserts a space", 1, {},
       [&](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xB0A1);
         // Index 7 makes the height 144 instead of 108. The second character follows without a
         // gap, so the space comes from the height.
         b.FontAndSizes(0, 5, 7);
         b.Char(208, 0xB0A1);
       },
       {"啊 啊"}},
      {"a wide gap inserts a space", 1, {}, [&](PageBuilder& b) { b.Baseline(300); b.Codes(100, 300, {0xB0A1, 0xB0A2}); },
       {"啊 阿"}},
      {"Latin letters 0.3 widths apart get a space (kind 1)", 1, {},
       [&](PageBuilder& b) { b.Baseline(300); b.Codes(1000, 54 + 32, {0xA3EF, 0xA3EF}); }, {"o o"}},
      {"Latin letters 0.1 widths apart do not (kind 1)", 1, {},
       [&](PageBuilder& b) { b.Baseline(300); b.Codes(1000, 54 + 11, {0xA3EF, 0xA3EF}); }, {"oo"}},
      {"kind 0 measures from the advance alone", 0, {},
       [&](PageBuilder& b) { b.Baseline(300); b.Codes(1000, 54 + 22, {0xA3EF, 0xA3EF}); }, {"o o"}},
      {"kind 0, close letters", 0, {},
       [&](PageBuilder& b) { b.Baseline(300); b.Codes(1000, 54 + 21, {0xA3EF, 0xA3EF}); }, {"oo"}},
      {"kinds 5 and 6 put no Latin spaces", 5, {},
       [&](PageBuilder& b) { b.Baseline(300); b.Codes(1000, 54 + 32, {0xA3EF, 0xA3EF}); }, {"oo"}},
      {"folding: letters, comma, dropped code", 1, {},
       [&](PageBuilder& b) {
         b.Baseline(300);
         b.Char(100, 0xA3C1);
         // The dropped code sits between A and B. B follows at 154 = 100 + 54, right behind A, so
         // neither a character nor a space may appear in its place.
         b.Char(130, 0xA1D3);
         b.Char(154, 0xA3C2);
         b.Char(208, 0xB0A1);
       },
       {"AB啊"}},
      {"a new line starting with two full-width spaces starts a segment", 1, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙丙丁");
         b.Baseline(462);
         // Left edge, height and the distance of 162 would all let the text go on; the two leading
         // full-width spaces are what starts a new segment. They are read as ASCII spaces and stay
         // in the text.
         b.Codes(100, 108, {0xA1A1, 0xA1A1, 0xB1FB, 0xB6A1});
       },
       {"甲乙丙丁", "  丙丁"}},
      {"a line ending in closing punctuation does not break for the gap", 1, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙丙丁");
         // 378 is 3.5 heights of 108 and would break, as the next case shows with 辛 in place of 」.
         // The mark that prevents it is at the end of this lower line, so the rule has to look
         // ahead through the whole line.
         line(b, 100, 300 + 378, "戊己庚」");
       },
       {"甲乙丙丁戊己庚」"}},
      {"a line ending in a hanzi 3.5 heights lower breaks", 1, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙丙丁");
         line(b, 100, 300 + 378, "戊己庚辛");
       },
       {"甲乙丙丁", "戊己庚辛"}},
      {"a line of another height breaks", 1, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙丙丁");
         b.Baseline(462);
         // Index 10 gives a height of 216, twice that of the line above, while the distance stays
         // at 162.
         b.FontAndSizes(0, 10, 10);
         ASSERT_TRUE(b.Text(100, "戊己庚辛").ok());
       },
       {"甲乙丙丁", "戊己庚辛"}},
      {"a page end ends the segment", 1, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙");
         b.PageEnd();
         line(b, 100, 300, "丙丁。");
       },
       {"甲乙", "丙丁。"}},
      {"read across pages, the sentence goes on", 1, {true},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙");
         b.PageEnd();
         line(b, 100, 300, "丙丁。");
       },
       {"甲乙丙丁。"}},
      {"a line break command ends the segment", 1, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙");
         b.LineBreak();
         // Follows 甲乙 on the same baseline without a gap, so that the command alone can account
         // for the break.
         ASSERT_TRUE(b.Text(316, "丙丁").ok());
       },
       {"甲乙", "丙丁"}},
      {"a Latin line before a line pattern gets a space", 1, {},
       [&](PageBuilder& b) {
         b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
         line(b, 100, 300, "end");
         // A wide face on the next line, so that the change of line alone puts no space.
         b.Baseline(462);
         b.FontAndSizes(0, 15, 5);
         b.Baseline(462);
         b.FontAndSizes(0, 15, 5);
         ASSERT_TRUE(b.Text(100, "go").ok());
       },
       {"end go"}},
      {"a block marker ends the segment", 1, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙");
         b.BlockMarker(0x80F0);
         ASSERT_TRUE(b.Text(316, "丙丁").ok());
       },
       {"甲乙", "丙丁"}},
      {"kind 6 regions are stepped over", 6, {},
       [&](PageBuilder& b) {
         line(b, 100, 300, "甲乙");
         // In kind 6 an 0x80FF both opens and closes a region, while 0x8101 is closed by 0x8106.
         // The text after them stands at 316, directly behind 甲乙, so the sentence continues as if
         // the regions were not there.
         b.BlockMarker(0x80FF);
         ASSERT_TRUE(b.Text(316, "表格").ok());
         b.BlockMarker(0x80FF);
         b.BlockMarker(0x8101);
         ASSERT_TRUE(b.Text(532, "图片").ok());
         b.BlockMarker(0x8106);
         ASSERT_TRUE(b.Text(316, "丙丁").ok());
       },
       {"甲乙丙丁"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder b(c.kind);
    c.page(b);
    b.PageEnd();
    b.DataEnd();
    const auto texts = Texts(ReadAll(b.Build(), c.how));
    // The PageEnd and DataEnd added above may give segments without text; how many there are is
    // not part of these rules.
    std::vector<std::string> nonempty;
    for (const auto& t : texts) {
      if (!t.empty()) nonempty.push_back(t);
    }
    EXPECT_EQ(nonempty, c.texts);
  }
}

// A region set out of the running text is read after the sentence that runs past it.
TEST(TextReader, ReadsAnOutOfLineRegionAfterTheSentenceThatRunsPastIt) {
  PageBuilder b(1);
  ASSERT_TRUE(b.TextLine(100, 300, "甲乙").ok());
  // 甲乙 has no sentence end, so the first call steps over the region and the PageEnd and finishes
  // with 丙丁。 on the next page. The second call goes back for 注释。, and the third must skip 丙丁。,
  // which has been read already. Here `next` can therefore be smaller than the offset just read.
  b.SkipRegion();
  ASSERT_TRUE(b.TextLine(100, 4000, "注释。").ok());
  b.PageEnd();
  // Two sentences, so that the place where reading resumes after the region is visible: 戊己。 must
  // come out, and 丙丁。 must not come out twice.
  ASSERT_TRUE(b.TextLine(100, 300, "丙丁。戊己。").ok());
  b.PageEnd();
  b.DataEnd();
  const BuiltPageFile f = b.Build();
  // The region's sentence ends at its PageEnd, so the next call resumes behind 丙丁。.
  EXPECT_EQ(Texts(ReadAll(f)), (std::vector<std::string>{"甲乙丙丁。", "注释。", "戊己。", "", ""}));
  // Read across pages, the region is read in place.
  EXPECT_EQ(Texts(ReadAll(f, {true})), (std::vector<std::string>{"甲乙注释。", "丙丁。", "戊己。", ""}));
  // The title check does not read the region back.
  std::vector<std::string> titles;
  for (const auto& t : Texts(ReadAll(f, {false, false, kSegmentTitles, true}))) {
    if (!t.empty()) titles.push_back(t);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"甲乙丙丁。", "戊己。"}));
}

TEST(TextReader, PlacesVerticalAndRotatedRuns) {
  PageBuilder b(1);
  b.Baseline(500);
  b.VerticalOn();
  // In a vertical run the two coordinates change roles: the 500 of the Baseline becomes the left
  // edge and the 300 of the character the top.
  b.Char(300, 0xB0A1);
  b.VerticalOff();
  b.ReaderRotation(90);
  // Sizes set while rotated are swapped: 108 wide by 144 high gives boxes 144 wide and 108 high.
  b.FontAndSizes(0, 5, 7);
  b.Baseline(800);
  b.Char(300, 0xB0A2);
  b.Rotation(0);  // the drawing's form: the readers keep the rotation
  b.Char(408, 0xB0A3);
  b.ReaderRotation(0);
  // Needed although the numbers are the same as before: ending the rotation does not swap back the
  // sizes already set, it affects the sizes that follow.
  b.FontAndSizes(0, 5, 7);
  b.Char(516, 0xB0A4);
  b.PageEnd();
  b.DataEnd();
  const BuiltPageFile f = b.Build();
  const auto taken = TakenChars(ReadAll(f), true);
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[0].box, (PageRect{500, 300, 608, 408}));  // vertical: x from the line
  EXPECT_EQ(taken[1].box, (PageRect{300, 800, 444, 908}));  // rotated: width 144, height 108
  EXPECT_EQ(taken[2].box, (PageRect{408, 800, 552, 908}));
  EXPECT_EQ(taken[3].box, (PageRect{516, 800, 624, 944}));
  for (size_t i = 0; i < taken.size(); ++i) {
    const auto& box = f.chars[i].reader_box;
    EXPECT_EQ(taken[i].box, (PageRect{box.left, box.top, box.right(), box.bottom()})) << i;
  }
  PageMemory memory(f.bytes);
  CPageTextReader reader;
  reader.AttachPage(memory, 1);
  // No segment has been read with this reader yet, so the vertical ranges must have been collected
  // by AttachPage.
  ASSERT_EQ(reader.vertical_ranges().size(), 1u);
  EXPECT_TRUE(reader.InVerticalRun(static_cast<int32_t>(f.chars[0].offset)));
  EXPECT_FALSE(reader.InVerticalRun(static_cast<int32_t>(f.chars[1].offset)));
}

// Kinds 4 and 7: characters numbered by an attribute keep together while their indexes run on.
TEST(TextReader, NumberedRunsOfKinds4And7) {
  for (PageFileKind kind : {4, 7}) {
    PageBuilder b(kind);
    b.Baseline(300);
    b.Char(100, 0xA3E1);  // a
    // The attribute stands behind the character it numbers: a is 1, i is 2 and b is 7 in group 1.
    // The reader therefore has to look past a character before it can decide on a space in front
    // of it.
    b.Attr80CC(4, 1, 1);
    b.Char(154, 0xA3E9);  // i: without the run it would get a Latin space
    b.Attr80CC(4, 1, 2);
    b.Char(208, 0xA3E2);  // b: a jump in the run: a space without box
    b.Attr80CC(4, 1, 7);
    b.Char(262, 0xB0A1);
    b.Attr80CC(2, 0, 0);
    b.PageEnd();
    b.DataEnd();
    const auto segs = ReadAll(b.Build());
    ASSERT_FALSE(segs.empty());
    EXPECT_EQ(std::string(segs[0].view()), "ai b\xB0\xA1") << kind;
    // An inserted space has no cell, so its offset is -1 and its box is empty. Code that maps
    // bytes back to the file has to skip such entries.
    EXPECT_EQ(segs[0].offsets[2], -1);
    EXPECT_TRUE(segs[0].rects[2].IsEmpty());
  }
}

TEST(TextReader, SetsTheEndOfBlockFlagOnlyWhenAllowed) {
  PageBuilder b(1);
  ASSERT_TRUE(b.TextLine(100, 300, "甲乙。丙，").ok());
  b.PageEnd();
  b.DataEnd();
  const BuiltPageFile f = b.Build();
  for (bool allowed : {false, true}) {
    // The same page is read with and without permission. The full stop sets the flag in one case
    // and not in the other, while the segments themselves are split alike.
    const auto segs = ReadAll(f, {}, allowed);
    ASSERT_GE(segs.size(), 2u);
    EXPECT_EQ(segs[0].endFlag, allowed ? 1 : 0);
    EXPECT_EQ(segs[1].endFlag, 0);  // a comma closes no block
  }
}

TEST(TextReader, RangeTextCountsAndLineStarts) {
  PageBuilder b(1);
  b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
  b.Baseline(300);
  b.Codes(100, 108, {0xA1A1, 0xA1A1, 0xA3C1, 0xB0A1, 0xA3AC});  // "  A啊，"
  b.PageEnd();
  b.DataEnd();
  const BuiltPageFile f = b.Build();
  PageMemory memory(f.bytes);
  CPageTextReader reader;
  reader.AttachPage(memory, 1);
  const int32_t first = static_cast<int32_t>(f.chars.front().offset);
  // The end of a range is exclusive, so it lies one cell of 4 bytes behind the last character.
  const int32_t end = static_cast<int32_t>(f.chars.back().offset) + 4;
  // The two leading full-width spaces are part of the range but not of its text.
  EXPECT_EQ(reader.GetRangeText(memory, 1, first, end), "A\xB0\xA1\xA3\xAC");
  // 12 bytes are three cells, the two spaces and the A, so the range now begins at 啊.
  EXPECT_EQ(reader.GetRangeText(memory, 1, first + 12, end), "\xB0\xA1\xA3\xAC");
  // The full-width spaces and the A turn into single bytes and count as narrow, 3 in all; 啊 and
  // the comma are the 2 wide ones, which makes a total of 5.
  EXPECT_EQ(CPageTextReader::CountChars(memory, 1, static_cast<int64_t>(memory.data_size())),
            (CharCounts{5, 2, 3}));
  // From behind the last character the search goes back to the Baseline at 64. With 60, ahead of
  // any Baseline, it falls back to 0.
  EXPECT_EQ(CPageTextReader::FindLineStart(memory, end), 64);
  EXPECT_EQ(CPageTextReader::FindLineStart(memory, 60), 0);
  EXPECT_EQ(CPageTextReader::GetWordAt(memory, 64), 0x8001);
  // An offset far behind the data must give 0 and not a read outside the memory.
  EXPECT_EQ(CPageTextReader::GetWordAt(memory, 1 << 30), 0);

  // A long range stops at the bound.
  PageBuilder big(1);
  for (int line = 0; line < 30; ++line) {
    big.Baseline(300 + 162 * line);
    // 30 lines of 30 hanzi make 1800 bytes, about twice what a range may return.
    for (int i = 0; i < 30; ++i) big.Char(100 + 108 * i, 0xB0A1);
  }
  big.PageEnd();
  big.DataEnd();
  const BuiltPageFile g = big.Build();
  PageMemory gm(g.bytes);
  // The reader is attached again before it is used on the second memory; what it gathered from the
  // first page does not apply to this one.
  reader.AttachPage(gm, 1);
  const std::string text = reader.GetRangeText(gm, 1, 64, static_cast<int32_t>(gm.data_size()));
  EXPECT_LE(text.size(), static_cast<size_t>(CPageTextReader::kMaxRangeText));
  EXPECT_GE(text.size(), 896u);
}

// A segment never outgrows its field, whatever spaces come before the character at the limit.
TEST(TextReader, LongTextWithoutSentenceEndsStaysInTheField) {
  for (bool punctuation : {false, true}) {
    PageBuilder b(1);
    b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
    b.Baseline(300);
    int x = 100;
    for (int i = 0; i < 700; ++i) {
      // Letters with gaps and changing sizes: up to two spaces before each character.
      b.FontAndSizes(i % 3, 5, 5 + i % 2);
      b.Char(x, i % 5 ? 0xA3E1 : 0xB0A1);
      // Wrapping at 30000 keeps x below 0x8000. A larger first word would make the cell a command
      // instead of a character.
      x = (x + 300) % 30000;
    }
    b.PageEnd();
    b.DataEnd();
    const BuiltPageFile f = b.Build();
    const auto segs = ReadAll(f, {false, punctuation});
    ASSERT_GT(segs.size(), 1u);
    for (const auto& s : segs) EXPECT_LE(s.length(), TextSegment::kMaxLength);
    // Splitting at the limit may not lose or repeat characters: the segments together hold exactly
    // as many as the builder wrote.
    EXPECT_EQ(TakenChars(segs, true).size(), OracleText(f).size()) << punctuation;
  }
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

std::vector<std::string> NonEmptyTexts(const std::vector<TextSegment>& segs) {
  std::vector<std::string> out;
  for (const auto& s : segs) {
    if (s.length()) out.push_back(gbk::ToUtf8(s.view()));
  }
  return out;
}

// Contents lines: one segment per line; a sentence end inside a line is only remembered, so
// the segment shows the whole line and the next one starts behind the comma.
TEST(TextReader, ContentsModeReadsOneLinePerSegment) {
  PageBuilder b(1);
  b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
  // The comma is the point of this page: it ends a segment in running text, but in contents mode
  // it is merely remembered.
  ASSERT_TRUE(b.TextLine(100, 300, "第一章，总论1").ok());
  ASSERT_TRUE(b.TextLine(100, 462, "第二章方法2").ok());
  ASSERT_TRUE(b.TextLine(100, 624, "第三章结果3").ok());
  b.PageEnd();
  b.DataEnd();
  const BuiltPageFile f = b.Build();
  PageMemory memory(f.bytes);
  CPageTextReader reader;
  reader.AttachPage(memory, 1);
  const auto segs = ReadSegments(reader, memory, 1, {.mode = kSegmentContents});
  // The first segment shows the whole line but points `next` behind the comma, so 总论1 comes out
  // again as a segment of its own. The lines without a comma appear once.
  EXPECT_EQ(NonEmptyTexts(segs),
            (std::vector<std::string>{"第一章，总论1", "总论1", "第二章方法2", "第三章结果3"}));
  // The same in punctuation mode, and the pre-pass reads the page as one unit.
  EXPECT_EQ(NonEmptyTexts(ReadSegments(reader, memory, 1, {.punctuation = true, .mode = kSegmentContents})).size(), 4u);
  reader.AttachPage(memory, 1);
  // In the pre-pass the comma does end the segment, and the line changes do not: everything behind
  // it comes as one piece.
  EXPECT_EQ(NonEmptyTexts(ReadSegments(reader, memory, 1, {.mode = kSegmentContentsPrePass})),
            (std::vector<std::string>{"第一章，", "总论1第二章方法2第三章结果3"}));
}

// The numbering check keeps a raised line with its own line and ends at the next line.
TEST(TextReader, NumberingFlagEndsAtTheNextLine) {
  PageBuilder b(1);
  b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
  ASSERT_TRUE(b.TextLine(100, 300, "图1").ok());
  // Its baseline is 20 units off that of 图1, a fraction of a character height, so it belongs to
  // the same printed line. The third line, 162 below the first, is a real new one.
  ASSERT_TRUE(b.TextLine(316, 320, "注").ok());
  ASSERT_TRUE(b.TextLine(100, 462, "表2").ok());
  b.PageEnd();
  b.DataEnd();
  const BuiltPageFile f = b.Build();
  // As running text all three lines join, since no line rule separates them. This is the
  // comparison that shows the numbering field at work in the next check.
  EXPECT_EQ(NonEmptyTexts(ReadAll(f)), (std::vector<std::string>{"图1注表2"}));
  EXPECT_EQ(NonEmptyTexts(ReadAll(f, {false, false, kSegmentText, false, true})),
            (std::vector<std::string>{"图1注", "表2"}));
}

TEST(TextReader, CountsTheCharactersOfABook) {
  for (PageFileKind kind : {0, 1, 4, 6}) {
    PageBuilder b(kind);
    b.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
    BookStyle style;
    style.lines = 5;
    BookWriter book(&b, style);
    ASSERT_TRUE(book.Paragraph("校对ABC，2004年“大样”。").ok());
    ASSERT_TRUE(book.Paragraph("第二段：共有12个字符!").ok());
    book.Finish();
    const BuiltPageFile f = b.Build();
    CharCounts expected;
    for (const auto& c : f.chars) {
      // The expected counts come from the builder's list of codes, so CountChars is checked for
      // finding the right cells. A code without text counts as neither narrow nor wide.
      CodeText t = CodeToText(c.code, kind);
      if (t.length == 1) ++expected.narrow;
      if (t.length == 2) ++expected.wide;
    }
    expected.total = expected.wide + expected.narrow;
    PageMemory memory(f.bytes);
    EXPECT_EQ(CPageTextReader::CountChars(memory, kind, static_cast<int64_t>(memory.data_size())), expected)
        << kind;
  }
}

// Malformed streams of every kind, in every reading: reading ends, segments stay in their
// fields, every offset is a character cell of the data, and next moves on except for the
// step back to a skipped region. (The sanitizer build checks the reads.)
TEST(TextReader, HostileStreamsEndAndStayInBounds) {
  // A fixed seed makes the same files in each run, so the file and kind numbers in a failure
  // message are enough to repeat it.
  uint32_t seed = 12345;
  // A linear congruential generator with results from 0 to n - 1. The shift drops the lowest bits,
  // which repeat after a few steps; n must not be 0.
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const uint16_t ops[] = {0x8001, 0x8002, 0x8004, 0x8005, 0x800A, 0x8018, 0x8019, 0x801E, 0x8025,
                          0x8042, 0x8063, 0x8065, 0x8070, 0x8072, 0x809A, 0x80CC, 0x80D0, 0x80F0,
                          0x80F2, 0x80F4, 0x80F5, 0x80FF, 0x8101, 0x8106, 0x802B, 0x8014};
  const uint16_t codes[] = {0xB0A1, 0xA1A3, 0xA3AC, 0xA3C1, 0xA1A1, 0xA1B1, 0xA3A8, 0xA1D3, 0xA0B1, 0x0041};
  for (int file = 0; file < 40; ++file) {
    // Two header forms take turns: 32 words (64 bytes), or for every third file four cells of
    // 0x8003 with a value each.
    std::vector<uint16_t> words = {0xB1B1, 0, 0, 0, 0, 0, 0, 0, 4000, 5600};
    words.resize(32, 0);
    if (file % 3 == 0) words = {0x8003, 4000, 0x8003, 5600, 0x8003, 0, 0x8003, 0};
    const int cells = 20 + static_cast<int>(rnd(300));
    for (int i = 0; i < cells; ++i) {
      const uint32_t pick = rnd(10);
      if (pick < 4) {
        words.push_back(static_cast<uint16_t>(rnd(3000)));
        words.push_back(codes[rnd(std::size(codes))]);
      } else if (pick < 9) {
        words.push_back(ops[rnd(std::size(ops))]);
        // Three arguments in four have 22 in bits 15-9 and 90 below, the form in which a rotation
        // reaches the reader. Random values alone would rarely hit it.
        words.push_back(static_cast<uint16_t>(rnd(4) == 0 ? rnd(0x10000) : (22u << 9) | 90u));
      } else {
        // A single word shifts everything behind it by half a cell, so arguments come to stand
        // where commands are expected and the data may end inside a cell.
        words.push_back(static_cast<uint16_t>(rnd(0x10000)));  // odd length on purpose at times
      }
    }
    const PageMemory memory(testing::WordBytes(words));
    const int32_t data_size = static_cast<int32_t>(memory.data_size());
    for (PageFileKind kind : {0, 1, 4, 5, 6, 7, 0xFF}) {
      for (int mode = 0; mode <= 3; ++mode) {
        for (int flags = 0; flags < 8; ++flags) {
          CPageTextReader reader;
          reader.AttachPage(memory, kind);
          // Starts at 0 instead of at the first line, so the header words are walked as cells too.
          int32_t at = 0;
          int backs = 0, calls = 0;
          while (at < data_size) {
            // Turns an endless loop into a failure: the calls may not exceed four times the number
            // of bytes.
            ASSERT_LT(++calls, 4 * data_size) << "file " << file << " kind " << kind;
            SegmentRequest request;
            request.offset = at;
            request.across_pages = flags & 1;
            request.punctuation = flags & 2;
            request.mode = mode;
            request.title = mode == 3;
            request.numbering = flags & 4;
            const TextSegment s = reader.ExtractSegment(memory, kind, request);
            ASSERT_LE(s.length(), TextSegment::kMaxLength);
            ASSERT_EQ(s.offsets.size(), s.length());
            for (size_t i = 0; i < s.length(); ++i) {
              ASSERT_GE(s.offsets[i], -1);
              ASSERT_LT(s.offsets[i], data_size);
              if (s.offsets[i] >= 0) {
                // A first word below 0x8000 is the x of a character cell. The offset of a command
                // cell would therefore fail here.
                ASSERT_LT(CPageTextReader::GetWordAt(memory, s.offsets[i]), 0x8000);  // a character cell
              }
            }
            if (s.next <= at) ++backs;
            // Steps back to a skipped region are allowed, but not more than half of the calls plus
            // one: after 10 calls at most 6. Without this bound a reader could swing between two
            // places.
            ASSERT_LE(backs, calls / 2 + 1);
            at = s.next;
          }
          ASSERT_LE(reader.GetRangeText(memory, kind, 0, data_size).size(), 900u);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// A segment's walk starts at its line's start; the reader keeps what the cells before the
// segment's start did, so reading a long line visits each of its cells a few times, not once
// per segment before it.
TEST(TextReader, ReadingALongLineVisitsEachCellAFewTimes) {
  const PageMemory memory = testing::LongLinePage(64 * 1024);
  // A cell has 4 bytes. The limits below are stated in cells, so they hold for any page size
  // passed above.
  const int64_t cells = static_cast<int64_t>(memory.data_size() / 4);
  for (bool punctuation : {false, true}) {
    CPageTextReader reader;
    reader.AttachPage(memory, 1);
    SegmentRequest request;
    request.punctuation = punctuation;
    const std::vector<TextSegment> segs = ReadSegments(reader, memory, 1, request);
    // A sentence is two cells, 啊 and its full stop, so about cells / 2 segments are expected;
    // cells / 3 leaves room for the header and other commands.
    ASSERT_GT(segs.size(), static_cast<size_t>(cells / 3)) << "one segment per sentence";
    // Written as i + 2 < size because size() is unsigned and size() - 2 would wrap around on a
    // short list.
    for (size_t i = 1; i + 2 < segs.size(); ++i) {  // the last two: the PageEnd and the DataEnd
      ASSERT_EQ(segs[i].view(), "\xB0\xA1\xA1\xA3") << i;
      // Each of these segments begins exactly where the one before it sent the reader, so no cell
      // is skipped or read twice.
      ASSERT_EQ(segs[i].first, segs[i - 1].next) << i;
    }
    // Walking from the line's start for each segment would take about n * n / 4 visits for n
    // cells: 250,000 for 1000 cells, where this limit allows 4000.
    EXPECT_LT(reader.cells_visited(), 4 * cells) << punctuation;
  }
}

}  // namespace
}  // namespace quorvex
