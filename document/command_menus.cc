/*
 * Builds menu trees as plain MenuEntry values from lists of command ids, without touching any
 * window. CommandItems turns each id into an item through CommandItem, which reads the command
 * table, and Submenu wraps the result under a caption. The main menus, the check menus and the
 * page view's context menu are such lists, made afresh on each call, so a caller may change or
 * move what it gets. The knowledge-base items and the two caption functions take their content
 * from run-time arguments instead.
 */
#include "document/command_menus.h"

#include "document/command_table.h"
#include "platform/command_ids.h"

namespace quorvex {

MenuEntry CommandItem(int id) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::kCommand;
  entry.id = id;
  // An id without a row still yields a command entry that carries the id, but its text, tip and
  // keys stay empty.
  if (const CommandSpec* c = FindCommand(id)) {
    entry.text = CommandMenuText(id);
    entry.tip = CommandPrompt(id);
    // A row has room for two keys and marks an unused place with nullptr, which must not reach the
    // key list. For kZoomIn both "+" and "=" are added, though its menu text shows only "+".
    for (const char* key : c->keys)
      if (key) entry.keys.push_back(key);
  }
  return entry;
}

// The separator is a default-constructed entry, so it depends on the defaults of MenuEntry.
MenuEntry MenuSeparator() { return MenuEntry{}; }

// Both arguments are taken by value and moved on, so a temporary list of items goes into the tree
// without a copy.
MenuEntry Submenu(std::string caption, std::vector<MenuEntry> items) {
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::kSubmenu;
  entry.text = std::move(caption);
  entry.items = std::move(items);
  return entry;
}

std::vector<MenuEntry> CommandItems(std::initializer_list<int> ids) {
  std::vector<MenuEntry> items;
  // 0 is reserved for the separator here, so it can't serve as a command id in these lists.
  for (int id : ids) items.push_back(id == 0 ? MenuSeparator() : CommandItem(id));
  return items;
}

namespace {

// Appends `more` to `items`.
void Append(std::vector<MenuEntry>& items, std::vector<MenuEntry> more) {
  // `more` is this function's own vector, so its entries can be moved out, together with their
  // nested items.
  for (MenuEntry& e : more) items.push_back(std::move(e));
}

// Without a document the menu holds only the three items that show or hide bars; the pane, zoom
// and paging commands need an open document window.
MenuEntry ViewMenu(bool with_document) {
  std::vector<MenuEntry> items = CommandItems({cmd::kViewHorzToolbar, cmd::kViewVertToolbars, cmd::kViewStatusBar});
  if (with_document) {
    // The leading 0 puts a separator between the group already in `items` and this one.
    Append(items, CommandItems({0, cmd::kToggleReportPane, cmd::kCyclePaneLayout, 0, cmd::kZoomIn, cmd::kZoomOut,
                                cmd::kMoveTool}));
    items.push_back(Submenu("显示比例(&Z)", CommandItems({cmd::kZoomActualSize, cmd::kZoomFitPage, cmd::kZoomFitWidth, 0,
                                                       cmd::kZoom400, cmd::kZoom300, cmd::kZoom200, cmd::kZoom150,
                                                       cmd::kZoom125, cmd::kZoom75, cmd::kZoom50, cmd::kZoom25})));
    Append(items, CommandItems({0, cmd::kFirstPage, cmd::kPrevPage, cmd::kNextPage, cmd::kLastPage, cmd::kGotoPage}));
  }
  return Submenu("视图(&V)", std::move(items));
}

MenuEntry LexiconMenu() {
  return Submenu("词库(&L)", CommandItems({cmd::kAttachUserLib, cmd::kAttachProfLib, 0, cmd::kEditUserLexicon,
                                         cmd::kEditErrorLexicon, cmd::kEditSuggestionLexicon, cmd::kEditTitleLexicon,
                                         cmd::kEditLeaderOrder}));
}

// The knowledge-base menu: "调整知识库" first; its entries are added when the menu opens.
MenuEntry KnowledgeBaseMenu() { return Submenu("知识库(&K)", CommandItems({cmd::kAdjustKnowledgeBase})); }

MenuEntry HelpMenu() { return Submenu("帮助(&H)", CommandItems({cmd::kHelpTopics, 0, cmd::kAppAbout})); }

}  // namespace

std::vector<MenuEntry> MainMenuNoDocument() {
  return {
      Submenu("文件(&F)", CommandItems({cmd::kFileOpen, 0, cmd::kMergeS2Files, 0, cmd::kToggleOpenSourceAtStart,
                                      cmd::kToggleReportAtStart, 0, cmd::kAppExit})),
      ViewMenu(false),
      LexiconMenu(),
      KnowledgeBaseMenu(),
      HelpMenu(),
  };
}

