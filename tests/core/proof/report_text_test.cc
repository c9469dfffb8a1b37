// The report text: which records are listed and how, the labels, remarks, page numbers, line
// and column, and the word's place in its sentence.
#include <gtest/gtest.h>

#include <cstdint>

#include <string>

#include "platform/gbk.h"
#include "proof/report_text.h"
#include "proof/report_text_common.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::Gbk;
std::string U(const std::string& gbk_text) { return gbk::ToUtf8(gbk_text); }

struct Rec {
  MarkClass cls = MarkClass::Error;
  std::string word = "帐号";
  std::string sentence = "请输入帐号。";
  int char_index = 3;
  int page = 0;
  int printed = 1;
  int top = 540, left = 500;
  std::string sugg = {};
  int flags = 0;
  int side = 0;
  int valid = 1;
};

MarkRecord Make(const Rec& r) {
  MarkRecord m;
  InitMark(m);
  m.valid = r.valid;
  m.markClass = ClassValue(r.cls);
  m.word = Gbk(r.word);
  m.sentence = Gbk(r.sentence);
  m.charIndex = r.char_index;
  m.page = r.page;
  m.printedPage = r.printed;
  m.rect = {r.left, r.top, r.left + 216, r.top + 108};
  m.sugg[0] = Gbk(r.sugg);
  m.flags = r.flags;
  m.sourceSide = r.side;
  return m;
}

MarkBlock Block(std::initializer_list<Rec> recs) {
  MarkBlock b = NewMarkBlock();
  for (const Rec& r : recs) b.records.push_back(Make(r));
  RecountMarks(b);
  return b;
}

// The runs of a row as (UTF-8 text, colour, face), for readable expectations.
struct ShownRun {
  std::string text;
  ReportColour colour;
  ReportFace face;
  bool operator==(const ShownRun&) const = default;
};
std::vector<ShownRun> Runs(const ReportRow& row) {
  std::vector<ShownRun> runs;
  for (const ReportRun& r : row.runs) runs.push_back({U(r.text), r.colour, r.face});
  return runs;
}

constexpr ReportColour kBlack = ReportColour::kBlack, kRed = ReportColour::kRed, kMagenta = ReportColour::kMagenta,
                       kBlue = ReportColour::kBlue;
constexpr ReportFace kSong = ReportFace::kSong, kHei = ReportFace::kHei;

TEST(ReportTextTest, AnEntryIsALabelledColouredWordWithRemarkPlaceAndItsSentence) {
  MarkBlock block = Block({{.sugg = "账号"}});
  std::optional<ReportText> text = BuildReportText(&block, 6000, 8000, 0, false, true);
  ASSERT_TRUE(text.has_value());
  ASSERT_EQ(text->rows.size(), 3u);
  EXPECT_EQ(Runs(text->rows[0]), (std::vector<ShownRun>{{"1.", kBlack, kSong},
                                                   {"错词：", kBlack, kHei},
                                                   {"帐号", kRed, kSong},
                                                   {"（建议:账号）      第1（1）页   （4行,4列）", kBlack, kSong}}));
  EXPECT_EQ(Runs(text->rows[1]),
            (std::vector<ShownRun>{{"请输入", kBlack, kSong}, {"帐号", kRed, kSong}, {"。", kBlack, kSong}}));
  EXPECT_EQ(U(text->rows[2].Text()), "    ");
  EXPECT_EQ(ReportColourRgb(kMagenta), 0xFF00FFu);
}

