// The report files: the text report against its golden file, the RTF report's escaping and
// structure, writing and its failures, and the RTF read back by a real RTF reader.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lexicon/korv_api.h"
#include "page/page_memory.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/check_kind.h"
#include "proof/document_marks.h"
#include "proof/korv_check_lexicon.h"
#include "proof/proof_checker.h"
#include "proof/report_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::Gbk;

std::string DataFile(const std::string& name) {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/tests/data/reports/" + name;
}

struct Rec {
  MarkClass cls = MarkClass::Error;
  std::string word = {};
  std::string sentence = {};
  int char_index = 0;
  int page = 0;
  int printed = 1;
  int top = 0, left = 0;
  std::string sugg = {};
  int side = 0;
  int line_start = kNoLineStart;
  int seg_start = 0;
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
  m.flags = 0;
  m.sourceSide = r.side;
  m.lineStart = r.line_start;
  m.segStart = r.seg_start;
  return m;
}

// The sample report: an Error with a suggestion and the start of its line, a source-side mark
// (never written), a Suspect without a printed page, a find hit, and a word whose offset lies
// past its sentence.
MarkBlock SampleBlock() {
  MarkBlock b = NewMarkBlock();
  b.header.startPage = 1;
  b.records.push_back(Make({.word = "帐号", .sentence = "请输入帐号。", .char_index = 3, .top = 540, .left = 500,
                            .sugg = "账号", .line_start = 100, .seg_start = 140}));
  b.records.push_back(Make({.word = "帐号", .sentence = "帐号", .side = 1}));
  b.records.push_back(Make({.cls = MarkClass::Suspect, .word = "登陆", .sentence = "请先登陆系统", .char_index = 2,
                            .page = 4, .printed = kNoPrintedPage, .top = 1080, .left = 216}));
  b.records.push_back(Make({.cls = MarkClass::Found, .word = "Quorvex", .sentence = "about quorvex", .char_index = 6,
                            .page = 1, .printed = 2}));
  b.records.push_back(Make({.word = "错字", .sentence = "短句", .char_index = 5}));
  RecountMarks(b);
  return b;
}

// Page text of the sample's only line start.
std::string SampleRange(int32_t from, int32_t to) {
  return from == 100 && to == 140 ? Gbk("用户登录：") : std::string("?");
}

TEST(ReportFileTest, TheTextReportMatchesItsGoldenFile) {
  std::string golden;
  ASSERT_TRUE(ReadFileToString(DataFile("sample_report.txt"), &golden).ok());
  EXPECT_EQ(TxtReportBytes("/books/_sample.txt", SampleBlock(), 6000, 8000, SampleRange), golden);
  // Without page text no line start is written.
  std::string bare = TxtReportBytes("/books/_sample.txt", SampleBlock(), 6000, 8000, nullptr);
  EXPECT_EQ(bare.find(Gbk("用户登录")), std::string::npos);
  EXPECT_EQ(TxtReportBytes("/r.txt", NewMarkBlock(), 6000, 8000, nullptr), "/r.txt\r\n\r\n");
}

