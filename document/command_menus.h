// The program's menus, made from the rows of the command table: a menu lists command ids, and
// each item takes its text, keys and tip from the command's row. A new menu is a list of ids.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/menu_entry.h"

namespace quorvex {

// The item of command `id` from its row: its menu text with its key label ("校对当前文件\t[F8]"),
// its prompt as tip (an unknown id gives an item with no text).
MenuEntry CommandItem(int id);
MenuEntry MenuSeparator();
MenuEntry Submenu(std::string caption, std::vector<MenuEntry> items);
// The items of `ids` in order; 0 stands for a separator.
std::vector<MenuEntry> CommandItems(std::initializer_list<int> ids);

// "文件(&F)" of the main window: 打开S2文件.
MenuEntry FileMenu();
// The main window's menu bar, one submenu per menu: without a document window (文件, 视图,
// 词库, 知识库, 帮助) and with one (文件, 编辑, 视图, 校对, 标记, 工具, 词库, 知识库, 窗口, 帮助).
// docs/menus.md lists them.
std::vector<MenuEntry> MainMenuNoDocument();
std::vector<MenuEntry> MainMenuWithDocument();

// The knowledge-base items after "调整知识库": none without entries, else a separator and one
// item 39001 + i per entry text (UTF-8), at most 50.
std::vector<MenuEntry> KnowledgeBaseItems(const std::vector<std::string>& texts);

// The text of "校对报告" (32869) while the report row is shown or hidden, and of the pane
// layout item (32886) for the pane layout 0, 1, 2 (nullptr for another value: unchanged).
const char* ReportPaneMenuText(bool report_shown);
const char* PaneLayoutMenuText(int pane_layout);

// The check commands of the main window: "校对(&C)" (the full check, the batch check and the
// checks of one kind), "工具(&T)" (new words, batch find) and "编辑(&E)" (find-all).
std::vector<MenuEntry> CheckRunMenus();
// The page view's context menu: the three mouse tools, "显示比例" with the zoom commands, a
// separator and the paging commands.
std::vector<MenuEntry> PageViewContextMenu();

}  // namespace quorvex
