/*
 * Builds the main window and routes its commands. Menu items, bar buttons and key actions carry a
 * command id and end in OnCommand, which first asks OnUpdateCommand whether the id is enabled,
 * then passes it to the frame, to a registered application handler or to the active document
 * window. OnCreate makes the bars and panes once, while the menu bar is rebuilt when the first
 * visible document window appears or the last one goes. Button states are refreshed after
 * commands, on focus changes and by a timer; menu items take theirs as their menu opens. Start-up
 * options and knowledge-base entries live in the shared application object.
 */
#include "app/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/lexicon_text.h"
#include "app/ui/command_icons.h"
#include "app/ui/palette_bar.h"
#include "document/command_menus.h"
#include "document/commands_not_built.h"
#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "platform/data_path.h"
#include "platform/gbk.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/ui/qt_menu.h"

namespace quorvex {

namespace {

// Items that show a check mark.
bool IsCheckable(int id) {
  // An id listed here gets a checkable action from the start. One left out can still become
  // checkable later, when SetActionState first sees a checked state for it.
  switch (id) {
    case cmd::kViewHorzToolbar:
    case cmd::kViewVertToolbars:
    case cmd::kViewStatusBar:
    case cmd::kToggleOpenSourceAtStart:
    case cmd::kToggleReportAtStart:
    case cmd::kZoomIn:
    case cmd::kZoomOut:
    case cmd::kMoveTool:
      return true;
    default:
      return false;
  }
}

// Every command action of `menu` and its submenus.
void CollectActions(const QMenu* menu, std::vector<QAction*>& out) {
  // An action that opens a submenu is not collected itself, only what lies below it, so callers
  // may read a command id from each result. The vector is appended to, which lets
  // UpdateLayoutMenuItems gather several menus into one list.
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      CollectActions(a->menu(), out);
    } else if (!a->isSeparator()) {
      out.push_back(a);
    }
  }
}

// These two commands also work without a document window; OnUpdateCommand uses this test to fall
// back to the frame's own state for them.
bool IsStartUpToggle(int id) { return id == cmd::kToggleOpenSourceAtStart || id == cmd::kToggleReportAtStart; }

// How often the buttons follow their commands' state while nothing else asks.
constexpr int kButtonUpdateMs = 250;

}  // namespace

// The order matters: OnCreate has to fill the panes and bars before the first
// OnDocumentWindowsChanged, which clears panes and updates buttons through those pointers.
CMainFrame::CMainFrame(CQuorvexApp& app, QWidget* parent)
    : QMainWindow(parent), app_(app), mdi_area_(new QMdiArea(this)) {
  setCentralWidget(mdi_area_);
  OnCreate();
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
    OnDocumentWindowsChanged();
    // A window that closes is still listed while it goes: look again once it has gone.
    QTimer::singleShot(0, this, [this] { OnDocumentWindowsChanged(); });
  });
  idle_update_ = new QTimer(this);
  idle_update_->setInterval(kButtonUpdateMs);
  // Showing or hiding a document window need not activate another one, so the timer compares what
  // is visible with the menus now in place and switches them if they disagree.
  connect(idle_update_, &QTimer::timeout, this, [this] {
    bool any = false;
    for (QMdiSubWindow* sub : mdi_area_->subWindowList())
      if (!sub->isHidden()) any = true;
    if (any != document_menus_) OnDocumentWindowsChanged();
    UpdateCommandStates();
  });
  idle_update_->start();
  // The kind pane is set before the buttons are refreshed. The new focus widget may be null, for
  // instance when the application loses the focus; OnFocusPaneChanged then leaves the panes alone.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    OnFocusPaneChanged(now);
    UpdateCommandStates();
  });
  OnDocumentWindowsChanged();
}

