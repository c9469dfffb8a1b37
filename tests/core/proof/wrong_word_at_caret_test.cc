#include "proof/wrong_word_at_caret.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/gbk.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::Gbk;

struct Book {
  testing::BuiltPageFile file;
  PageMemory memory;
  size_t line2 = 0;  // byte offset of the second line's Baseline
};

// Two lines; the sentence 甲乙丙甲乙丁啊啊。 runs from the first line onto the second.
Book MakeBook() {
  testing::PageBuilder b(0);
  b.PrintedPage(5);
  b.TextLine(400, 400, "前言。甲乙丙甲");
  Book book;
  book.line2 = 2 * b.Baseline(562);
  b.Text(400, "乙丁啊啊。");
  b.PageEnd();
  b.DataEnd();
  book.file = b.Build();
  book.memory = PageMemory(book.file.bytes);
  return book;
}

TEST(MarkWrongWordAtCaret, MarksTheFirstOccurrenceInTheCaretSegment) {
  Book book = MakeBook();
  std::vector<testing::OracleChar> chars = book.file.chars;
  const int32_t caret = static_cast<int32_t>(chars[8].offset);  // 丁, on the second line
  std::optional<MarkRecord> m = BuildWrongWordAtCaret(book.memory, 0, 0, caret, Gbk("甲乙"));
  ASSERT_TRUE(m);
  // The earlier occurrence (the first 甲乙, before the caret) is the one marked.
  EXPECT_EQ(m->pos[0], static_cast<int32_t>(chars[3].offset));
  EXPECT_EQ(m->pos[2], static_cast<int32_t>(chars[4].offset));
  EXPECT_EQ(m->charIndex, 0);
  EXPECT_EQ(m->markClass, 1);
  EXPECT_EQ(m->flags, 0);
  EXPECT_EQ(m->printedPage, 5);
  EXPECT_EQ(m->rect.left, chars[3].reader_box.left);
  EXPECT_EQ(m->rect.right, chars[4].reader_box.right());
  EXPECT_EQ(m->sentence, Gbk("甲乙丙甲乙丁啊啊。"));

  // A word across the line end: the box stops at the wrap.
  std::optional<MarkRecord> wrapped = BuildWrongWordAtCaret(book.memory, 0, 0, caret, Gbk("甲乙丁"));
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->pos[0], static_cast<int32_t>(chars[6].offset));
  EXPECT_EQ(wrapped->rect.right, chars[6].reader_box.right());
  EXPECT_EQ(wrapped->wrapPage, -1);

  // Not there, or only inside characters (B0A1 B0A1 holds A1B0 at byte 1): no mark.
  EXPECT_FALSE(BuildWrongWordAtCaret(book.memory, 0, 0, caret, Gbk("前言")));
  EXPECT_FALSE(BuildWrongWordAtCaret(book.memory, 0, 0, caret, "\xA1\xB0"));
  EXPECT_FALSE(BuildWrongWordAtCaret(book.memory, 0, 0, caret, ""));
  // A caret line start past the data, or a caret before it: the walk still ends.
  EXPECT_FALSE(BuildWrongWordAtCaret(book.memory, 0, 1 << 30, 1 << 30, Gbk("甲乙")));
}

// The walk to the caret's segment starts at the caret line's start (never before the header):
// from the second line's Baseline the segment is the rest of the sentence on that line.
TEST(MarkWrongWordAtCaret, TheWalkStartsAtTheCaretLinesStart) {
  Book book = MakeBook();
  const std::vector<testing::OracleChar>& chars = book.file.chars;
  const int32_t caret = static_cast<int32_t>(chars[8].offset);  // 丁
  const int32_t line2 = static_cast<int32_t>(book.line2);
  ASSERT_EQ(static_cast<int32_t>(chars[7].offset), line2 + 4);  // 乙, the second line's first
  struct Case {
    int32_t line_start;
    const char* word;
    int32_t seg_start;  // -1: no mark
    int32_t char_index;
    const char* sentence;
  } cases[] = {
      // From the header's end (a line start of 0 or inside the header): the whole sentence.
      {0, "丁啊", static_cast<int32_t>(chars[3].offset), 5, "甲乙丙甲乙丁啊啊。"},
      {8, "丁啊", static_cast<int32_t>(chars[3].offset), 5, "甲乙丙甲乙丁啊啊。"},
      // From the second line: its part of the sentence only.
      {line2, "丁啊", line2 + 4, 1, "乙丁啊啊。"},
      {line2, "乙丁", line2 + 4, 0, "乙丁啊啊。"},
      {line2, "甲乙", -1, 0, ""},
      {line2 + 4, "丁啊", line2 + 4, 1, "乙丁啊啊。"},
  };
  for (const Case& c : cases) {
    std::optional<MarkRecord> m = BuildWrongWordAtCaret(book.memory, 0, c.line_start, caret, Gbk(c.word));
    if (c.seg_start < 0) {
      EXPECT_FALSE(m) << c.line_start << " " << c.word;
      continue;
    }
    ASSERT_TRUE(m) << c.line_start << " " << c.word;
    EXPECT_EQ(m->segStart, c.seg_start) << c.line_start << " " << c.word;
    EXPECT_EQ(m->charIndex, c.char_index) << c.line_start << " " << c.word;
    EXPECT_EQ(m->sentence, Gbk(c.sentence)) << c.line_start << " " << c.word;
  }
}

TEST(MarkWrongWordAtCaret, IntoTheResultsBlock) {
  Book book = MakeBook();
  const int32_t caret = static_cast<int32_t>(book.file.chars[8].offset);
  const int32_t at = static_cast<int32_t>(book.file.chars[3].offset);
  DocumentMarks marks;
  ASSERT_TRUE(MarkWrongWordAtCaret(marks, book.memory, 0, 0, caret, Gbk("甲乙")));
  ASSERT_TRUE(marks.results());
  EXPECT_EQ(marks.results()->count(), 1);
  EXPECT_EQ(marks.results()->header.errors, 1);
  ASSERT_TRUE(MarkWrongWordAtCaret(marks, book.memory, 0, 0, caret, Gbk("甲乙")));
  EXPECT_EQ(marks.results()->count(), 1);
  EXPECT_EQ(marks.results()->header.errors, 1);

  // Over a suspect of the same word at the same place: one Error.
  DocumentMarks with_suspect;
  with_suspect.SetResults(testing::MakeBlock({{.first = at - 100}, {.first = at, .word = Gbk("甲乙")}, {.first = at + 50}}));
  ASSERT_TRUE(MarkWrongWordAtCaret(with_suspect, book.memory, 0, 0, caret, Gbk("甲乙")));
  EXPECT_EQ(with_suspect.results()->count(), 3);
  EXPECT_EQ(with_suspect.results()->header.errors, 1);
  EXPECT_EQ(with_suspect.results()->header.suspects, 2);
  EXPECT_EQ(with_suspect.report_sel, 1);

  // While a run owns the results nothing changes.
  DocumentMarks running;
  running.InitResultsBlock();
  EXPECT_FALSE(MarkWrongWordAtCaret(running, book.memory, 0, 0, caret, Gbk("甲乙")));
  EXPECT_EQ(running.results()->count(), 0);
}

}  // namespace
}  // namespace quorvex