TEST(ReportFileTest, RtfEscapingOfEveryByteThatIsNotPlainText) {
  struct Case {
    std::string text;
    int start, end, cls;
    std::string rtf;
  } cases[] = {
      {"", 0, 0, 1, ""},
      {"a\\b", 0, 0, 0, "a\\\\b"},
      {"{x}", 0, 0, 0, "\\{x\\}"},
      {"\xB0\xA1x", 0, 2, 1, "\\cf2 \\'b0\\'a1\\cf0 x"},
      {"\xB0\xA1x", 0, 2, 2, "\\cf1 \\'b0\\'a1\\cf0 x"},
      {"\xB0\xA1x", 0, 2, 0, "\\'b0\\'a1x"},
      {"ab", 0, 2, 1, "\\cf2 ab"},  // the end at the text's end: no switch back inside
      // Trail bytes that look like "\", "{" and "}" are escaped as bytes of their character.
      {"\x81\x5C\x81\x7B\x81\x7D", 0, 0, 0, "\\'81\\'5c\\'81\\'7b\\'81\\'7d"},
      // A lone byte of 0x80 or more at the end.
      {"a\xC8", 0, 0, 0, "a\\'c8"},
      {"r\r\n", 0, 0, 0, "r\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(RtfEscapeLine(c.text, c.start, c.end, c.cls), c.rtf) << c.rtf;
}

TEST(ReportFileTest, TheRtfReportsStructureAndItsEntries) {
  const std::string rtf = RtfReportBytes("/books/{a}\\_sample.rtf", SampleBlock(), 6000, 8000, SampleRange);
  const std::string head =
      "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl \r\n"
      "{\\f0\\fnil\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue255;\\red255\\green0\\blue0;}\r\n"
      "\\uc1\\pard\\lang2052\\ulnone\\f0\\fs23\r\n"
      "/books/\\{a\\}\\\\_sample.rtf\\par\r\n \\par\r\n";
  ASSERT_EQ(rtf.substr(0, head.size()), head);
  const std::string first_entry =
      "1.\\'b4\\'ed\\'b4\\'ca:  \\cf2 \\'d5\\'ca\\'ba\\'c5\\cf0 \\'a3\\'a8\\'bd\\'a8\\'d2\\'e9:\\'d5\\'cb\\'ba\\'c5\\'a3\\'a9"
      "      \\'b5\\'da1\\'a3\\'a81\\'a3\\'a9\\'d2\\'b3   \\'a3\\'a84\\'d0\\'d0,4\\'c1\\'d0\\'a3\\'a9\\par\r\n\\tab "
      "\\'d3\\'c3\\'bb\\'a7\\'b5\\'c7\\'c2\\'bc\\'a3\\'ba"      // the line's start: 用户登录：
      "\\'c7\\'eb\\'ca\\'e4\\'c8\\'eb\\cf2 \\'d5\\'ca\\'ba\\'c5\\cf0 \\'a1\\'a3"  // 请输入 帐号 。
      "\\cf0 \\par\r\n\\par\r\n";
  EXPECT_EQ(rtf.substr(head.size(), first_entry.size()), first_entry);
  // The find hit is magenta, the Suspect magenta, and the word past its sentence follows it.
  EXPECT_NE(rtf.find("3.\\'b2\\'e9\\'b5\\'bd\\'b4\\'ca:  \\cf1 Quorvex\\cf0 "), std::string::npos);
  EXPECT_NE(rtf.find("\\tab \\'b6\\'cc\\'be\\'e4\\cf2 \\'b4\\'ed\\'d7\\'d6\\cf0 \\par\r\n"), std::string::npos);
  EXPECT_EQ(rtf.find("\\'d5\\'ca\\'ba\\'c5\\par"), std::string::npos);  // the source-side mark
  EXPECT_EQ(rtf.substr(rtf.size() - 7), "\\par\r\n}");

  // Braces and backslashes of page text and words are escaped; the text report keeps them.
  MarkBlock b = NewMarkBlock();
  b.records.push_back(Make({.word = "a\\b", .sentence = "x{a\\b}", .char_index = 2, .line_start = 0, .seg_start = 8}));
  auto braces = [](int32_t, int32_t) { return std::string("f{x}\\"); };
  const std::string escaped = RtfReportBytes("/r.rtf", b, 6000, 8000, braces);
  EXPECT_NE(escaped.find("\\cf2 a\\\\b\\cf0 "), std::string::npos);
  EXPECT_NE(escaped.find("\\tab f\\{x\\}\\\\x\\{\\cf2 a\\\\b\\cf0 \\}"), std::string::npos);
  const std::string txt = TxtReportBytes("/r.txt", b, 6000, 8000, braces);
  EXPECT_NE(txt.find("f{x}\\x{" + Gbk("【") + "a\\b" + Gbk("】") + "}"), std::string::npos);
}

// Only records whose valid is exactly 1 and that are page-side are written, numbered without
// gaps: a cleared mark (0) and any other value are left out of both files.
TEST(ReportFileTest, OnlyValidPageSideRecordsAreWrittenNumberedWithoutGaps) {
  MarkBlock b = NewMarkBlock();
  b.records.push_back(Make({.word = "甲甲", .sentence = "甲甲"}));
  b.records.push_back(Make({.word = "乙乙", .sentence = "乙乙", .valid = 0}));
  b.records.push_back(Make({.word = "丙丙", .sentence = "丙丙", .valid = 2}));
  b.records.push_back(Make({.word = "丁丁", .sentence = "丁丁", .side = 1}));
  b.records.push_back(Make({.cls = MarkClass::Suspect, .word = "戊戊", .sentence = "戊戊", .valid = -1}));
  b.records.push_back(Make({.cls = MarkClass::Suspect, .word = "己己", .sentence = "己己"}));
  RecountMarks(b);
  const std::string txt = gbk::ToUtf8(TxtReportBytes("/r.txt", b, 6000, 8000, nullptr));
  EXPECT_NE(txt.find("1.错词:  【甲甲】"), std::string::npos) << txt;
  EXPECT_NE(txt.find("2.疑错:  〖己己〗"), std::string::npos) << txt;
  const std::string rtf = RtfReportBytes("/r.rtf", b, 6000, 8000, nullptr);
  EXPECT_NE(rtf.find("2.\\'d2\\'c9\\'b4\\'ed:  \\cf1 \\'bc\\'ba\\'bc\\'ba\\cf0 "), std::string::npos);
  for (const char* left_out : {"乙乙", "丙丙", "丁丁", "戊戊", "3."}) {
    EXPECT_EQ(txt.find(left_out), std::string::npos) << left_out;
    if (std::string(left_out) != "3.") EXPECT_EQ(rtf.find(RtfEscapeLine(Gbk(left_out), 0, 0, 0)), std::string::npos) << left_out;
  }
  EXPECT_EQ(rtf.find("3."), std::string::npos);
}

// A block whose start page was never set (0x70FF, as every run leaves it) counts from 1 for a
// record without a printed page of its own; one that was set counts from it.
TEST(ReportFileTest, AStartPageOfNoneCountsAsOne) {
  MarkBlock b = NewMarkBlock();
  ASSERT_EQ(b.header.startPage, kNoPrintedPage);
  b.records.push_back(Make({.word = "错字", .sentence = "错字", .page = 1, .printed = kNoPrintedPage}));
  b.records.push_back(Make({.word = "别字", .sentence = "别字", .page = 3, .printed = 9}));
  RecountMarks(b);
  std::string txt = gbk::ToUtf8(TxtReportBytes("/r.txt", b, 6000, 8000, nullptr));
  EXPECT_NE(txt.find("第2（2）页"), std::string::npos) << txt;
  EXPECT_NE(txt.find("第4（9）页"), std::string::npos) << txt;
  const std::string rtf = RtfReportBytes("/r.rtf", b, 6000, 8000, nullptr);
  EXPECT_NE(rtf.find("\\'b5\\'da2\\'a3\\'a82\\'a3\\'a9\\'d2\\'b3"), std::string::npos);  // 第2（2）页
  b.header.startPage = 5;
  txt = gbk::ToUtf8(TxtReportBytes("/r.txt", b, 6000, 8000, nullptr));
  EXPECT_NE(txt.find("第2（6）页"), std::string::npos) << txt;
}

TEST(ReportFileTest, WritingReplacesTheFileWholeAndAFailureIsReported) {
  testing::TempDir dir;
  const MarkBlock block = SampleBlock();
  const std::string txt = dir.Write("_sample.txt", "old");
  ASSERT_TRUE(WriteTxtReport(txt, &block, 6000, 8000, SampleRange).ok());
  std::string written;
  ASSERT_TRUE(ReadFileToString(txt, &written).ok());
  EXPECT_EQ(written, TxtReportBytes(txt, block, 6000, 8000, SampleRange));

  const std::string rtf = dir.File("_sample.rtf");
  ASSERT_TRUE(WriteRtfReport(rtf, &block, 6000, 8000, SampleRange).ok());
  ASSERT_TRUE(ReadFileToString(rtf, &written).ok());
  EXPECT_EQ(written, RtfReportBytes(rtf, block, 6000, 8000, SampleRange));

  // No results, or results of no records: nothing is written, and a file already there is
  // left as it is. A folder that does not exist: an error naming the file.
  EXPECT_TRUE(WriteRtfReport(dir.File("none.rtf"), nullptr, 6000, 8000, nullptr).ok());
  EXPECT_FALSE(FileExists(dir.File("none.rtf")));
  const MarkBlock empty = NewMarkBlock();
  EXPECT_TRUE(WriteRtfReport(dir.File("empty.rtf"), &empty, 6000, 8000, nullptr).ok());
  EXPECT_TRUE(WriteTxtReport(dir.File("empty.txt"), &empty, 6000, 8000, nullptr).ok());
  EXPECT_FALSE(FileExists(dir.File("empty.rtf")));
  EXPECT_FALSE(FileExists(dir.File("empty.txt")));
  EXPECT_TRUE(WriteTxtReport(txt, &empty, 6000, 8000, nullptr).ok());
  ASSERT_TRUE(ReadFileToString(txt, &written).ok());
  EXPECT_EQ(written, TxtReportBytes(txt, block, 6000, 8000, SampleRange));
  Status s = WriteTxtReport(dir.File("missing/r.txt"), &block, 6000, 8000, nullptr);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("missing/r.txt"), std::string::npos);

  EXPECT_EQ(DefaultReportPath("/s2/book.s2", ".rtf"), "/s2/_book.rtf");
  EXPECT_EQ(DefaultReportPath("/s2/book", ".txt"), "/s2/_book.txt");
}

// The text LibreOffice reads from an RTF file (UTF-8), or nullopt with the reason when it
// is not installed or fails. Runs of blanks come back as blanks.
std::optional<std::string> ReadWithLibreOffice(const testing::TempDir& dir, const std::string& rtf, std::string* why) {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) {
    *why = "LibreOffice (soffice) is not installed: the RTF is not read back";
    return std::nullopt;
  }
  QProcess p;
  p.start(office, {QStringLiteral("-env:UserInstallation=file://") + QString::fromStdString(dir.File("profile")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                   QStringLiteral("--outdir"), QString::fromStdString(dir.File("out")), QString::fromStdString(rtf)});
  if (!p.waitForFinished(120000)) {
    *why = "LibreOffice did not finish";
    return std::nullopt;
  }
  const std::string name = rtf.substr(rtf.rfind('/') + 1);
  std::string text;
  if (!ReadFileToString(dir.File("out/" + name.substr(0, name.rfind('.')) + ".txt"), &text).ok()) {
    *why = "LibreOffice wrote no text: " + p.readAllStandardError().toStdString();
    return std::nullopt;
  }
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // The text export writes a run of blanks as a six-per-em space (U+2006) before each blank.
  for (size_t k = text.find("\xE2\x80\x86"); k != std::string::npos; k = text.find("\xE2\x80\x86", k)) text.erase(k, 3);
  return text;
}

// Asserts that `lines` occur in `text` in this order.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing: " << line << "\nin:\n" << text;
    at = found + line.size();
  }
}

