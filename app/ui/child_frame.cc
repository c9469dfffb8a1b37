/*
 * Assembles a document window from three panes in two nested splitters and carries commands, keys,
 * layout changes and closing between the panes, the document and the main window. Construction
 * builds the panes and registers them as observers; their sizes and OnInitialUpdate wait for the
 * first show, when the client size is known. A command goes to DispatchCommand with the focused
 * pane, and what is not handled there falls to OnPassedOn. The pane factories are shared by all
 * windows and read while a window is built, so they must be set beforehand.
 */
#include "app/ui/child_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QResizeEvent>
#include <QTimer>

#include "app/quorvex_app.h"
#include "app/ui/child_frame_placeholder.h"
#include "app/ui/main_frame.h"
#include "document/command_dispatch.h"
#include "document/commands_not_built.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/report_dialog_commands.h"
#include "document/doc_page_source.h"
#include "document/quorvex_doc.h"
#include "page/ui/quorvex_view.h"

namespace quorvex {

// --- IdealSplitter --------------------------------------------------------------------------

IdealSplitter::IdealSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
  setChildrenCollapsible(true);
  // splitterMoved comes from moving the bar, not from setSizes, so RecalcLayout does not overwrite
  // the ideal with a size it had to squeeze. The rest of the extent is kept.
  connect(this, &QSplitter::splitterMoved, this, [this](int, int) {
    QList<int> s = sizes();
    if (!s.isEmpty()) first_.ideal = s[0];
  });
}

void IdealSplitter::SetFirstPane(PaneExtent extent) {
  first_ = extent;
  RecalcLayout();
}

void IdealSplitter::RecalcLayout() {
  // A size can be set or a resize arrive before both panes have been added; there is nothing to
  // divide yet.
  if (count() < 2) return;
  const int total = orientation() == Qt::Vertical ? height() : width();
  SplitSizes split = DistributeSplit(first_, total, handleWidth());
  setSizes({split.first, split.second});
}

void IdealSplitter::resizeEvent(QResizeEvent* event) {
  // QSplitter first shares out the new size by its own rule; the ideal size is applied afterwards
  // so that it wins.
  QSplitter::resizeEvent(event);
  RecalcLayout();
}

// --- CChildFrame ----------------------------------------------------------------------------

namespace {

CChildFrame::PaneFactories& Factories() {
  // Created on first use, so factories can be registered at any point of start-up. A change
  // affects windows built later, not those already open.
  static CChildFrame::PaneFactories factories;
  return factories;
}

}  // namespace

void CChildFrame::ResetPaneFactories() { Factories() = PaneFactories(); }

void CChildFrame::SetPaneFactories(const PaneFactories& factories) {
  if (factories.page) Factories().page = factories.page;
  if (factories.source) Factories().source = factories.source;
  if (factories.report) Factories().report = factories.report;
}

CChildFrame::CChildFrame(std::unique_ptr<CQuorvexDoc> doc, Prompter& prompter, QWidget* parent)
    : QMdiSubWindow(parent), doc_(std::move(doc)), prompter_(prompter) {
  // Closing deletes the frame, and with it the document it owns; pointers to either must not be
  // kept past the close.
  setAttribute(Qt::WA_DeleteOnClose);
  OnCreateClient();
  CreateKeyActions();
}

CChildFrame::~CChildFrame() {
  // The panes refer to the document: they go first.
  for (DocumentPane* pane : panes_) doc_->RemoveObserver(pane);
  // Left to the base class, the panes would be deleted after the members, when doc_ and
  // page_source_ are already gone.
  delete widget();
}

bool CChildFrame::OnCreateClient() {
  row_splitter_ = new IdealSplitter(Qt::Vertical);
  col_splitter_ = new IdealSplitter(Qt::Horizontal, row_splitter_);
  col_splitter_->setFrameShape(QFrame::StyledPanel);
  const PaneFactories& f = Factories();
  PaneView page = f.page ? f.page(*this, *doc_) : PaneView();
  // A missing factory and one that returns an empty PaneView both lead to the built-in pane.
  // page_source_ is made only for the built-in page view, which reads the document through it.
  if (!page.widget) {
    page_source_ = std::make_unique<DocPageSource>(*doc_);
    page = new CQuorvexView(page_source_.get());
  }
  page_ = page.widget;  // the later panes' factories may reach the page view
  PaneView source = f.source ? f.source(*this, *doc_) : PaneView();
  if (!source.widget) source = new PlaceholderSourcePane(*this, *doc_);
  PaneView report = f.report ? f.report(*this, *doc_) : PaneView();
  if (!report.widget) report = new PlaceholderPane(Pane::kReport, {800, 200}, QString::fromUtf8("校对报告"));
  page_ = page.widget;
  source_ = source.widget;
  report_ = report.widget;
  // PaneTarget indexes this array with the numeric value of Pane, and Targets() passes it on by
  // position, so the order page, source, report must not change.
  panes_ = {page.pane, source.pane, report.pane};
  for (DocumentPane* pane : panes_) doc_->AddObserver(pane);
  col_splitter_->addWidget(page_);
  col_splitter_->addWidget(source_);
  row_splitter_->addWidget(col_splitter_);
  row_splitter_->addWidget(report_);
  setWidget(row_splitter_);
  // Printing and the report commands are attached only when the page pane is a CQuorvexView; a
  // pane of another class from a factory goes without them.
  if (CQuorvexView* view = GetPageView()) {
    view->SetDocumentWindow(this);
    PagePrintSetup print;
    print.options = CQuorvexApp::Running();
    print.prompter = &prompter_;
    view->SetPrintSetup(print);
    view->AddCommandTarget(new ReportDialogCommands(*doc_, prompter_, nullptr,
                                                    ReportPrintSetup{CQuorvexApp::Running(), nullptr, &prompter_}, this));
  }
  return true;
}

