// The program's menus, made from the rows of the command table: a menu lists command ids, and
// each item takes its text, keys and tip from the command's row. A new menu is a list of ids.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/menu_entry.h"

namespace quorvex {

// The item of command `id` from its row (an unknown id gives an item with no text).
MenuEntry CommandItem(int id);
MenuEntry MenuSeparator();
MenuEntry Submenu(std::string caption, std::vector<MenuEntry> items);
// The items of `ids` in order; 0 stands for a separator.
std::vector<MenuEntry> CommandItems(std::initializer_list<int> ids);

// "文件(&F)" of the main window: 打开S2文件.
MenuEntry FileMenu();
// The check commands of the main window: "校对(&C)" (the full check, the batch check and the
// checks of one kind), "工具(&T)" (new words, batch find) and "编辑(&E)" (find-all).
std::vector<MenuEntry> CheckRunMenus();
// The page view's context menu: the three mouse tools, "显示比例" with the zoom commands, a
// separator and the paging commands.
std::vector<MenuEntry> PageViewContextMenu();

}  // namespace quorvex