// The RTF report opened by LibreOffice gives back every entry's text.
TEST(ReportFileTest, ARealRtfReaderReadsTheReportsText) {
  testing::TempDir dir;
  const MarkBlock block = SampleBlock();
  const std::string rtf = dir.File("_sample.rtf");
  ASSERT_TRUE(WriteRtfReport(rtf, &block, 6000, 8000, SampleRange).ok());
  std::string why;
  std::optional<std::string> text = ReadWithLibreOffice(dir, rtf, &why);
  if (!text) GTEST_SKIP() << why;
  const std::string blanks(18, ' ');
  ExpectLinesInOrder(*text, {
                                rtf,
                                "1.错词:  帐号（建议:账号）      第1（1）页   （4行,4列）",
                                "\t用户登录：请输入帐号。",
                                "2.疑错:  登陆" + blanks + "  第5（5）页   （8行,2列）",
                                "\t请先登陆系统",
                                "3.查到词:  Quorvex" + blanks + "  第2（2）页   （0行,0列）",
                                "\tabout quorvex",
                                "4.错词:  错字" + blanks + "  第1（1）页   （0行,0列）",
                                "\t短句错字",
                            });
}

// The marks of a full check (punctuation included) of the bundled sample book, as the run
// leaves them: sorted, merged, with their line starts, and the start page as a run sets it.
std::optional<MarkBlock> SampleBookMarks(const PageMemory& memory, PageFileKind kind) {
  if (!KorvInit(QUORVEX_DATA_DIR).ok()) return std::nullopt;
  KorvCheckLexicon lexicon;
  DocumentMarks marks;
  marks.InitResultsBlock();
  CProofChecker::Services services;
  services.lexicon = &lexicon;
  services.settings.checkKind = static_cast<uint16_t>(CheckKind::Full);
  services.settings.optionChkChar = true;
  CProofChecker checker(memory, kind, 0, std::move(services));
  checker.ResetMarkQueue();
  for (int guard = 0; guard < 1000000; ++guard) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) marks.AppendRunRecord(m);
  }
  marks.CloseResultsRun(memory, kind);
  if (!marks.results()) return std::nullopt;
  return *marks.results();
}

