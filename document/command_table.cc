/*
 * Keeps one constant table of commands and answers from a command's row what its menu text and
 * prompt are, which pane carries it out and which pane is asked for its state. The text and
 * routing functions find the row through FindCommand, a binary search that needs the rows in
 * ascending id order. RouteCommand and RouteUpdate only decide, from the focus pane and the row;
 * DispatchCommand and DispatchUpdate then call the chosen pane. Nothing here changes at run time,
 * so the same arguments give the same answer.
 */
#include "document/command_table.h"

#include <algorithm>
#include <cstring>

namespace quorvex {

namespace {

// One row per command, in id order: id, menu text, keys, owner, whether the owner has an update
// handler, then the panes that forward the command, that forward its update handler, that
// handle it themselves and whose own update handler disables it. The forwarding columns follow the document window's
// rules: the report pane passes on every page and source-text command, the source-text view
// the page view's commands, and the page view the source-text view's find, font, auto-save,
// location, open, close and edit commands. Update handlers are passed on only where listed.
constexpr CommandSpec kCommands[] = {
    {cmd::kAppAbout, "关于Velmora(&A)...", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kReportExit, "退出", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportOnly, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kSaveAsText, "另存为文本文件", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFileProperties, "属性", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kPrevMark, "上一处", {"Ctrl+Up", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kNextMark, "下一处", {"Ctrl+Down", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kSuggestion, "修改建议", {"F3", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kClearCurrentMark, "清除当前标记", {"F9", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportOnly, kNoPanes, PaneBit(Pane::kSource)},
    {cmd::kClearAllMarks, "清除所有标记", {"F6", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kClearRedMarks, "清除红色标记", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kClearPinkMarks, "清除粉色标记", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kToggleMarkColor, "切换标记", {"F10", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportOnly, kNoPanes, PaneBit(Pane::kSource)},
    {cmd::kAddNewWord, "添加新词", {"F2", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, PaneBit(Pane::kSource)},
    {cmd::kDefineWrongWord, "定义错词", {"F5", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, PaneBit(Pane::kSource)},
    {cmd::kViewVertToolbars, "垂直工具条", {nullptr, nullptr}, CommandOwner::kFrame, true, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoomIn, "放大", {"+", "="}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kZoomOut, "缩小", {"-", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kZoomActualSize, "实际大小", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoomFitPage, "整页", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoomFitWidth, "按窗口宽度", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom400, "400%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom300, "300%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom200, "200%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom150, "150%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom125, "125%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom75, "75%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom50, "50%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kZoom25, "25%", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFirstPage, "首页", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {cmd::kPrevPage, "上一页", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {cmd::kNextPage, "下一页", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {cmd::kLastPage, "尾页", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {cmd::kCheckCurrentFile, "校对当前文件", {"F8", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kBatchCheck, "批量校对", {"Ctrl+8", nullptr}, CommandOwner::kApplication, true, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kCheckPunctuation, "校对标点", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kCheckMeasurementSymbols, "校对科技计量符号", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kCheckRepeatedSentences, "检查重句", {"Ctrl+R", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kSettings, "参数设置", {"Ctrl+E", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kStatistics, "错误/字数统计", {"Ctrl+W", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kExtractNewWords, "提取生词", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kBriefErrata, "生成简略勘误表", {"Ctrl+K", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kBatchFind, "成批查找", {"Ctrl+Alt+F", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kIdiomLookup, "成语查询", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kAttachProfLib, "挂接专业库", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kAttachUserLib, "挂接用户库", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kEditErrorLexicon, "修改错误库", {"Ctrl+F5", nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kEditSuggestionLexicon, "修改建议库", {"Ctrl+F3", nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kEditTitleLexicon, "修改职务库", {"Ctrl+F6", nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kEditUserLexicon, "修改用户库", {"Ctrl+F2", nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kHelpTopics, "帮助主题", {"F1", nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kSaveAll, "保存所有文件", {nullptr, nullptr}, CommandOwner::kApplication, true, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFindInPage, "查找", {"Ctrl+F", nullptr}, CommandOwner::kPageView, true, kReportOnly, kReportOnly, PaneBit(Pane::kSource), kNoPanes},
    {cmd::kPrintPages, "打印(&P)", {"Ctrl+P", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kGotoPage, "定位", {"Ctrl+G", nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kAdjustKnowledgeBase, "调整知识库", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kShowBottomPanel, "", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes, "修改小样"},
    {cmd::kEditDelete, "删除", {nullptr, nullptr}, CommandOwner::kSourceView, true, kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {cmd::kFindInSource, "查找(小样中)", {nullptr, nullptr}, CommandOwner::kSourceView, true, kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {cmd::kHistoryPop, "", {nullptr, nullptr}, CommandOwner::kSourceView, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kHistoryPush, "", {nullptr, nullptr}, CommandOwner::kSourceView, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyUp, "", {"Up", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyDown, "", {"Down", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyLeft, "", {"Left", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyRight, "", {"Right", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyHome, "", {"Home", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyEnd, "", {"End", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFindAll, "查找所有(S2和小样中)...", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes, "查找所有"},
    {cmd::kEditorFontSize, "编辑窗字号大小", {nullptr, nullptr}, CommandOwner::kSourceView, true, kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {cmd::kSetAutoSave, "设置定时存盘(&T)", {nullptr, nullptr}, CommandOwner::kSourceView, true, kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {cmd::kFindAllInSource, "查找所有(小样中)......", {nullptr, nullptr}, CommandOwner::kSourceView, true, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kNextLocation, "下一个定位处", {"Ctrl+Alt+Down", nullptr}, CommandOwner::kSourceView, true, kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {cmd::kCheckContents, "校对目录", {"Ctrl+M", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kCheckTitles, "校对标题", {"Ctrl+B", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kCheckNumbering, "校对图例、公式序号", {"Ctrl+T", nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kMoveTool, "移动页面/点中文字", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kOpenOtherSource, "另打开小样文件", {nullptr, nullptr}, CommandOwner::kSourceView, false, kReportAndPage, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kToggleReportPane, "校对报告", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kEditLeaderOrder, "修改领导人排序库", {"Ctrl+F7", nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kCheckLeaderOrder, "校对领导人排序", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kCloseSource, "关闭小样文件", {nullptr, nullptr}, CommandOwner::kSourceView, true, kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {cmd::kToggleOpenSourceAtStart, "启动时打开小样", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kToggleReportAtStart, "启动时使用校对报告", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kKeyPageUp, "", {"PgUp", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyPageDown, "", {"PgDown", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyCtrlHome, "", {"Ctrl+Home", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kKeyCtrlEnd, "", {"Ctrl+End", nullptr}, CommandOwner::kEachPane, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kCyclePaneLayout, "大样小样窗口开启", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kClearFindMarks, "清除查找标记", {nullptr, nullptr}, CommandOwner::kPageView, true, kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {cmd::kSaveAllAsText, "全部另存为文本", {"F7", nullptr}, CommandOwner::kApplication, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kMergeS2Files, "S2文件合并", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kSplitPageFile, "S2文件拆分", {nullptr, nullptr}, CommandOwner::kPageView, false, kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFileNew, "", {"Ctrl+N", nullptr}, CommandOwner::kApplication, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFileOpen, "打开S2文件", {"Ctrl+O", nullptr}, CommandOwner::kApplication, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFileClose, "关闭(&C)", {"F4", nullptr}, CommandOwner::kDocument, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kFileSave, "保存(&S)", {"Ctrl+S", nullptr}, CommandOwner::kDocument, false, kNoPanes, kNoPanes, PaneBit(Pane::kSource), kNoPanes},
    {cmd::kFileSaveAs, "另存为", {nullptr, nullptr}, CommandOwner::kSourceView, true, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kEditCopy, "复制", {"Ctrl+C", "Ctrl+Ins"}, CommandOwner::kSourceView, true, kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {cmd::kEditCut, "剪切", {"Ctrl+X", "Shift+Del"}, CommandOwner::kSourceView, true, kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {cmd::kEditPaste, "粘贴", {"Ctrl+V", "Shift+Ins"}, CommandOwner::kSourceView, true, kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {cmd::kEditUndo, "", {"Ctrl+Z", "Alt+Backspace"}, CommandOwner::kSourceView, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kWindowCascade, "层叠(&C)", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kWindowTile, "平铺(&T)", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kAppExit, "退出(&X)", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kViewHorzToolbar, "水平工具条", {nullptr, nullptr}, CommandOwner::kFrame, true, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {cmd::kViewStatusBar, "状态栏(&S)", {nullptr, nullptr}, CommandOwner::kFrame, false, kNoPanes, kNoPanes, kNoPanes, kNoPanes},
};

}  // namespace

// Gives the rows in id order, including those with an empty menu text, such as the cursor keys, so
// a caller that lists commands for the user has to skip these.
std::span<const CommandSpec> CommandTable() { return kCommands; }

// Returns a pointer into the static table, valid for the whole run and not to be freed, or nullptr
// for an id without a row. A new row must go in at its id's place: the search skips over rows that
// are out of order, and the command would then seem unknown. Of two rows with the same id only the
// first would be found.
const CommandSpec* FindCommand(int id) {
  const CommandSpec* end = std::end(kCommands);
  const CommandSpec* it =
      std::lower_bound(std::begin(kCommands), end, id, [](const CommandSpec& c, int v) { return c.id < v; });
  // lower_bound stops at the first row whose id is not below `id`. For an id in a gap that is the
  // next command's row, and past the last id it is `end`, which must not be read, so the end test
  // comes first.
  return it != end && it->id == id ? it : nullptr;
}

// The raw table text, with its access key mark and without the shortcut. An unknown id and a
// command without menu text both give an empty string; use FindCommand to tell them apart.
std::string CommandText(int id) {
  const CommandSpec* c = FindCommand(id);
  return c ? c->text : "";
}

std::string CommandPrompt(int id) {
  const CommandSpec* c = FindCommand(id);
  if (!c) return "";
  // A prompt in the row wins over the menu text. kFindAll uses this for a shorter prompt, and
  // kShowBottomPanel, whose menu text is empty, gets its only text this way.
  if (c->prompt) return c->prompt;
  // Works on a copy, as the table is constant. Only a mark of exactly one byte between "(&" and
  // ")" is removed. The size test lets amp + 3 be at most the size, because compare throws for a
  // position beyond the end, as with a text that ends in "(&". In "Save(&S)" amp is 4 and the ")"
  // is found at 7, so the four bytes from 4 on go and "Save" is left.
  std::string text = c->text;
  // "保存(&S)" -> "保存", "关于Velmora(&A)..." -> "关于Velmora..."
  if (size_t amp = text.find("(&"); amp != std::string::npos && amp + 3 < text.size() + 1 &&
                                    text.compare(amp + 3, 1, ")") == 0)
    text.erase(amp, 4);
  return text;
}

// Shows only the first key, so kEditCopy gives its text, a tab and "[Ctrl+C]", while "Ctrl+Ins"
// works without being shown. The access key mark stays in, unlike in CommandPrompt. A row with a
// key but no text, such as kKeyUp, yields just the tab and the label.
std::string CommandMenuText(int id) {
  const CommandSpec* c = FindCommand(id);
  if (!c) return "";
  std::string text = c->text;
  if (c->keys[0]) text += std::string("\t[") + c->keys[0] + "]";
  return text;
}

namespace {

// Maps an owner to the one pane that stands for it. The document, the frame and the application
// are not panes and give nullopt. So does kEachPane, which names no single pane, and for this
// reason both routing functions deal with it before they call this.
std::optional<Pane> OwnerPane(CommandOwner owner) {
  switch (owner) {
    case CommandOwner::kPageView:
      return Pane::kPage;
    case CommandOwner::kSourceView:
      return Pane::kSource;
    case CommandOwner::kReportPane:
      return Pane::kReport;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Picks the pane that carries out `id`, in a fixed order: the focus pane if it handles the command
// itself, then the owner pane if it has the focus or the focus pane forwards to it. The route
// names the final pane directly, so there is one hop at most. An empty route means no pane takes
// the command.
CommandRoute RouteCommand(Pane focus, int id) {
  const CommandSpec* c = FindCommand(id);
  if (!c) return {};
  // Must come before the owner is looked at. kFindInPage belongs to the page view, yet with the
  // focus in the source view that view runs its own find. kFileSave belongs to the document and
  // has no owner pane, so without this test the source view would never receive it.
  if (c->owner == CommandOwner::kEachPane || InSet(c->handled_by, focus)) return {CommandRoute::kPane, focus};
  std::optional<Pane> owner = OwnerPane(c->owner);
  if (!owner) return {};
  // kEditCopy belongs to the source view and is forwarded by the page view only: with the focus in
  // the page it goes to the source view, with the focus in the report it falls through and no pane
  // takes it.
  if (*owner == focus || InSet(c->forwarded_by, focus)) return {CommandRoute::kPane, *owner};
  return {};
}

// Follows the order of RouteCommand, but decides who answers for the state of the menu item or
// button. The answer is to ask a pane, to enable or disable without asking, or to pass the
// question on.
UpdateRoute RouteUpdate(Pane focus, int id) {
  const CommandSpec* c = FindCommand(id);
  if (!c) return {};
  // Comes first because it overrides forwarding: the source view forwards kClearCurrentMark to the
  // page view, yet its menu item is disabled while the source view has the focus. RouteCommand
  // does not read this column; it affects only the displayed state.
  if (InSet(c->disabled_in, focus)) return {UpdateRoute::kDisabled, focus};
  // The focus pane is asked whatever has_update says; that flag is false in the rows of the key
  // commands.
  if (c->owner == CommandOwner::kEachPane) return {UpdateRoute::kAskPane, focus};
  // The focus pane's own handler makes the command available without a question. The row's
  // has_update describes the owner's handler, so for kFindInPage in the source view it does not
  // count.
  if (InSet(c->handled_by, focus)) return {UpdateRoute::kEnabled, focus};
  std::optional<Pane> owner = OwnerPane(c->owner);
  if (!owner) return {};
  const bool has_update = c->has_update;
  // With the page view in focus, kPrevPage asks it, while kSaveAsText, which has no update
  // handler, is simply enabled.
  if (*owner == focus) return has_update ? UpdateRoute{UpdateRoute::kAskPane, focus} : UpdateRoute{UpdateRoute::kEnabled, focus};
  if (!InSet(c->forwarded_by, focus)) return {};
  // Forwarding a command and forwarding its state are separate columns. For kPrevPage the report
  // pane forwards both, so the page view is asked; the source view forwards only the command, so
  // the item stays enabled even on the first page. This path doesn't test has_update, so list a
  // pane in update_forwarded_by only if the owner has an update handler.
  if (InSet(c->update_forwarded_by, focus)) return {UpdateRoute::kAskPane, *owner};
  return {UpdateRoute::kEnabled, *owner};
}

// True for keys such as "+", "=" and "-", false for names such as "F3" or "Up", for an empty
// string and for nullptr.
bool IsPlainCharacterKey(const char* key) {
  // The order of the tests matters: key[1] may be read only once key[0] is known not to be the
  // terminator. The cast is needed where char is signed, since a byte from 0x80 up would be
  // negative there and pass the comparison.
  return key && key[0] != '\0' && key[1] == '\0' && static_cast<unsigned char>(key[0]) < 0x80;
}

}  // namespace quorvex
