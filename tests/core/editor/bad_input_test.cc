// Texts no editor should choke on: every byte is kept, every walk ends.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_messages.h"
#include "editor/text_layout.h"
#include "editor/text_store.h"

namespace quorvex {
namespace {

// Steps the text character by character from its start; the count of steps, bounded so that a
// walk that does not end fails instead of hanging.
int64_t WalkChars(TextStore& store) {
  int64_t steps = 0;
  CTextPos pos = store.Begin();
  while (store.GetCharAt(pos) != 0 && steps <= store.GetTextLength()) {
    const CTextPos next = store.NextCharPos(pos);
    EXPECT_TRUE(pos.IsBefore(next));
    pos = next;
    ++steps;
  }
  return steps;
}

std::string Repeat(const std::string& unit, size_t times) {
  std::string s;
  for (size_t i = 0; i < times; ++i) s += unit;
  return s;
}

TEST(EditorBadInput, EveryByteKeptAndEveryWalkEnds) {
  struct Case {
    const char* what;
    std::string text;
    int32_t paragraphs;
    int32_t lines;     // at wrap 40 (80 columns)
    int64_t chars;     // character steps before the end (or the first NUL)
  } cases[] = {
      {"NUL byte inside", std::string("ab\0cd\r\nef", 9), 1, 1, 2},
      {"lone lead byte at the end", "abc\xB0", 1, 1, 4},
      {"byte 0x80 at the end", "abc\x80", 1, 1, 4},
      {"lead byte before CR LF", "\xB0\r\n\xB0", 2, 2, 3},
      {"only CRs", std::string(1000, '\r'), 1001, 1001, 1000},
      {"only LFs", std::string(1000, '\n'), 1, 13, 1000},  // 1000 columns of LF
      {"line longer than a block", Repeat("\xD6\xD0", 40001), 1, 1001, 40001},
      {"odd line longer than a block", "a" + Repeat("\xD6\xD0", 40000), 1, 1001, 40001},
      {"invalid bytes only", Repeat("\x80\xFF", 20000), 1, 1001, 40000},  // last line full
  };
  for (const auto& c : cases) {
    TextStore store;
    TextLayout layout(store);
    ASSERT_TRUE(store.Assign(c.text).ok()) << c.what;
    layout.SetWrapWidth(40);
    ASSERT_TRUE(layout.BuildParagraphTable().ok()) << c.what;
    EXPECT_EQ(layout.ParagraphCount(), c.paragraphs) << c.what;
    EXPECT_EQ(layout.GetLineCount(), c.lines) << c.what;
    EXPECT_EQ(WalkChars(store), c.chars) << c.what;
    EXPECT_TRUE(store.Text() == c.text) << c.what;
    EXPECT_EQ(store.GetTextLength(), static_cast<TextOffset>(c.text.size())) << c.what;
    // Stepping display lines agrees with the table and always moves on.
    int32_t lines = 1;
    for (CTextPos pos = store.Begin(), next; !(next = layout.NextLinePos(pos)).IsNone();
         pos = next, ++lines) {
      ASSERT_TRUE(pos.IsBefore(next)) << c.what << " line " << lines;
    }
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(EditorBadInput, TooManyLineEndsKeepsTheText) {
  // 400,000 CRs: more paragraphs than a text may have.
  const std::string text(400000, '\r');
  TextStore store;
  TextLayout layout(store);
  ASSERT_TRUE(store.Assign(text).ok());
  const Status status = layout.BuildParagraphTable();
  EXPECT_EQ(status.message(), editor_messages::kTooManyParagraphs);
  EXPECT_EQ(layout.ParagraphCount(), MAX_PARAGRAPHS);
  EXPECT_TRUE(store.Text() == text);
  EXPECT_FALSE(store.IsModified());
}

TEST(EditorBadInput, LongParagraphIsReadableButNotCopiedWhole) {
  const std::string text = "x" + Repeat("\xD6\xD0", 50000) + "\r\nend";
  TextStore store;
  TextLayout layout(store);
  ASSERT_TRUE(store.Assign(text).ok());
  ASSERT_TRUE(layout.BuildParagraphTable().ok());
  std::string out = "stale";
  EXPECT_EQ(layout.GetParagraphText(&out, 0).message(), editor_messages::kRangeTooLong);
  EXPECT_EQ(out, "");
  EXPECT_TRUE(store.CopyOut(store.Begin(), text.size()) == text);
  ASSERT_TRUE(layout.GetParagraphText(&out, 1).ok());
  EXPECT_EQ(out, "end");
}

}  // namespace
}  // namespace quorvex