// Turns the key column of the command table into actions. Commands owned by a pane or the document
// get their keys here. Each command's keys are split into plain characters and the others, because
// the two kinds are attached to different widgets.
void CChildFrame::CreateKeyActions() {
  for (const CommandSpec& c : CommandTable()) {
    if (!c.keys[0]) continue;
    switch (c.owner) {
      case CommandOwner::kPageView:
      case CommandOwner::kSourceView:
      case CommandOwner::kReportPane:
      case CommandOwner::kEachPane:
      case CommandOwner::kDocument:
        break;
      default:
        continue;  // the main frame's and the application's own keys
    }
    QList<QKeySequence> plain, other;
    for (const char* key : c.keys) {
      if (!key) continue;
      (IsPlainCharacterKey(key) ? plain : other).append(QKeySequence(QString::fromLatin1(key)));
    }
    const int id = c.id;
    auto make = [this, id](QWidget* owner, const QList<QKeySequence>& keys) {
      auto* action = new QAction(owner);
      action->setShortcuts(keys);
      // The keys answer only while the focus is inside the owner, so several open document windows
      // can hold the same shortcuts without making them ambiguous.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // A key acts only while its command is enabled, as its menu item.
      connect(action, &QAction::triggered, this, [this, id] {
        // The state is asked at the moment the key is pressed, so the action itself never has to
        // be enabled or disabled as the document changes.
        if (!IsCommandNotBuilt(id) && OnUpdateCommand(id).enabled) OnCommand(id);
      });
      owner->addAction(action);
    };
    // Set on the frame, these keys work in all three panes, including the source text.
    if (!other.isEmpty()) make(this, other);
    // A plain character is a key only where nothing is typed: never in the source text.
    if (!plain.isEmpty()) {
      make(page_, plain);
      make(report_, plain);
    }
  }
}

CQuorvexView* CChildFrame::GetPageView() const { return qobject_cast<CQuorvexView*>(page_); }

QWidget* CChildFrame::PaneWidget(Pane pane) const {
  switch (pane) {
    case Pane::kPage:
      return page_;
    case Pane::kSource:
      return source_;
    case Pane::kReport:
      return report_;
  }
  return nullptr;
}

// The focus often sits on an inner widget, such as the viewport of a scroll area, so ancestors
// count as well. The fallback to the page view gives menu commands a target even when the focus is
// outside this window.
Pane CChildFrame::FocusPane() const {
  QWidget* focus = QApplication::focusWidget();
  for (Pane pane : {Pane::kSource, Pane::kReport, Pane::kPage}) {
    QWidget* w = PaneWidget(pane);
    if (focus && w && (focus == w || w->isAncestorOf(focus))) return pane;
  }
  return Pane::kPage;
}

PaneTargets CChildFrame::Targets() const { return {panes_[0], panes_[1], panes_[2]}; }

void CChildFrame::OnCommand(int id) { OnCommandFrom(FocusPane(), id); }

void CChildFrame::OnCommandFrom(Pane focus, int id) {
  // DispatchCommand returning false means the command was left to the window, which handles saving
  // and closing itself.
  if (!DispatchCommand(Targets(), focus, id)) OnPassedOn(id);
}

CommandState CChildFrame::OnUpdateCommand(int id) const { return OnUpdateCommandFrom(FocusPane(), id); }

CommandState CChildFrame::OnUpdateCommandFrom(Pane focus, int id) const { return DispatchUpdate(Targets(), focus, id); }

void CChildFrame::OnPassedOn(int id) {
  switch (id) {
    case cmd::kFileSave:
      doc_->DoSave(doc_->path(), true, prompter_);
      break;
    case cmd::kFileClose:
      // close() runs closeEvent, so this command asks about unsaved changes just as the window's
      // close button does.
      close();
      break;
    default:
      break;  // the main frame's and the application's commands reach them through their menus
  }
}

