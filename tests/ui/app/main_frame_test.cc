// The real main window, offscreen: its menu bar, tool bar, palettes, keys and status panes with
// no document open and with one, each command's place, texts and the state its update handler
// gives; the knowledge-base menu, the bar and start-up toggles, help, the report row and the
// pane layout commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <string>
#include <vector>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/document_windows.h"
#include "app/ui/main_frame.h"
#include "app/ui/palette_bar.h"
#include "app/ui/quorvex_shell.h"
#include "document/command_bars.h"
#include "document/command_menus.h"
#include "document/commands_not_built.h"
#include "document/quorvex_doc.h"
#include "page/ui/quorvex_view.h"
#include "platform/settings_ini.h"
#include "tests/support/fake_launcher.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

std::string Utf8(const QString& s) { return s.toStdString(); }

// One command item of the menu bar: its menu, its text and state.
struct Item {
  std::string menu;
  QAction* action;
};

class MainFrameTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.Start({.size = {1280, 900}, .show = false}));
    frame_ = program_.main_frame();
    frame_->SetLauncher(&launcher_);
    QApplication::processEvents();
  }

  CChildFrame* OpenBook() {
    testing::PageBuilder b(0);
    EXPECT_TRUE(b.TextLine(200, 300, "校对样张").ok());
    b.PageEnd();
    EXPECT_TRUE(b.TextLine(200, 300, "第二页").ok());
    b.DataEnd();
    CChildFrame* child = windows_->OpenDocumentFile(dir_.Write("books/book.s2", b.Build().bytes));
    QApplication::processEvents();
    return child;
  }

  // Opens each menu of the bar (its update handlers run) and lists its command items.
  std::vector<Item> WalkMenus(std::vector<std::string>* captions = nullptr) {
    std::vector<Item> items;
    for (QAction* top : frame_->menuBar()->actions()) {
      QMenu* menu = top->menu();
      if (!menu) continue;
      if (captions) captions->push_back(Utf8(menu->title()));
      emit menu->aboutToShow();
      Collect(Utf8(menu->title()), menu, items);
    }
    return items;
  }
  static void Collect(const std::string& caption, QMenu* menu, std::vector<Item>& items) {
    for (QAction* a : menu->actions()) {
      if (a->menu()) {
        emit a->menu()->aboutToShow();
        Collect(caption, a->menu(), items);
      } else if (!a->isSeparator()) {
        items.push_back({caption, a});
      }
    }
  }
  static QAction* Find(const std::vector<Item>& items, int id) {
    for (const Item& i : items)
      if (i.action->data().toInt() == id) return i.action;
    return nullptr;
  }
  // The ids of one menu in order, separators as 0.
  std::vector<int> MenuIds(const std::string& caption) {
    for (QAction* top : frame_->menuBar()->actions()) {
      if (!top->menu() || Utf8(top->menu()->title()) != caption) continue;
      std::vector<int> ids;
      for (QAction* a : top->menu()->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
      return ids;
    }
    return {};
  }
  QAction* BarAction(QToolBar* bar, int id) {
    for (QAction* a : bar->actions())
      if (a->data().toInt() == id) return a;
    return nullptr;
  }

  // Every item's text and prompt come from its row; the state is the update handler's.
  void ExpectItemsFromTheTable(const std::vector<Item>& items) {
    for (const Item& i : items) {
      const int id = i.action->data().toInt();
      if (IsKnowledgeBaseCommand(id)) continue;
      ASSERT_NE(FindCommand(id), nullptr) << i.menu << " " << id;
      if (id != cmd::kToggleReportPane && id != cmd::kCyclePaneLayout)
        EXPECT_EQ(Utf8(i.action->text()), CommandMenuText(id)) << id;
      EXPECT_EQ(Utf8(i.action->statusTip()), CommandPrompt(id)) << id;
      const CommandState state = frame_->OnUpdateCommand(id);
      EXPECT_EQ(i.action->isEnabled(), state.enabled) << i.menu << " " << CommandText(id);
      if (i.action->isCheckable()) EXPECT_EQ(i.action->isChecked(), state.checked) << CommandText(id);
      if (IsCommandNotBuilt(id)) EXPECT_FALSE(i.action->isEnabled()) << CommandText(id);
    }
  }

  // Every button of the tool bar and the palettes shows its command's state.
  void ExpectButtonsFollowTheirState() {
    frame_->UpdateCommandStates();
    std::vector<QAction*> buttons;
    for (QAction* a : frame_->tool_bar()->actions())
      if (!a->isSeparator()) buttons.push_back(a);
    for (int p = 0; p < kPaletteCount; ++p)
      for (QAction* a : frame_->palette(static_cast<Palette>(p))->buttons()) buttons.push_back(a);
    for (QAction* a : buttons) {
      const int id = a->data().toInt();
      const CommandState state = frame_->OnUpdateCommand(id);
      EXPECT_EQ(a->isEnabled(), state.enabled) << CommandText(id);
      if (a->isCheckable()) EXPECT_EQ(a->isChecked(), state.checked) << CommandText(id);
      EXPECT_EQ(Utf8(a->toolTip()), CommandPrompt(id));
      EXPECT_EQ(Utf8(a->statusTip()), CommandPrompt(id));
    }
  }

  testing::FakeLauncher launcher_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(MainFrameTest, MenusBarsAndKeysWithoutAndWithADocument) {
  // --- no document: menu 128 ---
  std::vector<std::string> captions;
  std::vector<Item> items = WalkMenus(&captions);
  EXPECT_EQ(captions, (std::vector<std::string>{"文件(&F)", "视图(&V)", "词库(&L)", "知识库(&K)", "帮助(&H)"}));
  EXPECT_FALSE(frame_->document_menus());
  ExpectItemsFromTheTable(items);
  struct Expect {
    int id;
    bool enabled, checked;
  };
  const Expect without[] = {
      {cmd::kFileOpen, true, false},          {cmd::kMergeS2Files, true, false},
      {cmd::kToggleOpenSourceAtStart, true, false}, {cmd::kToggleReportAtStart, true, false},
      {cmd::kViewHorzToolbar, true, true},    {cmd::kViewVertToolbars, true, true},
      {cmd::kViewStatusBar, true, true},      {cmd::kAttachUserLib, true, false},
      {cmd::kEditLeaderOrder, true, false},   {cmd::kAdjustKnowledgeBase, true, false},
      {cmd::kHelpTopics, true, false},        {cmd::kAppAbout, true, false},
      {cmd::kAppExit, true, false},
  };
  for (const Expect& e : without) {
    QAction* a = Find(items, e.id);
    ASSERT_NE(a, nullptr) << CommandText(e.id);
    EXPECT_EQ(a->isEnabled(), e.enabled) << CommandText(e.id);
    EXPECT_EQ(a->isChecked(), e.checked) << CommandText(e.id);
  }
  EXPECT_EQ(Find(items, cmd::kCheckCurrentFile), nullptr);  // no document: no 校对 menu

  // The main tool bar: the buttons of the table in order, separators between the groups; the
  // document's commands wait for a document.
  QToolBar* bar = frame_->tool_bar();
  std::vector<int> bar_ids;
  for (QAction* a : bar->actions()) bar_ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
  EXPECT_EQ(bar_ids, std::vector<int>(MainToolBarButtons().begin(), MainToolBarButtons().end()));
  EXPECT_EQ(frame_->toolBarArea(bar), Qt::TopToolBarArea);
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_EQ(Utf8(a->toolTip()), CommandPrompt(a->data().toInt()));
    EXPECT_FALSE(a->icon().isNull());
  }
  ExpectButtonsFollowTheirState();
  EXPECT_TRUE(BarAction(bar, cmd::kFileOpen)->isEnabled());
  EXPECT_FALSE(BarAction(bar, cmd::kZoomIn)->isEnabled());
  EXPECT_FALSE(frame_->palette(Palette::kCheck)->buttons()[0]->isEnabled());
  EXPECT_FALSE(BarAction(bar, cmd::kSaveAll)->isEnabled());

  // The palettes: two columns each, side by side on the left (lexicon outermost).
  frame_->show();
  QApplication::processEvents();
  int previous_x = -1;
  for (Palette p : {Palette::kLexicon, Palette::kTool, Palette::kMark, Palette::kCheck}) {
    CPaletteBar* palette = frame_->palette(p);
    EXPECT_EQ(frame_->toolBarArea(palette), Qt::LeftToolBarArea);
    EXPECT_GT(palette->x(), previous_x) << PaletteTitle(p);
    previous_x = palette->x();
    const std::span<const int> ids = PaletteButtons(p);
    ASSERT_EQ(palette->buttons().size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(palette->buttons()[i]->data().toInt(), ids[i]);
      EXPECT_EQ(palette->ButtonCell(static_cast<int>(i)), QPoint(static_cast<int>(i / 2), static_cast<int>(i % 2)));
    }
  }

  // The frame's keys.
  std::map<int, QKeySequence> keys;
  for (QAction* a : frame_->key_actions()) keys[a->data().toInt()] = a->shortcut();
  EXPECT_EQ(keys[cmd::kHelpTopics], QKeySequence(Qt::Key_F1));
  EXPECT_EQ(keys[cmd::kFileOpen], QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(keys[cmd::kEditUserLexicon], QKeySequence(QStringLiteral("Ctrl+F2")));
  EXPECT_EQ(keys[cmd::kBatchCheck], QKeySequence(QStringLiteral("Ctrl+8")));

  // --- a document open: menu 130 ---
  CChildFrame* child = OpenBook();
  ASSERT_NE(child, nullptr);
  captions.clear();
  items = WalkMenus(&captions);
  EXPECT_TRUE(frame_->document_menus());
  EXPECT_EQ(captions, (std::vector<std::string>{"文件(&F)", "编辑(&E)", "视图(&V)", "校对(&C)", "标记(&M)", "工具(&T)",
                                                "词库(&L)", "知识库(&K)", "窗口(&W)", "帮助(&H)"}));
  ExpectItemsFromTheTable(items);
  ExpectButtonsFollowTheirState();
  EXPECT_TRUE(BarAction(bar, cmd::kZoomIn)->isEnabled());
  EXPECT_TRUE(frame_->palette(Palette::kLexicon)->buttons()[0]->isEnabled());  // 挂接专业库
  EXPECT_EQ(MenuIds("校对(&C)"),
            (std::vector<int>{cmd::kCheckCurrentFile, cmd::kBatchCheck, 0, cmd::kCheckPunctuation,
                              cmd::kCheckMeasurementSymbols, cmd::kCheckRepeatedSentences, cmd::kCheckLeaderOrder, 0,
                              cmd::kCheckContents, cmd::kCheckTitles, cmd::kCheckNumbering, 0, cmd::kSettings}));
  EXPECT_EQ(MenuIds("编辑(&E)").back(), cmd::kFindAll);
  const std::vector<int> file_ids = MenuIds("文件(&F)");
  EXPECT_EQ(std::vector<int>(file_ids.begin(), file_ids.begin() + 5),
            (std::vector<int>{cmd::kFileOpen, cmd::kFileClose, cmd::kFileSave, cmd::kFileSaveAs, cmd::kSaveAll}));
  EXPECT_EQ(Utf8(Find(items, cmd::kFileSaveAs)->text()), "另存为");
  EXPECT_EQ(Utf8(Find(items, cmd::kCheckCurrentFile)->text()), "校对当前文件\t[F8]");
  EXPECT_EQ(Utf8(Find(items, cmd::kFindAll)->statusTip()), "查找所有");
  const Expect with[] = {
      {cmd::kFirstPage, true, false}, {cmd::kPrevPage, false, false}, {cmd::kNextPage, true, false},
      {cmd::kLastPage, true, false},   {cmd::kMoveTool, true, true},   {cmd::kZoomIn, true, false},
      {cmd::kPrintPages, true, false}, {cmd::kWindowCascade, true, false}, {cmd::kWindowTile, true, false},
      {cmd::kFileSave, true, false},
  };
  for (const Expect& e : with) {
    QAction* a = Find(items, e.id);
    ASSERT_NE(a, nullptr) << CommandText(e.id);
    EXPECT_EQ(a->isEnabled(), e.enabled) << CommandText(e.id);
    EXPECT_EQ(a->isChecked(), e.checked) << CommandText(e.id);
  }
  EXPECT_EQ(Utf8(Find(items, cmd::kToggleReportPane)->text()), "打开校对报告");
  EXPECT_EQ(Utf8(Find(items, cmd::kCyclePaneLayout)->text()), "关闭大样窗口");

  // A tool chosen from its button shows checked on its button and its menu item.
  BarAction(bar, cmd::kZoomIn)->trigger();
  EXPECT_EQ(child->GetPageView()->mouse_tool(), MouseTool::ZoomIn);
  EXPECT_TRUE(BarAction(bar, cmd::kZoomIn)->isChecked());
  EXPECT_FALSE(BarAction(bar, cmd::kMoveTool)->isChecked());
  items = WalkMenus();
  EXPECT_TRUE(Find(items, cmd::kZoomIn)->isChecked());
  EXPECT_FALSE(Find(items, cmd::kMoveTool)->isChecked());
  // The document window's keys: F8 among them, "+" only on the page view and report pane.
  bool has_f8 = false;
  for (QAction* a : child->findChildren<QAction*>())
    if (a->shortcut() == QKeySequence(Qt::Key_F8)) has_f8 = true;
  EXPECT_TRUE(has_f8);

  // The status panes: page and zoom of the page view, the kind of the focus window.
  CQuorvexView* view = child->GetPageView();
  EXPECT_EQ(Utf8(frame_->status_pane(1)->text()), view->PageStatus());
  EXPECT_EQ(Utf8(frame_->status_pane(1)->text()).rfind("第1/2页(无) 比例:", 0), 0u) << Utf8(frame_->status_pane(1)->text());
  frame_->OnCommand(cmd::kNextPage);
  EXPECT_EQ(Utf8(frame_->status_pane(1)->text()).rfind("第2/2页(无) 比例:", 0), 0u);
  frame_->OnCommand(cmd::kZoom200);
  EXPECT_NE(Utf8(frame_->status_pane(1)->text()).find("比例:200%"), std::string::npos);
  // The focus in the source pane, then back in the page view: the kind follows, the page returns.
  QApplication::setActiveWindow(frame_);
  child->PaneWidget(Pane::kSource)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Utf8(frame_->status_pane(4)->text()), "小样窗口");
  view->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Utf8(frame_->status_pane(4)->text()), "大样窗口");
  EXPECT_EQ(Utf8(frame_->status_pane(1)->text()), view->PageStatus());
  frame_->SetWindowKindPane(2);
  EXPECT_EQ(Utf8(frame_->status_pane(4)->text()), "小样窗口");
  frame_->SetWindowKindPane(7);
  EXPECT_EQ(Utf8(frame_->status_pane(4)->text()), "小样窗口");
  EXPECT_EQ(Utf8(frame_->status_pane(3)->text()), std::string(CheckSpeedName(app_->m_nCheckSpeed)) + ",自动判断");
  for (int i = 1; i < 5; ++i) EXPECT_EQ(frame_->status_pane(i)->width(), kStatusPaneWidths[i]);

  // Closing the last document window brings back the menus without a document.
  child->close();
  QApplication::processEvents();
  QApplication::processEvents();
  captions.clear();
  WalkMenus(&captions);
  EXPECT_FALSE(frame_->document_menus());
  EXPECT_EQ(captions.size(), 5u);
  EXPECT_FALSE(BarAction(bar, cmd::kZoomIn)->isEnabled());
}