TEST(ReportTextTest, ListedRecordsKeepTheirNumbersAndOtherBlocksStartAt501) {
  MarkBlock block = Block({{},
                           {.side = 1},                                    // source-side Error: not listed
                           {.cls = MarkClass::Found, .word = "输入", .side = 1},  // a source-side find hit is
                           {.valid = 0},
                           {.cls = MarkClass::Suspect}});
  std::optional<ReportText> text = BuildReportText(&block, 6000, 8000, 0, false, true);
  ASSERT_TRUE(text.has_value());
  ASSERT_EQ(text->rows.size(), 9u);
  EXPECT_EQ(text->rows[0].runs[0].text, "1.");
  EXPECT_EQ(U(text->rows[3].Text()), "3.查到词：输入" + std::string(20, ' ') + "（小样中） ");
  EXPECT_EQ(text->rows[3].runs[2].colour, kBlue);
  EXPECT_EQ(text->rows[6].runs[0].text, "5.");
  EXPECT_EQ(text->rows[6].runs[2].colour, kMagenta);
  EXPECT_EQ(U(text->rows[6].runs[1].text), "疑错：");
  // Unnumbered: the entry starts with its label.
  text = BuildReportText(&block, 6000, 8000, 0, false, false);
  EXPECT_EQ(U(text->rows[0].runs[0].text), "错词：");

  // Nothing listed, a block past the records, a negative block, no block: no text.
  MarkBlock unlisted = Block({{.side = 1}, {.valid = 0}, {.valid = 2}});
  EXPECT_FALSE(BuildReportText(&unlisted, 6000, 8000, 0, false, true).has_value());
  EXPECT_FALSE(BuildReportText(&block, 6000, 8000, 1, false, true).has_value());
  EXPECT_FALSE(BuildReportText(&block, 6000, 8000, -1, false, true).has_value());
  EXPECT_FALSE(BuildReportText(nullptr, 6000, 8000, 0, false, true).has_value());

  MarkBlock big = NewMarkBlock();
  for (int i = 0; i < 502; ++i) big.records.push_back(Make({}));
  text = BuildReportText(&big, 6000, 8000, 1, false, true);
  ASSERT_TRUE(text.has_value());
  ASSERT_EQ(text->rows.size(), 6u);
  EXPECT_EQ(text->rows[0].runs[0].text, "501.");
  EXPECT_EQ(text->rows[3].runs[0].text, "502.");
}

TEST(ReportTextTest, PrintedPageFromTheRecordOrFromTheBlocksStartPage) {
  MarkBlock block = Block({{.page = 4, .printed = kNoPrintedPage}, {.page = 2, .printed = 17}});
  block.header.startPage = 7;
  std::optional<ReportText> text = BuildReportText(&block, 6000, 8000, 0, false, true);
  EXPECT_EQ(block.header.startPage, 1);  // the pane's text sets the start page
  EXPECT_NE(U(text->rows[0].Text()).find("第5（5）页"), std::string::npos);
  EXPECT_NE(U(text->rows[3].Text()).find("第3（17）页"), std::string::npos);
  block.header.startPage = 10;
  text = BuildReportText(&block, 6000, 8000, 0, true, true);
  EXPECT_EQ(block.header.startPage, 10);
  EXPECT_NE(U(text->rows[0].Text()).find("第5（14）页"), std::string::npos);
  // Kept as a run left it (none): counted from 1.
  block.header.startPage = kNoPrintedPage;
  text = BuildReportText(&block, 6000, 8000, 0, true, true);
  EXPECT_NE(U(text->rows[0].Text()).find("第5（5）页"), std::string::npos) << U(text->rows[0].Text());
}