void CChildFrame::SetPageStatusText(const std::string& text) {
  if (CMainFrame* frame = CMainFrame::Of(this)) frame->SetPageStatusText(text);
}

void CChildFrame::SetWindowKindPane(int kind) {
  if (CMainFrame* frame = CMainFrame::Of(this)) frame->SetWindowKindPane(kind);
}

void CChildFrame::ToggleReportPane() {
  // Sizes within the window: the client area, wherever the window stands on the screen.
  const QSize client = widget()->size();
  // Read once, before anything changes: the focus test, the row size and the new state below all
  // depend on the old value.
  const bool shown = doc_->report_shown();
  // The focus leaves a row that is going out of sight: keys and commands go to the page view.
  if (shown && FocusPane() == Pane::kReport && page_) page_->setFocus();
  // Receives the state before the toggle; the document's flag is flipped only on the next line.
  row_splitter_->SetFirstPane(ReportToggleRow(shown, client.height()));
  doc_->SetReportShown(!shown);
  if (!shown) {
    // Shown: the first entry selected and the report rebuilt.
    doc_->marks().SetReportSel(0, doc_->find_marks_shown());
    if (auto* pane = qobject_cast<CInfoWndView*>(report_)) pane->ShowReport(true, true, true, true);
  }
  if (CMainFrame* frame = CMainFrame::Of(this)) frame->UpdateLayoutMenuItems();
}

void CChildFrame::CyclePaneLayout() {
  const QSize client = widget()->size();
  PaneLayoutStep step;
  // The qualifier is needed because the member function of the same name hides the free one. When
  // it returns false, neither the splitter nor the document's layout changes.
  if (!quorvex::CyclePaneLayout(doc_->pane_layout(), client.width(), &step)) return;
  col_splitter_->SetFirstPane(step.page_column);
  doc_->SetPaneLayout(step.next_layout);
  if (CMainFrame* frame = CMainFrame::Of(this)) frame->UpdateLayoutMenuItems();
}

void CChildFrame::ToggleStartUpOption(int id) {
  // The options belong to the main window; a frame outside one ignores the toggle, and
  // StartUpOption then reports false.
  CMainFrame* frame = CMainFrame::Of(this);
  if (!frame) return;
  if (id == cmd::kToggleOpenSourceAtStart) frame->OnToggleOpenSourceAtStart();
  if (id == cmd::kToggleReportAtStart) frame->OnToggleReportAtStart();
}

bool CChildFrame::StartUpOption(int id) const {
  const CMainFrame* frame = CMainFrame::Of(this);
  return frame && frame->StartUpOption(id);
}

void CChildFrame::ApplyLayout(const FrameLayout& layout) {
  row_splitter_->SetFirstPane(layout.page_row);
  col_splitter_->SetFirstPane(layout.page_column);
}

int CChildFrame::LayoutAllFrames(QMdiArea* area) {
  if (!area) return 0;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
    auto* frame = qobject_cast<CChildFrame*>(sub);
    if (!frame || !frame->widget()) continue;  // a window still being made, or of another kind
    const QSize client = frame->widget()->size();
    const CQuorvexDoc& doc = frame->document();
    // Each window is laid out from its own client size and its own document, so windows of
    // different sizes or with hidden reports get different splits.
    frame->ApplyLayout(LayoutAllFramesRule(client.width(), client.height(), doc.report_shown(), doc.HasSourceText()));
  }
  return 0;
}

void CChildFrame::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  // A window is shown again after being hidden or minimised; without the flag that would undo the
  // user's pane sizes and repeat the panes' initial update.
  if (laid_out_) return;
  laid_out_ = true;
  const QSize client = widget()->size();
  const CQuorvexApp* app = CQuorvexApp::Running();
  // With no running application the report option counts as off.
  ApplyLayout(CreationLayout(client.width(), client.height(), app && app->m_bUseReport));
  // Each pane's first look at its document (the source-text view loads a source text
  // attached at open).
  for (DocumentPane* pane : panes_) pane->OnInitialUpdate();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  // A false result, for instance when the user cancels, keeps the window open. It must be asked
  // before the base class accepts the close, since that leads to deletion.
  if (!doc_->SaveModified(prompter_, PaneTarget(Pane::kSource))) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

void CChildFrame::changeEvent(QEvent* event) {
  QMdiSubWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Only the step into the maximised state counts; other state changes, such as restoring, leave
  // the panes as they are.
  if (isMaximized() && !(change->oldState() & Qt::WindowMaximized)) {
    // The new size is known once the maximising has been laid out.
    QTimer::singleShot(0, this, [this] { LayoutAllFrames(mdiArea()); });
  }
}

}  // namespace quorvex