CMainFrame::~CMainFrame() {
  // The document windows and bars go after this body: nothing may call back into the frame.
  idle_update_->stop();
  // The MDI area is a child widget, deleted by the base class after this class's members are gone.
  // A window activation or focus change during that time would otherwise run a lambda on destroyed
  // vectors and maps.
  disconnect(mdi_area_, nullptr, this, nullptr);
  disconnect(qApp, nullptr, this, nullptr);
}

// The search starts with the widget itself, so passing the frame returns the frame. A null widget
// or a chain of parents without a main frame gives nullptr.
CMainFrame* CMainFrame::Of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* frame = qobject_cast<CMainFrame*>(const_cast<QWidget*>(w))) return frame;
  return nullptr;
}

// --- creation -----------------------------------------------------------------------------------

QAction* CMainFrame::MakeCommandAction(int id, QObject* owner) {
  // The id is stored twice: captured by the lambda for running the command, and kept as action
  // data so that UpdateCommandStates can find the state that belongs to the button. The owner
  // deletes the action.
  auto* action = new QAction(CommandIcon(id), QString::fromUtf8(CommandPrompt(id).c_str()), owner);
  const QString tip = QString::fromUtf8(CommandPrompt(id).c_str());
  action->setToolTip(tip);
  action->setStatusTip(tip);
  action->setData(id);
  action->setCheckable(IsCheckable(id));
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  return action;
}

void CMainFrame::OnCreate() {
  // The main tool bar: flat buttons with a gripper, tips and prompts.
  m_wndToolBar = new QToolBar(QString::fromUtf8("工具条"), this);
  m_wndToolBar->setObjectName(QStringLiteral("main_tool_bar"));
  m_wndToolBar->setIconSize(QSize(16, 16));
  for (int id : MainToolBarButtons()) {
    // An id of 0 in the button list stands for a separator and gets no command action.
    if (id == 0) {
      m_wndToolBar->addSeparator();
      continue;
    }
    QAction* action = MakeCommandAction(id, m_wndToolBar);
    m_wndToolBar->addAction(action);
    bar_actions_.push_back(action);
  }
  // The tool bar creates a button only when its action is added, so the sizes are set in a second
  // pass over the finished bar.
  for (QAction* a : m_wndToolBar->actions())
    if (QWidget* button = m_wndToolBar->widgetForAction(a); button && !a->isSeparator()) button->setFixedSize(23, 22);
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);

  // The four palettes, each beside the one before it on the left: the lexicon palette
  // outermost, then tools, marks and checks.
  for (int p = 0; p < kPaletteCount; ++p) {
    auto* bar = new CPaletteBar(QString::fromUtf8(PaletteTitle(static_cast<Palette>(p))), this);
    bar->setObjectName(QString::fromLatin1("palette_%1").arg(p));
    for (int id : PaletteButtons(static_cast<Palette>(p))) {
      QAction* action = MakeCommandAction(id, bar);
      bar->AddButton(action);
      bar_actions_.push_back(action);
    }
    palettes_[static_cast<size_t>(p)] = bar;
  }
  // The lexicon palette must be docked first because each following call asks for the area of a
  // neighbour already in place. A break is appended at the end of the area, so the neighbour also
  // has to be its last bar.
  addToolBar(Qt::LeftToolBarArea, palette(Palette::kLexicon));
  DockControlBarLeftOf(palette(Palette::kTool), palette(Palette::kLexicon));
  DockControlBarLeftOf(palette(Palette::kMark), palette(Palette::kTool));
  DockControlBarLeftOf(palette(Palette::kCheck), palette(Palette::kMark));
  for (CPaletteBar* bar : palettes_) bar->SetColumns(2);

  // The status bar: the prompt pane, then page, an empty pane, lexicon and window kind.
  QStatusBar* status = statusBar();
  for (int i = 0; i < kStatusPaneCount; ++i) {
    auto* pane = new QLabel(status);
    pane->setObjectName(QString::fromLatin1("status_pane_%1").arg(i));
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    // Pane 0 has a minimum width and takes the spare room; the others have fixed widths and are
    // permanent widgets, which temporary status messages do not cover.
    if (i == 0) {
      pane->setMinimumWidth(kStatusPaneWidths[0]);
      status->addWidget(pane, 1);
    } else {
      pane->setFixedWidth(kStatusPaneWidths[i]);
      status->addPermanentWidget(pane);
    }
    panes_[static_cast<size_t>(i)] = pane;
  }
  UpdateLexiconPane();

  // The frame's own keys and the application's.
  for (const CommandSpec& c : CommandTable()) {
    // Commands owned by neither the frame nor the application are passed over, so this window
    // registers no key for them here.
    if (c.owner != CommandOwner::kFrame && c.owner != CommandOwner::kApplication) continue;
    QList<QKeySequence> keys;
    for (const char* key : c.keys)
      if (key) keys.append(QKeySequence(QString::fromLatin1(key)));
    if (keys.isEmpty()) continue;
    auto* action = new QAction(this);
    action->setShortcuts(keys);
    action->setData(c.id);
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // These actions sit in no menu or bar; adding them to the window is what makes their shortcuts
    // work. They are not among the actions UpdateCommandStates disables, so OnCommand's own check
    // stops a key whose command is unavailable.
    addAction(action);
    key_actions_.push_back(action);
  }
}

void CMainFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* neighbour) {
  // A line of its own in the neighbour's area, next to the neighbour's line.
  const Qt::ToolBarArea area = toolBarArea(neighbour);
  addToolBarBreak(area);
  addToolBar(area, bar);
}

void CMainFrame::BuildMenuBar(bool with_document) {
  QMenuBar* bar = menuBar();
  // A menu's action may be what brought the change: the old menus go once it has returned.
  for (QAction* a : bar->actions())
    if (QMenu* m = a->menu()) m->deleteLater();
  bar->clear();
  for (const MenuEntry& top : with_document ? MainMenuWithDocument() : MainMenuNoDocument()) {
    auto* menu = new QMenu(QString::fromUtf8(top.text.c_str()), bar);
    FillMenu(menu, top.items, [this](QAction* action, const MenuEntry& item) {
      action->setCheckable(IsCheckable(item.id));
      const int id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    });
    // OnInitMenu may replace the knowledge-base items, so the actions are collected only after it.
    // UpdateLayoutMenuItems runs last and has the final word on the start-up check marks and the
    // two layout texts.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      OnInitMenu();
      std::vector<QAction*> actions;
      CollectActions(menu, actions);
      for (QAction* a : actions) SetActionState(a, OnUpdateCommand(a->data().toInt()));
      UpdateLayoutMenuItems();
    });
    bar->addMenu(menu);
  }
  document_menus_ = with_document;
  // On the first call document_menus_ is already false, the same as having no window. This flag is
  // what makes the first menu bar get built anyway.
  menus_built_ = true;
}

void CMainFrame::OnDocumentWindowsChanged() {
  // Hidden windows do not count: with two subwindows, both hidden, the frame shows the menus
  // without a document and empties the page and kind panes.
  bool any = false;
  for (QMdiSubWindow* sub : mdi_area_->subWindowList())
    if (!sub->isHidden()) any = true;
  if (!menus_built_ || any != document_menus_) BuildMenuBar(any);
  if (!any) {
    SetPageStatusText("");
    panes_[4]->clear();
  }
  // A document window's activation refills the knowledge-base menu of the new menus.
  RebuildKnowledgeBaseMenu();
  UpdateLayoutMenuItems();
  OnUpdateFrameTitle();
  UpdateCommandStates();
}

void CMainFrame::OnFocusPaneChanged(QWidget* now) {
  // Focus that moves outside the active document window, say to a tool bar or a dialog, changes
  // nothing, so the panes keep describing the pane last used.
  CChildFrame* child = ActiveDocumentWindow();
  if (!child || !now || !child->isAncestorOf(now)) return;
  switch (child->FocusPane()) {
    case Pane::kPage:
      SetWindowKindPane(0);
      break;
    case Pane::kReport:
      SetWindowKindPane(1);
      break;
    case Pane::kSource:
      // The source text has no page: its panes are empty.
      SetWindowKindPane(2);
      SetPageStatusText("");
      panes_[2]->clear();
      break;
  }
}

