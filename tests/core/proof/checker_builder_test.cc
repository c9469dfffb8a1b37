// The checker on page files written by the builder, read by the real text reader: every mark
// sits on the bytes, boxes and pages the file's oracle gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/page_builder.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::FakeLexicon;

using testing::Gbk;

std::vector<MarkRecord> RunAll(CProofChecker& checker) {
  std::vector<MarkRecord> marks;
  for (int guard = 0; guard < 100000; ++guard) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) marks.push_back(m);
  }
  return marks;
}

TEST(CheckerOnBuilderFiles, MarksSitOnTheirBytesBoxesAndPages) {
  for (PageFileKind kind : {PageFileKind(0), PageFileKind(1)}) {
    testing::PageBuilder builder(kind);
    builder.SetAsciiCodes(testing::AsciiCodes::kFullWidth);  // read back as one-byte characters
    if (kind == 1) builder.SetOrigin(100, 50);
    testing::BookStyle style;
    style.columns = 20;
    style.lines = 5;
    style.first_printed_page = 3;
    testing::BookWriter book(&builder, style);
    // The first line holds 18 characters after the indent: "错字" straddles the line end.
    ASSERT_TRUE(book.Paragraph("这是第一段的开头，后面还有好几个字错字在下一行。").ok());
    ASSERT_TRUE(book.Paragraph("ab疑词和（括号没有关上。").ok());
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(book.Paragraph("平常的一句话，没有问题。").ok());
    ASSERT_TRUE(book.Paragraph("后面一页还有错字。").ok());
    book.Finish();
    testing::BuiltPageFile file = builder.Build();
    std::map<size_t, testing::OracleChar> by_offset;
    for (const testing::OracleChar& c : file.chars) by_offset[c.offset] = c;

    FakeLexicon lexicon;
    lexicon.AddWord(Gbk("错字"), 1, {Gbk("正字")});
    lexicon.AddWord(Gbk("疑词"), 2);
    PageMemory memory(file.bytes);
    CProofChecker::Services services;
    services.lexicon = &lexicon;
    services.settings.optionChkChar = true;
    CProofChecker checker(memory, kind, 0, std::move(services));
    checker.ResetMarkQueue();
    std::vector<MarkRecord> marks = RunAll(checker);

    std::vector<std::string> words;
    for (const MarkRecord& m : marks) words.push_back(gbk::ToUtf8(m.word));
    // The unclosed （ is never marked (openers still open at the end are not).
    EXPECT_EQ(words, (std::vector<std::string>{"错字", "疑词", "错字"})) << kind;

    for (const MarkRecord& m : marks) {
      SCOPED_TRACE(gbk::ToUtf8(m.word) + " kind " + std::to_string(kind));
      ASSERT_TRUE(by_offset.count(m.pos[0]));
      const testing::OracleChar& first = by_offset[m.pos[0]];
      EXPECT_EQ(m.page, first.page);
      const int printed = file.page_table[first.page].printed_page;
      EXPECT_EQ(m.printedPage, printed < 0 ? 0x70FF : printed);
      // Each byte's offset is its character cell's; the box covers the first line's part.
      PageRect first_line;
      int wrapped_at = -1;
      for (size_t i = 0; i < m.word.size(); ++i) {
        ASSERT_TRUE(by_offset.count(m.pos[i])) << i;
        const testing::OracleBox& b = by_offset[m.pos[i]].reader_box;
        PageRect r{b.left, b.top, b.right(), b.bottom()};
        if (wrapped_at < 0 && !first_line.IsEmpty() && r.left < first_line.left) wrapped_at = static_cast<int>(i);
        if (wrapped_at < 0) first_line.UnionWith(r);
      }
      EXPECT_EQ(m.rect, first_line);
      EXPECT_EQ(m.wrapPage, -1);
      EXPECT_EQ(m.wrapRect.IsEmpty(), wrapped_at < 0);
      EXPECT_EQ(m.sentence.substr(gbk::OffsetOfChar(m.sentence, m.charIndex), m.word.size()), m.word);
      EXPECT_LE(m.segStart, m.pos[0]);
      EXPECT_EQ(m.flags, 0);
    }
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FALSE(marks[0].wrapRect.IsEmpty()) << "the first 错字 straddles the line end";
    EXPECT_EQ(marks[0].sugg[0], Gbk("正字"));
    EXPECT_EQ(marks[1].charIndex, 2);  // after the two one-byte letters
    EXPECT_GT(marks[2].page, 0);
  }
}

