#include "document/command_table.h"

#include <algorithm>
#include <cstring>

namespace quorvex {

namespace {

// One row per command, in id order. The forwarding columns follow the document window's
// rules: the report pane passes on every page and source-text command, the source-text view
// the page view's commands, and the page view the source-text view's find, font, auto-save,
// location, open, close and edit commands. Update handlers are passed on only where listed.
constexpr CommandSpec kCommands[] = {
    {127, "关于Velmora(&A)...", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnAppAbout", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {2017, "退出", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnToggleReportPane", "", kReportOnly, kNoPanes, kNoPanes, kNoPanes},
    {32771, "另存为文本文件", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnSaveAsText", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32772, "属性", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnFileProperties", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32773, "上一处", {"Ctrl+Up", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnPrevMark", "CQuorvexView::OnUpdatePrevNextMark", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32774, "下一处", {"Ctrl+Down", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnNextMark", "CQuorvexView::OnUpdatePrevNextMark", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32775, "修改建议", {"F3", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnSuggestion", "CQuorvexView::OnUpdateMarkAtCaret", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32776, "清除当前标记", {"F9", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnClearCurrentMark", "CQuorvexView::OnUpdateMarkAtCaret", kReportAndSource, kReportOnly, kNoPanes, PaneBit(Pane::kSource)},
    {32777, "清除所有标记", {"F6", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnClearAllMarks", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32778, "清除红色标记", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnClearRedMarks", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32779, "清除粉色标记", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnClearPinkMarks", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32780, "切换标记", {"F10", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnToggleMarkColor", "CQuorvexView::OnUpdateMarkAtCaret", kReportAndSource, kReportOnly, kNoPanes, PaneBit(Pane::kSource)},
    {32781, "添加新词", {"F2", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnAddNewWord", "", kReportAndSource, kNoPanes, kNoPanes, PaneBit(Pane::kSource)},
    {32782, "定义错词", {"F5", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnDefineWrongWord", "", kReportAndSource, kNoPanes, kNoPanes, PaneBit(Pane::kSource)},
    {32784, "垂直工具条", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnViewVertToolbars", "CMainFrame::OnUpdateViewVertToolbars", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32785, "放大", {"+", "="}, CommandOwner::kPageView, "CQuorvexView::OnZoomIn", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32786, "缩小", {"-", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoomOut", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32787, "实际大小", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoomActualSize", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32788, "整页", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoomFitPage", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32789, "按窗口宽度", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoomFitWidth", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32790, "400%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom400", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32791, "300%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom300", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32792, "200%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom200", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32793, "150%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom150", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32794, "125%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom125", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32795, "75%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom75", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32796, "50%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom50", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32797, "25%", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnZoom25", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32798, "首页", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnFirstPage", "CQuorvexView::OnUpdateFirstPage", kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {32799, "上一页", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnPrevPage", "CQuorvexView::OnUpdatePrevPage", kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {32800, "下一页", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnNextPage", "CQuorvexView::OnUpdateNextPage", kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {32801, "尾页", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnLastPage", "CQuorvexView::OnUpdateLastPage", kReportAndSource, kReportOnly, kNoPanes, kNoPanes},
    {32802, "校对当前文件", {"F8", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckCurrentFile", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32803, "批量校对", {"Ctrl+8", nullptr}, CommandOwner::kApplication, "CQuorvexApp::OnBatchCheck", "CQuorvexApp::OnUpdateNeedsDocument", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32805, "校对标点", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckPunctuation", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32806, "校对科技计量符号", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckMeasurementSymbols", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32807, "检查重句", {"Ctrl+R", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckRepeatedSentences", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32808, "参数设置", {"Ctrl+E", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnSettings", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32809, "错误/字数统计", {"Ctrl+W", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnStatistics", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32810, "提取生词", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnExtractNewWords", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32811, "生成简略勘误表", {"Ctrl+K", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnBriefErrata", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32812, "成批查找", {"Ctrl+Alt+F", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnBatchFind", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32813, "成语查询", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnIdiomLookup", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32814, "挂接专业库", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnAttachProfLib", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32815, "挂接用户库", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnAttachUserLib", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32816, "修改错误库", {"Ctrl+F5", nullptr}, CommandOwner::kFrame, "CMainFrame::OnEditErrorLexicon", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32817, "修改建议库", {"Ctrl+F3", nullptr}, CommandOwner::kFrame, "CMainFrame::OnEditSuggestionLexicon", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32818, "修改职务库", {"Ctrl+F6", nullptr}, CommandOwner::kFrame, "CMainFrame::OnEditTitleLexicon", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32819, "修改用户库", {"Ctrl+F2", nullptr}, CommandOwner::kFrame, "CMainFrame::OnEditUserLexicon", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32822, "帮助主题", {"F1", nullptr}, CommandOwner::kFrame, "CMainFrame::OnHelpTopics", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32823, "保存所有文件", {nullptr, nullptr}, CommandOwner::kApplication, "CQuorvexApp::OnSaveAll", "CQuorvexApp::OnUpdateNeedsDocument", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32824, "查找", {"Ctrl+F", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnFindInPage", "", kReportOnly, kNoPanes, PaneBit(Pane::kSource), kNoPanes},
    {32825, "打印(&P)", {"Ctrl+P", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnPrintPages", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32827, "定位", {"Ctrl+G", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnGotoPage", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32835, "调整知识库", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnAdjustKnowledgeBase", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32838, "删除", {nullptr, nullptr}, CommandOwner::kSourceView, "CNewQXView::OnEditDelete", "CNewQXView::OnUpdateEditSelection", kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {32839, "查找(小样中)", {nullptr, nullptr}, CommandOwner::kSourceView, "CNewQXView::OnFindInSource", "CNewQXView::OnUpdateNeedSource", kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {32853, "", {"Up", nullptr}, CommandOwner::kEachPane, "OnKeyUp", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32854, "", {"Down", nullptr}, CommandOwner::kEachPane, "OnKeyDown", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32855, "", {"Left", nullptr}, CommandOwner::kEachPane, "OnKeyLeft", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32856, "", {"Right", nullptr}, CommandOwner::kEachPane, "OnKeyRight", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32857, "", {"Home", nullptr}, CommandOwner::kEachPane, "OnKeyHome", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32858, "", {"End", nullptr}, CommandOwner::kEachPane, "OnKeyEnd", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32859, "查找所有(S2和小样中)...", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnFindAll", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32860, "编辑窗字号大小", {nullptr, nullptr}, CommandOwner::kSourceView, "CNewQXView::OnEditorFontSize", "CNewQXView::OnUpdateNeedSource", kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {32861, "设置定时存盘(&T)", {nullptr, nullptr}, CommandOwner::kSourceView, "CNewQXView::OnSetAutoSave", "CNewQXView::OnUpdateNeedSource", kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {32863, "下一个定位处", {"Ctrl+Alt+Down", nullptr}, CommandOwner::kSourceView, "CNewQXView::OnNextLocation", "CNewQXView::OnUpdateNeedSource", kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {32864, "校对目录", {"Ctrl+M", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckContents", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32865, "校对标题", {"Ctrl+B", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckTitles", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32866, "校对图例、公式序号", {"Ctrl+T", nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckNumbering", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32867, "移动页面/点中文字", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnMoveTool", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32868, "另打开小样文件", {nullptr, nullptr}, CommandOwner::kSourceView, "CNewQXView::OnOpenOtherSource", "", kReportAndPage, kNoPanes, kNoPanes, kNoPanes},
    {32869, "校对报告", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnToggleReportPane", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32871, "修改领导人排序库", {"Ctrl+F7", nullptr}, CommandOwner::kFrame, "CMainFrame::OnEditLeaderOrder", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32872, "校对领导人排序", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCheckLeaderOrder", "CQuorvexView::OnUpdateCheckCommand", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32873, "关闭小样文件", {nullptr, nullptr}, CommandOwner::kSourceView, "CNewQXView::OnCloseSource", "CNewQXView::OnUpdateNeedSource", kReportAndPage, kReportAndPage, kNoPanes, kNoPanes},
    {32875, "启动时打开小样", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnToggleOpenSourceAtStart", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32876, "启动时使用校对报告", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnToggleReportAtStart", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32878, "", {"PgUp", nullptr}, CommandOwner::kEachPane, "OnKeyPageUp", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32879, "", {"PgDown", nullptr}, CommandOwner::kEachPane, "OnKeyPageDown", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32880, "", {"Ctrl+Home", nullptr}, CommandOwner::kEachPane, "OnKeyCtrlHome", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32881, "", {"Ctrl+End", nullptr}, CommandOwner::kEachPane, "OnKeyCtrlEnd", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32886, "大样小样窗口开启", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnCyclePaneLayout", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {32887, "清除查找标记", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnClearFindMarks", "CQuorvexView::OnUpdateClearFindMarks", kReportAndSource, kReportAndSource, kNoPanes, kNoPanes},
    {32890, "全部另存为文本", {"F7", nullptr}, CommandOwner::kApplication, "CQuorvexApp::OnSaveAllAsText", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32891, "S2文件合并", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnMergeS2Files", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {32892, "S2文件拆分", {nullptr, nullptr}, CommandOwner::kPageView, "CQuorvexView::OnSplitPageFile", "", kReportAndSource, kNoPanes, kNoPanes, kNoPanes},
    {57600, "", {"Ctrl+N", nullptr}, CommandOwner::kApplication, "CQuorvexApp::OnFileNew", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {57601, "打开S2文件", {"Ctrl+O", nullptr}, CommandOwner::kApplication, "CQuorvexApp::OnFileOpen", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {57602, "", {"F4", nullptr}, CommandOwner::kDocument, "CDocument::OnFileClose", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {57603, "保存(&S)", {"Ctrl+S", nullptr}, CommandOwner::kDocument, "CQuorvexDoc::DoSave", "", kNoPanes, kNoPanes, PaneBit(Pane::kSource), kNoPanes},
    {57634, "复制", {"Ctrl+C", "Ctrl+Ins"}, CommandOwner::kSourceView, "CNewQXView::OnEditCopy", "CNewQXView::OnUpdateEditSelection", kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {57635, "剪切", {"Ctrl+X", "Shift+Del"}, CommandOwner::kSourceView, "CNewQXView::OnEditCut", "CNewQXView::OnUpdateEditSelection", kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {57637, "粘贴", {"Ctrl+V", "Shift+Ins"}, CommandOwner::kSourceView, "CNewQXView::OnEditPaste", "CNewQXView::OnUpdateEditPaste", kPageOnly, kPageOnly, kNoPanes, kNoPanes},
    {57643, "", {"Ctrl+Z", "Alt+Backspace"}, CommandOwner::kSourceView, "CNewQXView::OnEditUndo", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {57650, "层叠(&C)", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnWindowCascade", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {57651, "平铺(&T)", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnWindowTile", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {59392, "水平工具条", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnViewHorzToolbar", "CMainFrame::OnUpdateViewHorzToolbar", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
    {59393, "状态栏(&S)", {nullptr, nullptr}, CommandOwner::kFrame, "CMainFrame::OnViewStatusBar", "", kNoPanes, kNoPanes, kNoPanes, kNoPanes},
};

}  // namespace

std::span<const CommandSpec> CommandTable() { return kCommands; }

const CommandSpec* FindCommand(int id) {
  const CommandSpec* end = std::end(kCommands);
  const CommandSpec* it =
      std::lower_bound(std::begin(kCommands), end, id, [](const CommandSpec& c, int v) { return c.id < v; });
  return it != end && it->id == id ? it : nullptr;
}

namespace {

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

CommandRoute RouteCommand(Pane focus, int id) {
  const CommandSpec* c = FindCommand(id);
  if (!c) return {};
  if (c->owner == CommandOwner::kEachPane || InSet(c->handled_by, focus)) return {CommandRoute::kPane, focus};
  std::optional<Pane> owner = OwnerPane(c->owner);
  if (!owner) return {};
  if (*owner == focus || InSet(c->forwarded_by, focus)) return {CommandRoute::kPane, *owner};
  return {};
}

UpdateRoute RouteUpdate(Pane focus, int id) {
  const CommandSpec* c = FindCommand(id);
  if (!c) return {};
  if (InSet(c->disabled_in, focus)) return {UpdateRoute::kDisabled, focus};
  if (c->owner == CommandOwner::kEachPane) return {UpdateRoute::kAskPane, focus};
  if (InSet(c->handled_by, focus)) return {UpdateRoute::kEnabled, focus};
  std::optional<Pane> owner = OwnerPane(c->owner);
  if (!owner) return {};
  const bool has_update = c->update_handler[0] != '\0';
  if (*owner == focus) return has_update ? UpdateRoute{UpdateRoute::kAskPane, focus} : UpdateRoute{UpdateRoute::kEnabled, focus};
  if (!InSet(c->forwarded_by, focus)) return {};
  if (InSet(c->update_forwarded_by, focus)) return {UpdateRoute::kAskPane, *owner};
  return {UpdateRoute::kEnabled, *owner};
}

bool IsPlainCharacterKey(const char* key) {
  return key && key[0] != '\0' && key[1] == '\0' && static_cast<unsigned char>(key[0]) < 0x80;
}

}  // namespace quorvex
