// Menus made from the command table: each item takes its text, keys and tip from its row, and
// every menu of the program names only commands the table has.
#include "document/command_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/command_table.h"
#include "platform/command_ids.h"

namespace quorvex {
namespace {

// The ids of `entries` in order, submenus entered, a separator as 0.
std::vector<int> Ids(const std::vector<MenuEntry>& entries) {
  std::vector<int> ids;
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::kSubmenu) {
      for (int id : Ids(e.items)) ids.push_back(id);
    } else {
      ids.push_back(e.id);
    }
  }
  return ids;
}

TEST(CommandMenus, ItemsTakeTextKeysAndTipFromTheirRow) {
  const std::vector<MenuEntry> items = CommandItems({cmd::kZoomIn, 0, cmd::kEditCopy, 12345});
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].kind, MenuEntry::Kind::kCommand);
  EXPECT_EQ(items[0].text, "放大\t[+]");
  EXPECT_EQ(items[0].tip, "放大");
  EXPECT_EQ(items[0].keys, (std::vector<std::string>{"+", "="}));
  EXPECT_EQ(items[1].kind, MenuEntry::Kind::kSeparator);
  EXPECT_EQ(items[2].keys, (std::vector<std::string>{"Ctrl+C", "Ctrl+Ins"}));
  EXPECT_EQ(items[3].text, "");  // no row: no text
  EXPECT_EQ(CommandText(cmd::kFileOpen), "打开S2文件");
  EXPECT_EQ(CommandText(12345), "");
}

TEST(CommandMenus, TheProgramsMenusNameOnlyCommandsOfTheTable) {
  const MenuEntry file = FileMenu();
  EXPECT_EQ(file.text, "文件(&F)");
  EXPECT_EQ(Ids(file.items), std::vector<int>{cmd::kFileOpen});

  const std::vector<MenuEntry> context = PageViewContextMenu();
  ASSERT_EQ(context.size(), 15u);
  EXPECT_EQ(context[3].kind, MenuEntry::Kind::kSubmenu);
  EXPECT_EQ(context[3].text, "显示比例");
  std::vector<int> expected = {cmd::kZoomIn, cmd::kZoomOut, cmd::kMoveTool};
  for (int id = cmd::kFirstZoomCommand; id <= cmd::kLastZoomCommand; ++id) expected.push_back(id);
  expected.push_back(0);
  for (int id = cmd::kFirstPagingCommand; id <= cmd::kLastPagingCommand; ++id) expected.push_back(id);
  for (int id : {0, int{cmd::kPrevMark}, int{cmd::kNextMark}, int{cmd::kSuggestion}, int{cmd::kClearCurrentMark},
                 int{cmd::kToggleMarkColor}})
    expected.push_back(id);
  EXPECT_EQ(Ids(context), expected);

  for (const std::vector<MenuEntry>* menu : {&file.items, &context}) {
    for (int id : Ids(*menu)) {
      if (id == 0) continue;
      ASSERT_NE(FindCommand(id), nullptr) << id;
      EXPECT_STRNE(FindCommand(id)->text, "") << id;  // a menu item has a text
    }
  }
}

}  // namespace
}  // namespace quorvex
