// One-step corrections: the library's answer cut into at most five bounded entries, the menu
// item text, and the replacement of the selection without the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/correction_suggestions.h"
#include "editor/source_editor.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

// Each row goes through ParseSuggestions in a fresh buffer. Blanks after a separator are dropped:
// the two blanks before the second phrase of the first row vanish, while the blank opening " a"
// stays. Two separators in a row give an empty entry that still takes its place, so "b" in "a''b"
// comes third.
TEST(CorrectionSuggestions, ParseTable) {
  struct Case {
    std::string answer;
    // Entry i is expected in buffer slot i + 1; places the answer does not fill must be empty.
    std::array<std::string, 5> entries;
  } cases[] = {
      {Gbk("按部就班'  一鼓作气"), {Gbk("按部就班"), Gbk("一鼓作气"), "", "", ""}},
      {"a''b", {"a", "", "b", "", ""}},
      {" a", {" a", "", "", "", ""}},                  // blanks at the very start stay
      {"1'2'3'4'5'6'7", {"1", "2", "3", "4", "5"}},     // at most five
      {"\xB0\x27" "x'y", {"\xB0\x27" "x", "y", "", "", ""}},  // a "'" inside a pair is no separator
      {std::string(70, 'z') + "'q", {std::string(63, 'z'), "q", "", "", ""}},
      {"a" + Gbk("中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中"), {"a" + Gbk("中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中"), "", "", "", ""}},  // cut on a boundary
  };
  for (const Case& c : cases) {
    SuggestionBuffer b;
    // Slot 0 holds the word being corrected, so parsing must leave it alone.
    b[0] = "w";
    ParseSuggestions(c.answer, &b);
    EXPECT_EQ(b[0], "w");
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(b[i + 1], c.entries[i]) << c.answer << " entry " << i + 1;
  }
}

// The three calls cover an empty word, an answer, and a library that finds nothing. The first
// leaves old entries standing; the last clears them.
TEST(CorrectionSuggestions, LibraryCall) {
  SuggestionBuffer b;
  b[1] = "old";
  int calls = 0;
  auto suggest = [&](const char* word, char* out) {
    ++calls;
    EXPECT_STREQ(word, "ab");
    std::strcpy(out, "x' y");
    return 2;
  };
  GetCorrectionSuggestions(&b, suggest);
  EXPECT_EQ(calls, 0) << "no word, no call";
  EXPECT_EQ(b[1], "old");
  b[0] = "ab";
  GetCorrectionSuggestions(&b, suggest);
  EXPECT_EQ(b[1], "x");
  EXPECT_EQ(b[2], "y");
  GetCorrectionSuggestions(&b, [](const char*, char*) { return 0; });
  EXPECT_EQ(b[1], "") << "entries emptied when the library has none";
  EXPECT_EQ(SuggestionItemText("x"), Gbk("改为:( x )"));
  EXPECT_TRUE(IsOrderNote(Gbk("应在<图1>之前")));
  // Both texts begin with the same character, so that character alone does not make a note.
  EXPECT_FALSE(IsOrderNote(Gbk("应该")));
}

TEST(CorrectionSuggestions, ReplaceSelectionReselectsTheNewText) {
  struct Case {
    std::string text, select, replacement, after;
    // Counted in bytes, two for each Chinese character: four characters give 8, three give 6.
    TextOffset sel_len;
  } cases[] = {
      {Gbk("孩子们迫不急待地跑"), Gbk("迫不急待"), Gbk("迫不及待"), Gbk("孩子们迫不及待地跑"), 8},
      {Gbk("甲乙丙"), Gbk("乙"), Gbk("乙乙乙"), Gbk("甲乙乙乙丙"), 6},   // longer: covers the new text
      {Gbk("甲乙丙"), Gbk("乙"), Gbk("应在<图1>之前"), Gbk("甲乙丙"), 2},  // a note changes nothing
  };
  for (const Case& c : cases) {
    SourceEditor e;
    e.SetFontMetrics(8, 16);
    e.SetClientSize(640, 170);
    ASSERT_TRUE(e.SetText(c.text).ok());
    const TextOffset at = static_cast<TextOffset>(c.text.find(c.select));
    e.SelectRange(at, at + static_cast<TextOffset>(c.select.size()));
    // A note also returns ok, so only the unchanged text and selection show that nothing was
    // replaced.
    ASSERT_TRUE(ReplaceSelection(e, c.replacement).ok());
    EXPECT_EQ(e.store().Text(), c.after);
    EXPECT_EQ(e.SelectionStart(), at);
    EXPECT_EQ(e.SelectionLength(), c.sel_len);
  }
}