// --- title ----------------------------------------------------------------------------------------

void CMainFrame::SetDocumentTitleSource(DocumentTitleSource source) {
  title_source_ = std::move(source);
  OnUpdateFrameTitle();
}

void CMainFrame::OnUpdateFrameTitle() {
  // The title stays at the base caption in three cases: no current subwindow, no title source set,
  // or a source that answers nullopt. The edition text is stored in GBK and converted here, while
  // the paths arrive as UTF-8.
  std::optional<DocumentTitle> doc;
  if (QMdiSubWindow* active = mdi_area_->currentSubWindow(); active && title_source_) doc = title_source_(active);
  std::string title = doc ? ComposeDocumentFrameTitle(gbk::ToUtf8(app_.m_szEditionText), doc->page_path,
                                                      doc->source_path)
                          : std::string(kFrameBaseTitle);
  setWindowTitle(QString::fromUtf8(title.c_str()));
}

// --- commands -------------------------------------------------------------------------------------

void CMainFrame::SetApplicationCommand(int id, std::function<void()> run, std::function<bool()> enabled) {
  // Registering an id again replaces both of its functions. The buttons are refreshed at once,
  // since an application command without a handler is shown disabled.
  app_commands_[id] = AppCommand{std::move(run), std::move(enabled)};
  UpdateCommandStates();
}

CChildFrame* CMainFrame::ActiveDocumentWindow() const {
  // The current subwindow is used because it stays set while the main window itself is inactive,
  // as when a dialog is open. A subwindow of another class, or a hidden one, counts as no
  // document.
  auto* child = qobject_cast<CChildFrame*>(mdi_area_->currentSubWindow());
  return child && !child->isHidden() ? child : nullptr;
}

void CMainFrame::OnCommand(int id) {
  // A key, or a button clicked before it followed its state: nothing happens while disabled.
  if (!OnUpdateCommand(id).enabled) return;
  if (IsKnowledgeBaseCommand(id)) {
    // Turns the id into an entry number counted from 1: kKnowledgeBaseFirst itself opens entry 1,
    // and kKnowledgeBaseFirst + 2 opens entry 3.
    OpenKnowledgeBaseFile(id - cmd::kKnowledgeBaseFirst + 1);
    return;
  }
  const CommandSpec* c = FindCommand(id);
  if (!c) return;
  switch (c->owner) {
    case CommandOwner::kFrame:
      OnFrameCommand(id);
      break;
    case CommandOwner::kApplication:
      if (auto it = app_commands_.find(id); it != app_commands_.end() && it->second.run) it->second.run();
      break;
    default:
      if (CChildFrame* child = ActiveDocumentWindow()) {
        child->OnCommand(id);
      } else {
        OnFrameCommand(id);  // the start-up toggles without a document window
      }
      break;
  }
  // Qt flips a checkable action before it reports the click. Refreshing here puts the mark back to
  // the real state at once instead of at the next timer tick.
  UpdateCommandStates();
}

CommandState CMainFrame::OnUpdateCommand(int id) const {
  CommandState state;
  // Knowledge-base ids are answered before the table lookup, because an id the table does not hold
  // would come out disabled.
  if (IsKnowledgeBaseCommand(id)) return state;
  const CommandSpec* c = FindCommand(id);
  if (!c || IsCommandNotBuilt(id)) {
    state.enabled = false;
    return state;
  }
  switch (c->owner) {
    case CommandOwner::kFrame:
      return OnUpdateFrameCommand(id);
    case CommandOwner::kApplication: {
      auto it = app_commands_.find(id);
      // Three things are needed in turn: a registered entry, a callable run function, and an
      // enabled function that is either absent or returns true. Short-circuiting keeps an empty
      // function from being called.
      state.enabled = it != app_commands_.end() && it->second.run && (!it->second.enabled || it->second.enabled());
      return state;
    }
    default:
      if (CChildFrame* child = ActiveDocumentWindow()) return child->OnUpdateCommand(id);
      if (IsStartUpToggle(id)) return OnUpdateFrameCommand(id);
      state.enabled = false;
      return state;
  }
}