TEST_F(MainFrameTest, ReportRowAndPaneLayoutFollowTheirCommandsAndTexts) {
  frame_->show();
  CChildFrame* child = OpenBook();
  ASSERT_NE(child, nullptr);
  const CQuorvexDoc& doc = child->document();
  ASSERT_FALSE(doc.report_shown());
  EXPECT_EQ(child->row_splitter()->sizes().value(1), 0);

  frame_->OnCommand(cmd::kToggleReportPane);
  EXPECT_TRUE(doc.report_shown());
  EXPECT_GT(child->row_splitter()->sizes().value(1), 0);
  std::vector<Item> items = WalkMenus();
  EXPECT_EQ(Utf8(Find(items, cmd::kToggleReportPane)->text()), "关闭校对报告");
  // The report pane's "退出" hides the row again.
  child->OnCommandFrom(Pane::kReport, cmd::kReportExit);
  EXPECT_FALSE(doc.report_shown());
  EXPECT_EQ(child->row_splitter()->sizes().value(1), 0);

  const char* texts[] = {"关闭小样窗口", "同时打开大样、小样窗口", "关闭大样窗口"};
  for (int step = 0; step < 3; ++step) {
    frame_->OnCommand(cmd::kCyclePaneLayout);
    EXPECT_EQ(doc.pane_layout(), (step + 1) % 3);
    items = WalkMenus();
    EXPECT_EQ(Utf8(Find(items, cmd::kCyclePaneLayout)->text()), texts[step]);
  }
  // Source pane only: the page column has no width.
  frame_->OnCommand(cmd::kCyclePaneLayout);
  EXPECT_EQ(child->column_splitter()->sizes().value(0), 0);

  // Cascade and tile keep the layout rule of every window.
  frame_->OnCommand(cmd::kWindowTile);
  EXPECT_EQ(child->row_splitter()->first_pane().ideal, child->widget()->height() + 600);
  frame_->OnCommand(cmd::kWindowCascade);
  EXPECT_EQ(child->row_splitter()->first_pane().ideal, child->widget()->height() + 600);
}

