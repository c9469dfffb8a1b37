#include "document/command_menus.h"

#include "document/command_table.h"
#include "platform/command_ids.h"

namespace quorvex {

MenuEntry CommandItem(int id) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::kCommand;
  entry.id = id;
  if (const CommandSpec* c = FindCommand(id)) {
    entry.text = c->text;
    entry.tip = c->text;  // a command's menu text is also its tool tip and status prompt
    for (const char* key : c->keys)
      if (key) entry.keys.push_back(key);
  }
  return entry;
}

MenuEntry MenuSeparator() { return MenuEntry{}; }

MenuEntry Submenu(std::string caption, std::vector<MenuEntry> items) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::kSubmenu;
  entry.text = std::move(caption);
  entry.items = std::move(items);
  return entry;
}

std::vector<MenuEntry> CommandItems(std::initializer_list<int> ids) {
  std::vector<MenuEntry> items;
  for (int id : ids) items.push_back(id == 0 ? MenuSeparator() : CommandItem(id));
  return items;
}

MenuEntry FileMenu() { return Submenu("文件(&F)", CommandItems({cmd::kFileOpen})); }

std::vector<MenuEntry> CheckRunMenus() {
  return {
      Submenu("校对(&C)", CommandItems({cmd::kCheckCurrentFile, cmd::kBatchCheck, 0, cmd::kCheckPunctuation,
                                       cmd::kCheckMeasurementSymbols, cmd::kCheckRepeatedSentences,
                                       cmd::kCheckLeaderOrder, 0, cmd::kCheckContents, cmd::kCheckTitles,
                                       cmd::kCheckNumbering})),
      Submenu("工具(&T)", CommandItems({cmd::kExtractNewWords, 0, cmd::kBatchFind})),
      Submenu("编辑(&E)", CommandItems({cmd::kFindAll})),
  };
}

std::vector<MenuEntry> PageViewContextMenu() {
  std::vector<MenuEntry> menu = CommandItems({cmd::kZoomIn, cmd::kZoomOut, cmd::kMoveTool});
  menu.push_back(Submenu("显示比例", CommandItems({cmd::kZoomActualSize, cmd::kZoomFitPage, cmd::kZoomFitWidth,
                                                 cmd::kZoom400, cmd::kZoom300, cmd::kZoom200, cmd::kZoom150,
                                                 cmd::kZoom125, cmd::kZoom75, cmd::kZoom50, cmd::kZoom25})));
  for (MenuEntry& item : CommandItems({0, cmd::kFirstPage, cmd::kPrevPage, cmd::kNextPage, cmd::kLastPage, 0,
                                       cmd::kPrevMark, cmd::kNextMark, cmd::kSuggestion, cmd::kClearCurrentMark,
                                       cmd::kToggleMarkColor}))
    menu.push_back(std::move(item));
  return menu;
}

}  // namespace quorvex