TEST(CheckerOnBuilderFiles, PunctuationKindAndStartInsideASentence) {
  testing::PageBuilder builder(0);
  builder.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
  testing::BookWriter book(&builder, testing::BookStyle());
  ASSERT_TRUE(book.Paragraph("时间是10:30，地点在（城东）。").ok());
  ASSERT_TRUE(book.Paragraph("这里有一个多余的括号）。还有“引号”。").ok());
  book.Finish();
  testing::BuiltPageFile file = builder.Build();
  PageMemory memory(file.bytes);
  FakeLexicon lexicon;
  CProofChecker::Services services;
  services.lexicon = &lexicon;
  services.settings.checkKind = static_cast<uint16_t>(CheckKind::Punctuation);
  CProofChecker checker(memory, 0, 0, std::move(services));
  checker.ResetMarkQueue();
  std::vector<std::string> words;
  std::vector<MarkRecord> marks = RunAll(checker);
  for (const MarkRecord& m : marks) words.push_back(gbk::ToUtf8(m.word));
  EXPECT_EQ(words, (std::vector<std::string>{":", "）"}));
  ASSERT_EQ(marks.size(), 2u);
  // The stray closer's byte offsets are its cell's.
  const std::string close = Gbk("）");
  size_t count = 0;
  for (const testing::OracleChar& c : file.chars) {
    if (static_cast<int32_t>(c.offset) == marks[1].pos[0]) {
      EXPECT_EQ(c.utf8, "）");
      ++count;
    }
  }
  EXPECT_EQ(count, 1u);

  // A checker started in the middle of the second sentence starts at its segment.
  const int32_t inside = static_cast<int32_t>(file.chars[17 + 5].offset);
  CProofChecker::Services again;
  again.lexicon = &lexicon;
  again.settings.checkKind = static_cast<uint16_t>(CheckKind::Punctuation);
  CProofChecker late(memory, 0, inside, std::move(again));
  EXPECT_LE(late.cur_pos(), inside);
  EXPECT_GT(late.cur_pos(), 16);
  late.ResetMarkQueue();
  std::vector<MarkRecord> rest = RunAll(late);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(gbk::ToUtf8(rest.back().word), "）");
}

// In punctuation mode a segment takes in the characters after its sentence end up to the next
// wide character, and the next segment starts behind the sentence end and reads them again:
// a mark there must still reach the run once.
TEST(CheckerOnBuilderFiles, TextReadAgainAfterASentenceEndIsMarkedOnce) {
  testing::PageBuilder builder(0);
  builder.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
  testing::BookWriter book(&builder, testing::BookStyle());
  ASSERT_TRUE(book.Paragraph("事情就化解了。。，老人们说好。").ok());
  ASSERT_TRUE(book.Paragraph("比例是1:2:3:4，照此办理。").ok());
  book.Finish();
  testing::BuiltPageFile file = builder.Build();
  PageMemory memory(file.bytes);
  FakeLexicon lexicon;
  for (const char* pair : {"。。", "。，"}) lexicon.ForbidPair(Gbk(pair));

  struct Case {
    const char* name;
    CheckerSettings settings;
  };
  CheckerSettings punctuation;
  punctuation.checkKind = static_cast<uint16_t>(CheckKind::Punctuation);
  CheckerSettings full;
  full.optionChkChar = true;
  for (const Case& c : {Case{"punctuation", punctuation}, Case{"full", full}}) {
    SCOPED_TRACE(c.name);
    CProofChecker::Services services;
    services.lexicon = &lexicon;
    services.settings = c.settings;
    CProofChecker checker(memory, 0, 0, std::move(services));
    checker.ResetMarkQueue();
    std::vector<std::string> words;
    std::vector<int32_t> positions;
    for (const MarkRecord& m : RunAll(checker)) {
      words.push_back(gbk::ToUtf8(m.word));
      positions.push_back(m.pos[0]);
    }
    // 。。 marks the second stop and 。， the comma; the three colons stand between digits.
    EXPECT_EQ(words, (std::vector<std::string>{"。", "，", ":", ":", ":"}));
    std::vector<int32_t> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "a mark came twice";
  }
}

}  // namespace
}  // namespace quorvex