std::optional<std::string> SampleBookBytes() {
  std::string bytes;
  if (!ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/sample.s2", &bytes).ok()) return std::nullopt;
  return bytes;
}

// The text report of the sample book's marks: the doubled punctuation marks bracket their own
// (second) character, and pages without a printed number count from 1 although the run left
// the block's start page at "none".
TEST(ReportFileTest, TheSampleBooksTextReportBracketsTheMarkedCharacterAndCountsPagesFromOne) {
  std::optional<std::string> bytes = SampleBookBytes();
  if (!bytes) GTEST_SKIP() << "the sample book was not built";
  const PageMemory memory(*bytes);
  std::optional<MarkBlock> block = SampleBookMarks(memory, 0);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->header.startPage, kNoPrintedPage);
  const std::string txt = gbk::ToUtf8(
      TxtReportBytes("/r.txt", *block, memory.page_width(), memory.page_height(), PageRangeText(memory, 0)));
  EXPECT_NE(txt.find("冷清下来，【，】"), std::string::npos) << txt;
  EXPECT_NE(txt.find("化解了。【。】，"), std::string::npos) << txt;
  EXPECT_EQ(txt.find("冷清下来【，】，"), std::string::npos);
  EXPECT_EQ(txt.find("化解了【。】。"), std::string::npos);
  // The sample has no printed page numbers: every entry shows 第N（N）页.
  int places = 0;
  for (size_t at = txt.find("第"); at != std::string::npos; at = txt.find("第", at + 1)) {
    int page = 0, printed = 0;
    if (std::sscanf(txt.c_str() + at, "第%d（%d）页", &page, &printed) != 2) continue;
    EXPECT_EQ(printed, page) << txt.substr(at, 40);
    ++places;
  }
  EXPECT_GE(places, 5);
}