TEST_F(MainFrameTest, KnowledgeBaseMenuTogglesAndHelp) {
  auto kb_items = [this] {
    std::vector<int> ids;
    WalkMenus();
    ids = MenuIds("知识库(&K)");
    return ids;
  };
  EXPECT_EQ(kb_items(), std::vector<int>{cmd::kAdjustKnowledgeBase});
  app_->m_pKBase = {{"\xd3\xca\xd5\xfe", "CZ\\post.txt"}, {"b", "cz\\b.txt"}, {"c", "cz\\c.txt"}};  // 邮政
  app_->m_nKBaseCount = 3;
  EXPECT_EQ(kb_items(), (std::vector<int>{cmd::kAdjustKnowledgeBase, 0, 39001, 39002, 39003}));
  EXPECT_EQ(kb_items().size(), 5u);  // rebuilt, not added to
  std::vector<Item> items = WalkMenus();
  EXPECT_EQ(Utf8(Find(items, 39001)->text()), "邮政");
  // A document window's activation refills it too.
  app_->m_nKBaseCount = 1;
  app_->m_pKBase.resize(1);
  OpenBook();
  EXPECT_EQ(MenuIds("知识库(&K)"), (std::vector<int>{cmd::kAdjustKnowledgeBase, 0, 39001}));

  // An item opens its file in the text editor; a failure is told.
  dir_.MakeDir("program/cz");
  const std::string post = dir_.Write("program/cz/post.txt", "x");
  Find(WalkMenus(), 39001)->trigger();
  ASSERT_EQ(launcher_.calls.size(), 1u);
  EXPECT_EQ(launcher_.calls[0].how, testing::FakeLauncher::How::kTextEditor);
  EXPECT_EQ(launcher_.calls[0].target, post);
  launcher_.failing.insert(post);
  frame_->OnCommand(39001);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_NE(prompter_.messages[0].text.find(post), std::string::npos);
  prompter_.messages.clear();

  // Start-up toggles, from the menu, with and without a document.
  Find(WalkMenus(), cmd::kToggleReportAtStart)->trigger();
  EXPECT_TRUE(app_->m_bUseReport);
  EXPECT_TRUE(Find(WalkMenus(), cmd::kToggleReportAtStart)->isChecked());
  frame_->OnCommand(cmd::kToggleOpenSourceAtStart);
  EXPECT_TRUE(app_->m_bOpenSample);

  // "垂直工具条" turns each palette by its own visibility; its mark follows the check palette.
  frame_->show();
  frame_->palette(Palette::kMark)->hide();
  frame_->OnCommand(cmd::kViewVertToolbars);
  EXPECT_FALSE(frame_->palette(Palette::kMark)->isHidden());
  EXPECT_TRUE(frame_->palette(Palette::kCheck)->isHidden());
  EXPECT_TRUE(frame_->palette(Palette::kTool)->isHidden());
  EXPECT_FALSE(Find(WalkMenus(), cmd::kViewVertToolbars)->isChecked());
  frame_->OnCommand(cmd::kViewHorzToolbar);
  EXPECT_TRUE(frame_->tool_bar()->isHidden());
  EXPECT_FALSE(Find(WalkMenus(), cmd::kViewHorzToolbar)->isChecked());

  // Help: a missing page is told; the page opens with the desktop's opener.
  frame_->OnCommand(cmd::kHelpTopics);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_NE(prompter_.messages[0].text.find("找不到帮助文件"), std::string::npos);
  dir_.MakeDir("program/help");
  dir_.Write("program/help/quorvex.html", "<html></html>");
  frame_->OnCommand(cmd::kHelpTopics);
  ASSERT_EQ(launcher_.calls.size(), 3u);
  EXPECT_EQ(launcher_.calls[2].how, testing::FakeLauncher::How::kDesktop);
  EXPECT_EQ(launcher_.calls[2].target, frame_->HelpFilePath());
  // The lexicon pane names an add-on lexicon by its number; with none of that number it is empty.
  dir_.MakeDir("program/addlib");
  dir_.Write("program/addlib/物理_025.lib", "");
  app_->m_nProfType = 25;
  frame_->UpdateLexiconPane();
  EXPECT_EQ(Utf8(frame_->status_pane(3)->text()), std::string(CheckSpeedName(app_->m_nCheckSpeed)) + ",物理");
  app_->m_nProfType = 26;
  frame_->UpdateLexiconPane();
  EXPECT_EQ(frame_->status_pane(3)->text(), QString());

  // About opens its box and asks nothing.
  testing::ModalDialogCanceller dialogs;
  frame_->OnCommand(cmd::kAppAbout);
  EXPECT_EQ(dialogs.closed(), 1);
  EXPECT_EQ(prompter_.messages.size(), 1u);
}

}  // namespace
}  // namespace quorvex