// Pages of a record read from an outside .chk file can be any 32-bit value: shown whole.
TEST(ReportTextTest, PageNumbersAtTheEndsOfTheirRangeAreShownWhole) {
  struct Case {
    int page, printed;
    uint16_t start_page;
    const char* place;
  } cases[] = {
      {INT32_MAX, kNoPrintedPage, 1, "  第2147483648（2147483648）页"},
      {INT32_MAX, kNoPrintedPage, 0x7FFF, "  第2147483648（2147516414）页"},
      {INT32_MIN, kNoPrintedPage, 0x8000, "  第-2147483647（-2147516416）页"},
      {INT32_MIN, INT32_MIN, 1, "  第-2147483647（-2147483648）页"},
      // A start page of none (0x70FF) counts as 1.
      {4, kNoPrintedPage, 0x70FF, "  第5（5）页"},
      {4, 12, 0x70FF, "  第5（12）页"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U(report::PagePlace(Make({.page = c.page, .printed = c.printed}), c.start_page)), c.place) << c.page;
}

TEST(ReportTextTest, LineAndColumnByThePageSize) {
  struct Case {
    int w, h, line, column;
  } cases[] = {
      {6000, 8000, 4, 4}, {20000, 20000, 4, 4}, {10000, 13000, 4, 5}, {8000, 11000, 5, 6}, {6500, 9000, 5, 6},
  };
  for (const Case& c : cases) {
    report::LineColumn lc = report::LineColumnOf({500, 540, 600, 640}, c.w, c.h);
    EXPECT_EQ(lc.line, c.line) << c.w << "x" << c.h;
    EXPECT_EQ(lc.column, c.column) << c.w << "x" << c.h;
  }
}

TEST(ReportTextTest, RemarksBySuggestionClassAndFlags) {
  const std::string blanks(18, ' ');
  struct Case {
    Rec rec;
    std::string remark;
  } cases[] = {
      {{.cls = MarkClass::Suspect, .flags = 0}, blanks},
      {{.cls = MarkClass::Suspect, .flags = 0x1000}, "（表格、公式的序号不正确）"},
      {{.cls = MarkClass::Suspect, .flags = 0x1001}, "（   内文中没出现   ） "},
      {{.cls = MarkClass::Suspect, .flags = 0x2}, "（正文内有目录指示章节,但页码不对） "},
      {{.cls = MarkClass::Suspect, .flags = 0x20}, "（在正文中没有发现目录指示的章节） "},
      {{.cls = MarkClass::Suspect, .flags = 0x40}, "（正文中与目录相关联的章节名称） "},
      {{.cls = MarkClass::Suspect, .flags = 0x4}, "（  标题字体不一致  ）  "},
      {{.cls = MarkClass::Suspect, .flags = 0x18}, "（  标题字号大小不一致 ）  "},
      {{.cls = MarkClass::Suspect, .flags = 0x80}, blanks},
      {{.cls = MarkClass::Error, .flags = 1}, blanks},
      {{.cls = MarkClass::Found, .flags = 1}, blanks},
      {{.cls = MarkClass::Suspect, .sugg = "账户", .flags = 0x1001}, "（建议:账户）    "},
  };
  for (const Case& c : cases) EXPECT_EQ(U(report::Remark(Make(c.rec))), c.remark) << c.rec.flags;
}

TEST(ReportTextTest, TheWordsPlaceInTheSentence) {
  struct Case {
    Rec rec;
    std::vector<std::string> row;  // the sentence row's runs
  } cases[] = {
      // charIndex counts characters; the word follows at once.
      {{.word = "帐号", .sentence = "请输入帐号。", .char_index = 3}, {"请输入", "帐号", "。"}},
      // A word followed by exactly one byte shows nothing after it.
      {{.word = "帐号", .sentence = "请输入帐号!", .char_index = 3}, {"请输入", "帐号"}},
      // CR LF before the word is one two-byte step.
      {{.word = "ab", .sentence = "x\r\nab--", .char_index = 2}, {"x\r\n", "ab", "--"}},
      // Off by a few bytes: the nearby occurrence (any letter case) wins.
      {{.word = "ab", .sentence = "12345ABcd", .char_index = 0}, {"12345", "ab", "cd"}},
      // Ten or more bytes away: the counted place stays.
      {{.word = "ab", .sentence = "0123456789ABcd", .char_index = 0}, {"ab", "23456789ABcd"}},
      // A count past the end stops at the end (the word is shown after the whole sentence).
      {{.word = "zz", .sentence = "甲乙", .char_index = 40}, {"甲乙", "zz"}},
      // The first occurrence near the counted place.
      {{.word = "号", .sentence = "帐号帐号", .char_index = 1}, {"帐", "号", "帐号"}},
      // A doubled mark: the word stands at its own place, the second of the two.
      {{.word = "，", .sentence = "冷清下来，，这是后话", .char_index = 5}, {"冷清下来，", "，", "这是后话"}},
      {{.word = "。", .sentence = "化解了。。，老人们说", .char_index = 4}, {"化解了。", "。", "，老人们说"}},
      {{.word = "ab", .sentence = "xxAByyAB", .char_index = 6}, {"xxAByy", "ab"}},
  };
  for (const Case& c : cases) {
    ReportText text;
    AppendReportEntry(Make(c.rec), 0, 1, 6000, 8000, true, &text);
    std::vector<std::string> got;
    for (const ReportRun& run : text.rows[1].runs) got.push_back(U(run.text));
    EXPECT_EQ(got, c.row) << c.rec.sentence;
  }
  // GBK bytes: "号" is BA C5; in "铺号" (C6 CC BA C5) no match may start inside a character.
  MarkRecord r = Make({.word = "x", .sentence = "x"});
  r.sentence = std::string("\xC6\xCC\xBA\xC5", 4);
  r.word = std::string("\xCC\xBA", 2);  // bytes that straddle the two characters
  r.charIndex = 2;
  EXPECT_EQ(report::WordOffsetInSentence(r), 4u);
}

}  // namespace
}  // namespace quorvex