// The marks of a full check of the bundled sample book, written as RTF and read back by
// LibreOffice, give the entries of the text report of the same marks, without its brackets.
TEST(ReportFileTest, TheSampleBooksMarksReadBackFromTheRtfReport) {
  std::optional<std::string> bytes = SampleBookBytes();
  if (!bytes) GTEST_SKIP() << "the sample book was not built";
  const PageMemory memory(*bytes);
  const PageFileKind kind = 0;
  std::optional<MarkBlock> marks = SampleBookMarks(memory, kind);
  ASSERT_TRUE(marks.has_value());
  const MarkBlock& block = *marks;
  ASSERT_GE(block.count(), 5);

  testing::TempDir dir;
  const std::string rtf = dir.File("_sample.rtf");
  const ReportRangeText range = PageRangeText(memory, kind);
  ASSERT_TRUE(WriteRtfReport(rtf, &block, memory.page_width(), memory.page_height(), range).ok());
  std::string why;
  std::optional<std::string> text = ReadWithLibreOffice(dir, rtf, &why);
  if (!text) GTEST_SKIP() << why;

  // Each entry of the text report: its first line, and its sentence line after the label.
  const std::string txt = gbk::ToUtf8(TxtReportBytes(rtf, block, memory.page_width(), memory.page_height(), range));
  std::vector<std::string> lines = {rtf};
  auto unbracket = [](std::string s) {
    for (const char* b : {"【", "】", "〖", "〗"})
      for (size_t k = s.find(b); k != std::string::npos; k = s.find(b)) s.erase(k, std::string(b).size());
    return s;
  };
  size_t entries = 0;
  for (size_t at = txt.find("\r\n\r\n") + 4; at < txt.size();) {
    const size_t end = txt.find("\r\n\r\n", at);
    const std::string entry = txt.substr(at, end - at);
    const size_t split = entry.find("\r\n");
    lines.push_back(unbracket(entry.substr(0, split)));
    const std::string label = "   原句：";
    lines.push_back("\t" + unbracket(entry.substr(split + 2 + label.size())));
    ++entries;
    at = end + 4;
  }
  EXPECT_GE(entries, 5u);
  ExpectLinesInOrder(*text, lines);
}

}  // namespace
}  // namespace quorvex