void CMainFrame::SetActionState(QAction* action, const CommandState& state) const {
  action->setEnabled(state.enabled);
  if (action->isCheckable() || state.checked) {
    // setChecked emits toggled but not triggered, so following the state cannot run the command
    // again. An action once made checkable stays so and is unchecked when the state clears.
    action->setCheckable(true);
    action->setChecked(state.checked);
  }
  if (state.text) {
    const int id = action->data().toInt();
    std::string text = *state.text;
    // The first key is added after a tab, which Qt menus show in the shortcut column: the text
    // "Report" with key "F5" becomes "Report", a tab, then "[F5]". A text that already has a tab
    // is left as it is.
    if (const CommandSpec* c = FindCommand(id); c && c->keys[0] && text.find('\t') == std::string::npos)
      text += std::string("\t[") + c->keys[0] + "]";
    action->setText(QString::fromUtf8(text.c_str()));
  }
}

void CMainFrame::UpdateCommandStates() {
  for (QAction* a : bar_actions_) {
    CommandState state = OnUpdateCommand(a->data().toInt());
    state.text.reset();  // a button keeps its prompt
    SetActionState(a, state);
  }
}

// Returns whether the id was a frame command. The lexicon editor commands are found by searching
// the mode table, and the index of the match is the kind passed to OnEditLexicon.
bool CMainFrame::OnFrameCommand(int id) {
  switch (id) {
    case cmd::kHelpTopics: OnHelpTopics(); return true;
    case cmd::kViewHorzToolbar: OnViewHorzToolbar(); return true;
    case cmd::kViewVertToolbars: OnViewVertToolbars(); return true;
    case cmd::kViewStatusBar: statusBar()->setHidden(!statusBar()->isHidden()); return true;
    case cmd::kToggleOpenSourceAtStart: OnToggleOpenSourceAtStart(); return true;
    case cmd::kToggleReportAtStart: OnToggleReportAtStart(); return true;
    case cmd::kWindowCascade: OnWindowCascade(); return true;
    case cmd::kWindowTile: OnWindowTile(); return true;
    case cmd::kAppExit: close(); return true;
    case cmd::kMergeS2Files: OnMergeS2Files(); return true;
    case cmd::kAttachUserLib: OnAttachUserLib(); return true;
    case cmd::kAttachProfLib: OnAttachProfLib(); return true;
    case cmd::kAppAbout: OnAppAbout(); return true;
    default:
      for (int kind = 0; kind < kLexiconEditModes; ++kind) {
        if (LexiconEditModes()[static_cast<size_t>(kind)].command != id) continue;
        OnEditLexicon(kind);
        return true;
      }
      return false;
  }
}

CommandState CMainFrame::OnUpdateFrameCommand(int id) const {
  CommandState state;
  switch (id) {
    // The states here use isHidden, not isVisible, because a bar also counts as not visible while
    // the main window itself is not shown. For the palettes, the check palette alone decides the
    // mark.
    case cmd::kViewHorzToolbar: state.checked = !m_wndToolBar->isHidden(); break;
    case cmd::kViewVertToolbars: state.checked = !palette(Palette::kCheck)->isHidden(); break;
    case cmd::kViewStatusBar: state.checked = !const_cast<CMainFrame*>(this)->statusBar()->isHidden(); break;
    case cmd::kToggleOpenSourceAtStart: state.checked = app_.m_bOpenSample; break;
    case cmd::kToggleReportAtStart: state.checked = app_.m_bUseReport; break;
    case cmd::kWindowCascade:
    case cmd::kWindowTile: state.enabled = ActiveDocumentWindow() != nullptr; break;
    default: break;
  }
  return state;
}