// The selection's length decides what the menus offer: 1 to 63 bytes get suggestions, 64 bytes
// only the edit items (context menu) or an empty menu (correction menu), none a message.
TEST(CorrectionSuggestions, MenusByTheSelectionsLength) {
  const std::string text = std::string(100, 'a');
  // Returns 1 although the answer holds two entries, and two items are still expected: the return
  // value does not limit the entries.
  auto suggest = [](const char*, char* out) {
    std::strcpy(out, "x' y");
    return 1;
  };
  MarkRecord mark;
  mark.word = "aa";
  // The place in this list fixes both numbers: index 1 gives item 32981 and buffer slot 2, index 3
  // gives 32983 and slot 4. Empty places are skipped without renumbering the rest.
  mark.sugg = {"", "s2", "", "s4", ""};
  struct Case {
    TextOffset length;  // 0: no selection
    size_t context_items;
    bool no_selection;
    size_t mark_items;
  } cases[] = {{0, 0, true, 0}, {1, 2, false, 2}, {63, 2, false, 2}, {64, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SourceEditor e;
    e.SetFontMetrics(8, 16);
    e.SetClientSize(640, 170);
    ASSERT_TRUE(e.SetText(text).ok());
    if (c.length > 0) e.SelectRange(3, 3 + c.length);
    SuggestionBuffer kept;
    // Slot 3 lies behind the two answers, so it shows whether the buffer was replaced as a whole
    // or left untouched.
    kept[3] = "former";
    const ContextSuggestions ctx = ContextMenuSuggestions(e, suggest, &kept);
    EXPECT_EQ(ctx.items.size(), c.context_items);
    EXPECT_EQ(ctx.separator, c.context_items > 0);
    if (c.context_items > 0) {
      EXPECT_EQ(kept[0], text.substr(0, static_cast<size_t>(c.length)));
      EXPECT_EQ(ctx.items[0], (SuggestionItem{32980, Gbk("改为:( x )")}));
      EXPECT_EQ(ctx.items[1], (SuggestionItem{32981, Gbk("改为:( y )")}));
      EXPECT_EQ(kept[3], "") << "the whole buffer is taken";
    } else {
      EXPECT_EQ(kept[3], "former");
    }
    SuggestionBuffer menu_kept;
    menu_kept[1] = "former";
    const CorrectionMenu menu = CorrectionMenuForMark(e, mark, &menu_kept);
    EXPECT_EQ(menu.no_selection, c.no_selection);
    ASSERT_EQ(menu.items.size(), c.mark_items);
    if (c.mark_items > 0) {
      EXPECT_EQ(menu.items[0], (SuggestionItem{32981, Gbk("改为:( s2 )")}));
      EXPECT_EQ(menu.items[1], (SuggestionItem{32983, Gbk("改为:( s4 )")}));
      // The word comes from the mark, not from the selection, which is 1 or 63 bytes long here.
      EXPECT_EQ(menu_kept[0], "aa");
      EXPECT_EQ(menu_kept[1], "former") << "an empty suggestion keeps the entry's text";
      EXPECT_EQ(menu_kept[2], "s2");
    }
  }
}

}  // namespace
}  // namespace quorvex