std::vector<MenuEntry> MainMenuWithDocument() {
  return {
      Submenu("文件(&F)", CommandItems({cmd::kFileOpen, cmd::kFileClose, cmd::kFileSave, cmd::kFileSaveAs, cmd::kSaveAll, 0,
                                      cmd::kSaveAsText, cmd::kSaveAllAsText, 0, cmd::kPrintPages, 0,
                                      cmd::kFileProperties, 0, cmd::kMergeS2Files, cmd::kSplitPageFile, 0,
                                      cmd::kToggleOpenSourceAtStart, cmd::kToggleReportAtStart, 0, cmd::kAppExit})),
      Submenu("编辑(&E)", CommandItems({cmd::kEditCopy, cmd::kEditCut, cmd::kEditPaste, cmd::kEditDelete, 0,
                                      cmd::kFindInPage, cmd::kFindInSource, cmd::kNextLocation, 0,
                                      cmd::kOpenOtherSource, cmd::kCloseSource, cmd::kEditorFontSize,
                                      cmd::kSetAutoSave, 0, cmd::kFindAll})),
      ViewMenu(true),
      Submenu("校对(&C)", CommandItems({cmd::kCheckCurrentFile, cmd::kBatchCheck, 0, cmd::kCheckPunctuation,
                                      cmd::kCheckMeasurementSymbols, cmd::kCheckRepeatedSentences,
                                      cmd::kCheckLeaderOrder, 0, cmd::kCheckContents, cmd::kCheckTitles,
                                      cmd::kCheckNumbering, 0, cmd::kSettings})),
      Submenu("标记(&M)", CommandItems({cmd::kPrevMark, cmd::kNextMark, cmd::kSuggestion, 0, cmd::kClearCurrentMark,
                                      cmd::kClearAllMarks, cmd::kClearRedMarks, cmd::kClearPinkMarks,
                                      cmd::kToggleMarkColor, cmd::kClearFindMarks, 0, cmd::kAddNewWord,
                                      cmd::kDefineWrongWord})),
      Submenu("工具(&T)", CommandItems({cmd::kStatistics, cmd::kExtractNewWords, 0, cmd::kBatchFind, 0,
                                      cmd::kBriefErrata, cmd::kIdiomLookup})),
      LexiconMenu(),
      KnowledgeBaseMenu(),
      Submenu("窗口(&W)", CommandItems({cmd::kWindowCascade, cmd::kWindowTile})),
      HelpMenu(),
  };
}

std::vector<MenuEntry> KnowledgeBaseItems(const std::vector<std::string>& texts) {
  std::vector<MenuEntry> items;
  // Returns before the separator is added, so the menu doesn't end in a separator with nothing
  // below it.
  if (texts.empty()) return items;
  items.push_back(MenuSeparator());
  const int count = static_cast<int>(texts.size());
  // Stops at whichever ends first, the texts or the reserved id range. With 50 ids in the range,
  // 60 texts give 51 entries: the separator and 50 items; the last 10 texts are dropped.
  for (int i = 0; i < count && cmd::kKnowledgeBaseFirst + i <= cmd::kKnowledgeBaseLast; ++i) {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::kCommand;
    // The id carries the position of the text, so a handler gets the index back by subtracting
    // kKnowledgeBaseFirst. The order of `texts` must therefore match the order the handler uses.
    entry.id = cmd::kKnowledgeBaseFirst + i;
    entry.text = texts[static_cast<size_t>(i)];
    entry.tip = entry.text;
    items.push_back(std::move(entry));
  }
  return items;
}

// The text names what the command will do next, not the present state: a shown report offers to
// close it.
const char* ReportPaneMenuText(bool report_shown) { return report_shown ? "关闭校对报告" : "打开校对报告"; }

// Each text announces the step that choosing the item takes from the given layout, so layout 2
// offers to open both windows again.
const char* PaneLayoutMenuText(int pane_layout) {
  switch (pane_layout) {
    case 0: return "关闭大样窗口";
    case 1: return "关闭小样窗口";
    case 2: return "同时打开大样、小样窗口";
    default: return nullptr;
  }
}

MenuEntry FileMenu() { return Submenu("文件(&F)", CommandItems({cmd::kFileOpen})); }

// These lists are kept apart from those in MainMenuWithDocument: the check menu here leaves out
// kSettings, for example. A check command added to one does not appear in the other.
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
  // Same zoom commands as in ViewMenu, but with no separator after the fit commands and no access
  // key in the caption.
  menu.push_back(Submenu("显示比例", CommandItems({cmd::kZoomActualSize, cmd::kZoomFitPage, cmd::kZoomFitWidth,
                                                 cmd::kZoom400, cmd::kZoom300, cmd::kZoom200, cmd::kZoom150,
                                                 cmd::kZoom125, cmd::kZoom75, cmd::kZoom50, cmd::kZoom25})));
  // The temporary vector lives until the loop ends, so its entries can be taken by reference and
  // moved out.
  for (MenuEntry& item : CommandItems({0, cmd::kFirstPage, cmd::kPrevPage, cmd::kNextPage, cmd::kLastPage, 0,
                                       cmd::kPrevMark, cmd::kNextMark, cmd::kSuggestion, cmd::kClearCurrentMark,
                                       cmd::kToggleMarkColor}))
    menu.push_back(std::move(item));
  return menu;
}

}  // namespace quorvex