void CMainFrame::Message(const std::string& text) const {
  // Without a prompter the text is dropped silently, so failures of help and knowledge-base files
  // go unreported until SetPrompter has been called.
  if (prompter_) prompter_->Message(text, kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
}

// --- frame commands -------------------------------------------------------------------------------

std::string CMainFrame::HelpFilePath() const { return app_.m_szAppDir + "/help/quorvex.html"; }

void CMainFrame::OnHelpTopics() {
  const std::string path = HelpFilePath();
  // The file is looked for before the launcher is needed, so a missing help page is reported even
  // when no launcher is set.
  if (!QFileInfo::exists(QString::fromUtf8(path.c_str()))) {
    Message("找不到帮助文件：" + path);
    return;
  }
  if (!launcher_) return;
  if (Status s = launcher_->OpenWithDesktop(path); !s.ok()) Message("不能打开帮助文件：" + path + "\n" + s.message());
}

void CMainFrame::OnViewHorzToolbar() { m_wndToolBar->setHidden(!m_wndToolBar->isHidden()); }

void CMainFrame::OnViewVertToolbars() {
  // Each palette by its own visibility.
  for (CPaletteBar* bar : palettes_) bar->setHidden(!bar->isHidden());
}

void CMainFrame::OnToggleOpenSourceAtStart() {
  // The option lives in the application object, so only the field is flipped here; the menu marks
  // are then copied from it.
  app_.m_bOpenSample = !app_.m_bOpenSample;
  UpdateLayoutMenuItems();
}

void CMainFrame::OnToggleReportAtStart() {
  app_.m_bUseReport = !app_.m_bUseReport;
  UpdateLayoutMenuItems();
}

bool CMainFrame::StartUpOption(int id) const {
  return id == cmd::kToggleOpenSourceAtStart ? app_.m_bOpenSample : id == cmd::kToggleReportAtStart && app_.m_bUseReport;
}

void CMainFrame::OnWindowCascade() {
  mdi_area_->cascadeSubWindows();
  // Cascading and tiling change the size of the document windows, so their inner panes are laid
  // out afterwards.
  CChildFrame::LayoutAllFrames(mdi_area_);
}

void CMainFrame::OnWindowTile() {
  mdi_area_->tileSubWindows();
  CChildFrame::LayoutAllFrames(mdi_area_);
}

// --- menus ----------------------------------------------------------------------------------------

void CMainFrame::OnInitMenu() {
  RebuildKnowledgeBaseMenu();
  UpdateLayoutMenuItems();
}

void CMainFrame::RebuildKnowledgeBaseMenu() {
  const QList<QAction*> tops = menuBar()->actions();
  QMenu* kb = nullptr;
  // The menu is recognised by the command id of its first item, not by title or position, and the
  // search runs from the right end of the bar. A menu bar without such a menu is left unchanged.
  for (auto it = tops.crbegin(); it != tops.crend() && !kb; ++it) {
    QMenu* m = (*it)->menu();
    if (m && !m->actions().isEmpty() && m->actions().front()->data().toInt() == cmd::kAdjustKnowledgeBase) kb = m;
  }
  if (!kb) return;
  const QList<QAction*> items = kb->actions();
  // Item 0 is the adjust command and stays; everything after it is rebuilt. The loop walks a copy
  // of the list, so removals do not shift the index, and deletion is deferred in case one of these
  // actions is still being handled.
  for (qsizetype i = 1; i < items.size(); ++i) {
    kb->removeAction(items[i]);
    items[i]->deleteLater();
  }
  std::vector<std::string> texts;
  // Both the stored count and the real vector size limit the loop: a count of 5 with 3 entries
  // gives 3 items.
  for (int i = 0; i < app_.m_nKBaseCount && i < static_cast<int>(app_.m_pKBase.size()); ++i)
    texts.push_back(gbk::ToUtf8(app_.m_pKBase[static_cast<size_t>(i)].szMenuText));
  FillMenu(kb, KnowledgeBaseItems(texts), [this](QAction* action, const MenuEntry& item) {
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  });
}

void CMainFrame::UpdateLayoutMenuItems() {
  std::vector<QAction*> actions;
  for (QAction* a : menuBar()->actions())
    if (a->menu()) CollectActions(a->menu(), actions);
  // With no document window the two layout items keep the text they have; only the start-up marks
  // are set.
  CChildFrame* child = ActiveDocumentWindow();
  for (QAction* a : actions) {
    switch (a->data().toInt()) {
      case cmd::kToggleOpenSourceAtStart:
        a->setChecked(app_.m_bOpenSample);
        break;
      case cmd::kToggleReportAtStart:
        a->setChecked(app_.m_bUseReport);
        break;
      case cmd::kToggleReportPane:
        if (child) a->setText(QString::fromUtf8(ReportPaneMenuText(child->document().report_shown())));
        break;
      case cmd::kCyclePaneLayout:
        if (child)
          if (const char* text = PaneLayoutMenuText(child->document().pane_layout())) a->setText(QString::fromUtf8(text));
        break;
      default:
        break;
    }
  }
}

void CMainFrame::OpenKnowledgeBaseFile(int n) {
  // Entries are counted from 1 while the vector starts at 0. With three entries, n = 3 reads index
  // 2, and 0 or 4 does nothing.
  if (n < 1 || n > app_.m_nKBaseCount || n > static_cast<int>(app_.m_pKBase.size())) return;
  const std::string stored = gbk::ToUtf8(app_.m_pKBase[static_cast<size_t>(n - 1)].szPath);
  const std::string path = ResolveDataPath(app_.m_szAppDir, stored);
  if (!launcher_) return;
  if (Status s = launcher_->OpenInTextEditor(path); !s.ok()) Message("不能打开知识库文件：" + path + "\n" + s.message());
}

// --- panes ----------------------------------------------------------------------------------------

void CMainFrame::SetPageStatusText(const std::string& text) { panes_[1]->setText(QString::fromUtf8(text.c_str())); }

void CMainFrame::SetWindowKindPane(int kind) {
  if (const char* text = WindowKindPaneText(kind)) panes_[4]->setText(QString::fromUtf8(text));
}

void CMainFrame::UpdateLexiconPane() {
  std::vector<std::string> names;
  // The names of the lexicon files are read from the addlib folder only when the type lies past
  // the built-in ones. They come in directory order, since the listing is unsorted.
  if (app_.m_nProfType >= kProfTypeCount) {
    const QDir addlib(QString::fromUtf8(ResolveDataPath(app_.m_szAppDir, "addlib").c_str()));
    for (const QString& name : addlib.entryList({QStringLiteral("*.lib")}, QDir::Files, QDir::Unsorted))
      names.push_back(name.toStdString());
  }
  panes_[3]->setText(QString::fromUtf8(LexiconPaneText(app_.m_nCheckSpeed, app_.m_nProfType, names).c_str()));
}

void CMainFrame::MoveToUpperTwoThirds() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize s = screen->size();
  // A maximised or full-screen window is returned to the normal state first, so that the geometry
  // set next applies to it.
  showNormal();
  // The product is formed before the division, in integers: a screen 1080 high gives 2 * 1080 / 3
  // + 24 = 744.
  setGeometry(0, 0, s.width(), 2 * s.height() / 3 + 24);
  update();
}

void CMainFrame::MoveToFullScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  showNormal();
  // The window takes the size of the screen but stays in the normal window state; Qt's full-screen
  // mode is not used.
  setGeometry(QRect(QPoint(0, 0), screen->size()));
  update();
}

}  // namespace quorvex
