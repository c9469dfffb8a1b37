// What the main window composes without a window: the status pane texts, the bars' buttons,
// the menus of the menu bar, the knowledge-base items and the layout steps of the report row
// and the pane layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/child_frame_layout.h"
#include "app/status_panes.h"
#include "document/command_bars.h"
#include "document/command_menus.h"
#include "document/command_table.h"
#include "page/page_status_text.h"

namespace quorvex {
namespace {

TEST(StatusPanesTest, LexiconPaneNamesStrictnessAndSubjectOrTheAddOnLexicon) {
  // The number in the file name selects the lexicon, not its place in the list: type 25 finds the
  // second file. The last name carries no number and so can match no type.
  const std::vector<std::string> addlib = {"化学_030.lib", "物理_025.lib", "杂项.lib"};
  struct Case {
    int speed, type;
    std::vector<std::string> files;
    std::string text;
  } cases[] = {
      {2, 0, {}, "严格,自动判断"},
      {0, 19, {}, "快速,地理地质海洋地震"},
      {1, 25, addlib, "一般,物理"},
      {1, 30, addlib, "一般,化学"},
      {1, 25, {"杂项.lib"}, ""},  // no file carries 25
      {1, 0, addlib, "一般,自动判断"},
      {3, 0, {}, ""},             // strictness out of range: nothing is indexed
      {-1, 0, {}, ""},
      {0, -4, addlib, ""},        // a negative subject names nothing
  };
  // The text joins a strictness word chosen by the speed with a subject chosen by the type. If
  // either half cannot be named the whole pane stays empty, with no partial text.
  for (const Case& c : cases) EXPECT_EQ(LexiconPaneText(c.speed, c.type, c.files), c.text) << c.speed << " " << c.type;
}

TEST(StatusPanesTest, AddOnLexiconNumbersAndWindowKinds) {
  struct Case {
    std::string name;
    int number;
    // The name is cut at its first underscore, and at most three digits after it are read. So
    // "a_1234.lib" gives 123, and "a_b_030.lib" gives 0 because a letter follows the first
    // underscore. Without an underscore the name stays whole, extension included.
    std::string rest;
  } cases[] = {
      {"物理_025.lib", 25, "物理"}, {"abc.lib", 0, "abc.lib"}, {"x_7.lib", 7, "x"},
      {"a_b_030.lib", 0, "a"},     {"a_1234.lib", 123, "a"},  {"_042.lib", 42, ""},
  };
  for (Case c : cases) {
    // ParseAddLibNumber shortens the string it is given, so it works on a copy and c.name remains
    // intact for the failure messages.
    std::string name = c.name;
    EXPECT_EQ(ParseAddLibNumber(name), c.number) << c.name;
    EXPECT_EQ(name, c.rest) << c.name;
  }
  EXPECT_STREQ(WindowKindPaneText(0), "大样窗口");
  EXPECT_STREQ(WindowKindPaneText(1), "校对报告");
  EXPECT_STREQ(WindowKindPaneText(2), "小样窗口");
  // Kinds outside 0 to 2 give a null pointer rather than an empty string, so a caller has to test
  // the result before using it as text.
  EXPECT_EQ(WindowKindPaneText(3), nullptr);
  EXPECT_EQ(WindowKindPaneText(-1), nullptr);
  // Both sides are turned into vectors so that the number of panes is compared along with each
  // width.
  EXPECT_EQ(std::vector<int>(std::begin(kStatusPaneWidths), std::end(kStatusPaneWidths)),
            (std::vector<int>{70, 190, 280, 160, 300}));
}

TEST(StatusPanesTest, PageStatusShowsPrintedPageOrNoneAndTheTruncatedZoom) {
  // The first argument counts pages from zero and is shown plus one, while the third is shown as
  // it is. Only -1 there means no printed page; 0 is a real value and appears as 实0页.
  EXPECT_EQ(PageStatusText(0, 12, 5, 1.25), "第1/12页(实5页) 比例:125%");
  EXPECT_EQ(PageStatusText(11, 12, -1, 0.876), "第12/12页(无) 比例:87%");
  // In double arithmetic 0.29 * 100 comes to slightly less than 29, so simply cutting off the
  // product would show 28. The expected 29% guards against that, while 0.876 above must still give
  // 87 and not 88.
  EXPECT_EQ(PageStatusText(2, 3, 0, 0.29), "第3/3页(实0页) 比例:29%");
}

TEST(CommandBarsTest, ButtonsAreCommandsOfTheTableInTheirOrder) {
  const std::span<const int> main = MainToolBarButtons();
  // The size is asserted because the last check reads index 38. Of the 39 entries ten are
  // separators with id 0, which leaves 29 buttons that must be known commands with a prompt.
  ASSERT_EQ(main.size(), 39u);
  EXPECT_EQ(main[0], cmd::kFileOpen);
  EXPECT_EQ(main[5], 0);
  EXPECT_EQ(main[10], cmd::kToggleReportPane);
  EXPECT_EQ(main[38], cmd::kCloseSource);
  int separators = 0;
  for (int id : main) {
    if (id == 0) {
      ++separators;
      continue;
    }
    EXPECT_NE(FindCommand(id), nullptr) << id;
    EXPECT_FALSE(CommandPrompt(id).empty()) << id;
  }
  EXPECT_EQ(separators, 10);
  // The sizes stand in the order of the Palette values, since the loop casts its index to that
  // type. A new palette needs an entry here too, or sizes[p] would read past the end.
  const size_t sizes[] = {10, 10, 4, 6};
  for (int p = 0; p < kPaletteCount; ++p) {
    std::span<const int> ids = PaletteButtons(static_cast<Palette>(p));
    EXPECT_EQ(ids.size(), sizes[p]);
    for (int id : ids) EXPECT_NE(FindCommand(id), nullptr) << id;
  }
  EXPECT_EQ(PaletteButtons(Palette::kCheck)[0], cmd::kCheckCurrentFile);
  EXPECT_EQ(PaletteButtons(Palette::kMark)[5], cmd::kClearPinkMarks);
  EXPECT_EQ(PaletteButtons(Palette::kLexicon)[5], cmd::kEditUserLexicon);
}

TEST(CommandBarsTest, TwoColumnsWrapEverySecondButton) {
  // A flag marks the last button of a row, so with two columns the odd indexes are set.
  const std::vector<bool> wrap = PaletteWrapFlags(10, 2);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(wrap[i], i % 2 == 1) << i;
  // Cells are given as row and column, following the flags. Five buttons in two columns fill two
  // rows and leave the fifth alone at row 2, column 0.
  const std::vector<ButtonCell> cells = PaletteCells(PaletteWrapFlags(5, 2));
  EXPECT_EQ(cells, (std::vector<ButtonCell>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
  EXPECT_EQ(PaletteCells(PaletteWrapFlags(3, 1)), (std::vector<ButtonCell>{{0, 0}, {1, 0}, {2, 0}}));
  // Zero columns is accepted and means no wrapping at all.
  EXPECT_EQ(PaletteWrapFlags(3, 0), (std::vector<bool>{false, false, false}));
}

// The ids of a menu, submenus entered, a separator as 0.
std::vector<int> Ids(const std::vector<MenuEntry>& entries) {
  std::vector<int> ids;
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::kSubmenu) {
      // The recursion puts a submenu's ids, separators included, in the place where the submenu
      // stands, and the submenu entry itself adds no id.
      for (int id : Ids(e.items)) ids.push_back(id);
    } else {
      ids.push_back(e.id);
    }
  }
  return ids;
}

// The caption must match in full, with its access key in brackets. The result points into the bar,
// so the bar must outlive it; an unknown caption gives nullptr.
const MenuEntry* Menu(const std::vector<MenuEntry>& bar, const std::string& caption) {
  for (const MenuEntry& m : bar)
    if (m.text == caption) return &m;
  return nullptr;
}

TEST(MainMenusTest, MenusStandWhereTheyBelongAndNameEveryCommandOnce) {
  std::vector<std::string> captions;
  const std::vector<MenuEntry> with = MainMenuWithDocument();
  for (const MenuEntry& m : with) captions.push_back(m.text);
  EXPECT_EQ(captions, (std::vector<std::string>{"文件(&F)", "编辑(&E)", "视图(&V)", "校对(&C)", "标记(&M)", "工具(&T)",
                                                "词库(&L)", "知识库(&K)", "窗口(&W)", "帮助(&H)"}));
  captions.clear();
  const std::vector<MenuEntry> without = MainMenuNoDocument();
  for (const MenuEntry& m : without) captions.push_back(m.text);
  EXPECT_EQ(captions.front(), "文件(&F)");
  EXPECT_EQ(captions.back(), "帮助(&H)");

  EXPECT_EQ(Ids(Menu(with, "校对(&C)")->items),
            (std::vector<int>{cmd::kCheckCurrentFile, cmd::kBatchCheck, 0, cmd::kCheckPunctuation,
                              cmd::kCheckMeasurementSymbols, cmd::kCheckRepeatedSentences, cmd::kCheckLeaderOrder, 0,
                              cmd::kCheckContents, cmd::kCheckTitles, cmd::kCheckNumbering, 0, cmd::kSettings}));
  const std::vector<int> tools = Ids(Menu(with, "工具(&T)")->items);
  // The next check copies the first four ids, which needs at least that many to exist.
  ASSERT_GE(tools.size(), 4u);
  EXPECT_EQ((std::vector<int>(tools.begin(), tools.begin() + 4)),
            (std::vector<int>{cmd::kStatistics, cmd::kExtractNewWords, 0, cmd::kBatchFind}));
  EXPECT_EQ(Ids(Menu(with, "编辑(&E)")->items).back(), cmd::kFindAll);
  EXPECT_EQ(Ids(Menu(with, "知识库(&K)")->items).front(), cmd::kAdjustKnowledgeBase);
  EXPECT_EQ(Ids(Menu(without, "知识库(&K)")->items).front(), cmd::kAdjustKnowledgeBase);

  // The labels of keys and the prompts.
  const MenuEntry& check = Menu(with, "校对(&C)")->items[0];
  // The menu text carries a tab and the key label after the caption, while the tip has the caption
  // alone.
  EXPECT_EQ(check.text, "校对当前文件\t[F8]");
  EXPECT_EQ(check.tip, "校对当前文件");
  // Separators take up positions as well: the one at index 2 puts the repeated-sentence command at
  // 5.
  EXPECT_EQ(Menu(with, "校对(&C)")->items[5].text, "检查重句\t[Ctrl+R]");
  EXPECT_EQ(CommandPrompt(cmd::kFindAll), "查找所有");
  EXPECT_EQ(CommandPrompt(cmd::kFileSave), "保存");
  EXPECT_EQ(CommandPrompt(cmd::kAppAbout), "关于Velmora...");

  for (const std::vector<MenuEntry>* bar : {&with, &without}) {
    // The list starts afresh for each bar, since both bars may share a command but neither may
    // hold it twice. Separators are skipped because their id 0 repeats by design.
    std::vector<int> seen;
    for (int id : Ids(*bar)) {
      if (id == 0) continue;
      EXPECT_NE(FindCommand(id), nullptr) << id;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "twice: " << id;
      seen.push_back(id);
    }
  }
}

TEST(MainMenusTest, KnowledgeBaseItemsAndLayoutTexts) {
  EXPECT_TRUE(KnowledgeBaseItems({}).empty());
  const std::vector<MenuEntry> three = KnowledgeBaseItems({"邮政编码", "区号", "年号"});
  // A separator comes first and the ids then count up from 39001, so the name at position i of the
  // list has the id 39001 + i. No names give no entries, not even the separator.
  EXPECT_EQ(Ids(three), (std::vector<int>{0, 39001, 39002, 39003}));
  EXPECT_EQ(three[3].text, "年号");
  // Sixty names are cut to fifty, and the separator makes 51 entries.
  EXPECT_EQ(KnowledgeBaseItems(std::vector<std::string>(60, "x")).size(), 51u);

  EXPECT_STREQ(ReportPaneMenuText(true), "关闭校对报告");
  EXPECT_STREQ(ReportPaneMenuText(false), "打开校对报告");
  EXPECT_STREQ(PaneLayoutMenuText(0), "关闭大样窗口");
  EXPECT_STREQ(PaneLayoutMenuText(1), "关闭小样窗口");
  EXPECT_STREQ(PaneLayoutMenuText(2), "同时打开大样、小样窗口");
  EXPECT_EQ(PaneLayoutMenuText(3), nullptr);
}

TEST(DocumentWindowLayoutTest, ReportRowToggleAndPaneLayoutCycle) {
  // The toggle works on a total height of 900: one direction leaves 5 of it below the row (900 - 5
  // = 895), the other sets the row to two thirds, 600.
  EXPECT_EQ(ReportToggleRow(true, 900), (PaneExtent{895, 5}));
  EXPECT_EQ(ReportToggleRow(false, 900), (PaneExtent{600, 5}));
  PaneLayoutStep step;
  // The layouts go round from 0 to 1 to 2 and back to 0, each step giving the next layout and an
  // extent. For a width of 1200 the last two extents are 1190, which leaves 10, and 900, which is
  // three quarters. Layout 3 is refused.
  ASSERT_TRUE(CyclePaneLayout(0, 1200, &step));
  EXPECT_EQ(step, (PaneLayoutStep{1, {0, 0}}));
  ASSERT_TRUE(CyclePaneLayout(1, 1200, &step));
  EXPECT_EQ(step, (PaneLayoutStep{2, {1190, 10}}));
  ASSERT_TRUE(CyclePaneLayout(2, 1200, &step));
  EXPECT_EQ(step, (PaneLayoutStep{0, {900, 10}}));
  EXPECT_FALSE(CyclePaneLayout(3, 1200, &step));
}

}  // namespace
}  // namespace quorvex
