// The lists of the list-driven searches and the keyword-position file of a batch find.
#include <gtest/gtest.h>

#include "lexicon/record_cipher.h"
#include "platform/data_lines.h"
#include "platform/file_io.h"
#include "proof/find_lists.h"
#include "proof/keyword_positions.h"
#include "proof/mark_block.h"
#include "tests/support/gbk_text.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::Gbk;

TEST(DataLines, OneReaderStripsTheLineEnds) {
  struct Case {
    std::string text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},             // LF alone, and a last line without a line end
      {"a\r\r\n\r\nb\r", {"a", "", "b"}},  // every CR before the LF, and a final CR
      {"a\rb\n", {"a\rb"}},             // a CR inside a line is a byte of it
      {"", {}},
      {"\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitDataLines(c.text), c.lines) << c.text;
}

TEST(FindLists, KeywordLinesOfOneTo1023Bytes) {
  const std::string longest(1023, 'k'), too_long(1024, 'k');
  const std::string text = Gbk("甲乙") + "\r\n\r\n" + too_long + "\r\n" + longest + "\r\n kg\nlast";
  EXPECT_EQ(ParseKeywordList(text), (std::vector<std::string>{Gbk("甲乙"), longest, " kg", "last"}));

  testing::TempDir dir;
  std::vector<std::string> keywords = {"old"};
  const Status missing = ReadKeywordList(dir.File("none.txt"), &keywords);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("none.txt"), std::string::npos);
  ASSERT_TRUE(ReadKeywordList(dir.Write("list.txt", "x\r\ny\r\n"), &keywords).ok());
  EXPECT_EQ(keywords, (std::vector<std::string>{"x", "y"}));
}

TEST(FindLists, MeasurementSymbolsAreDecipheredLineByLine) {
  const std::vector<std::string> units = {"kg", "km/h", Gbk("℃")};
  std::string stored;
  ASSERT_TRUE(lexicon::EncodeFindLib(units, &stored).ok());
  EXPECT_EQ(ParseMeasurementSymbols(stored), units);
  // Written with LF only, with empty lines between: the same entries.
  std::string lf;
  for (std::string_view line : SplitDataLines(stored)) lf += std::string(line) + "\n\n";
  EXPECT_EQ(ParseMeasurementSymbols(lf), units);

  testing::TempDir dir;
  EXPECT_TRUE(ReadMeasurementSymbols(dir.File("cz/find.lib")).empty());  // missing: none, no error
  EXPECT_EQ(ReadMeasurementSymbols(dir.Write("cz/find.lib", stored)), units);
}

TEST(FindLists, HostileListsReadSafely) {
  const std::string long_line(100 * 1024, 'k');
  const std::string invalid("\xFF\x80\x81\r\x00\x1A\xFE", 7);
  for (const std::string& bytes : {long_line, long_line + "\r\nkg", invalid, std::string("  \r\n \t\r\n")}) {
    for (const std::string& k : ParseKeywordList(bytes)) EXPECT_LE(k.size(), kMaxKeywordBytes);
    for (const std::string& e : ParseMeasurementSymbols(bytes)) EXPECT_EQ(e.find('\0'), std::string::npos);
  }
  EXPECT_EQ(ParseKeywordList(long_line + "\r\nkg"), std::vector<std::string>{"kg"});
  EXPECT_EQ(ParseMeasurementSymbols(long_line).size(), 1u);  // kept whole: the search finds it nowhere
}

MarkRecord Hit(std::string word, int32_t page, int32_t printed) {
  MarkRecord r;
  r.word = std::move(word);
  r.page = page;
  r.printedPage = printed;
  return r;
}

TEST(KeywordPositions, PagesOfEachKeywordInListOrder) {
  MarkBlock block = NewMarkBlock();
  // Page indexes 2, 2, 4 (pages 3, 3, 5) for "kw"; "KW" is the same word; 甲 is found on its
  // printed page 12 or, without one, on page index + 1.
  block.records = {Hit("kw", 2, 30), Hit(Gbk("甲"), 0, 12), Hit("KW", 2, 30), Hit("kw", 4, 50),
                   Hit(Gbk("甲"), 6, kNoPrintedPage)};
  const std::vector<std::string> keywords = {Gbk("甲"), "kw", "none"};
  EXPECT_EQ(KeywordPositionsText(keywords, block, false), Gbk("甲") + ":\r\nP1,P7,\r\nkw:\r\nP3,P5,\r\n");
  EXPECT_EQ(KeywordPositionsText(keywords, block, true), Gbk("甲") + ":\r\nP12,P7,\r\nkw:\r\nP30,P50,\r\n");
  // Case is folded in one-byte letters only: two characters whose trail bytes differ by case
  // are different words.
  block.records = {Hit("\xB0\x41", 0, 1)};
  EXPECT_EQ(KeywordPositionsText({"\xB0\x61"}, block, false), "");

  testing::TempDir dir;
  const std::string path = dir.File("book.pos");
  block.records = {Hit("kw", 2, 1)};
  ASSERT_TRUE(WriteKeywordPositions(path, {"kw"}, block, false).ok());
  std::string written;
  ASSERT_TRUE(ReadFileToString(path, &written).ok());
  EXPECT_EQ(written, "kw:\r\nP3,\r\n");
}

TEST(KeywordPositions, FileBesideThePageFile) {
  EXPECT_EQ(PositionFilePath("/books/book.s2"), "/books/book.pos");
  EXPECT_EQ(PositionFilePath("/books.v2/book"), "/books.v2/book.pos");
  EXPECT_EQ(PositionFilePath("/books/a.b.s72"), "/books/a.b.pos");
}

}  // namespace
}  // namespace quorvex
