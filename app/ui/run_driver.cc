/*
 * Ties the run controller to the windows with Qt event filters. The constructor builds the
 * controller and the idle driver that steps it, and AttachFrame then watches the main frame and
 * its MDI area for new and closing windows. Window lookups go through LinkOf, which makes a run
 * link on first use and finds the same one afterwards. The controller reaches the documents by id
 * through the RunWindows methods, which search the open windows.
 */
#include "app/ui/run_driver.h"

#include "app/ui/report_pane.h"

#include <QCloseEvent>

#include "document/command_table.h"
#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/main_frame.h"
#include "document/quorvex_doc.h"
#include "app/ui/document_windows.h"
#include "page/ui/quorvex_view.h"
#include "proof/run_commands.h"
#include "proof/ui/new_words_dlg.h"
#include "proof/ui/view_run_link.h"

namespace quorvex {


RunDriver::RunDriver(CQuorvexApp& app, Prompter& prompter, DocumentWindows& windows, RunEngineFactory engines)
    : app_(app), prompter_(prompter), windows_(windows), app_link_(app) {
  if (!engines) {
    engines = CheckerEngineFactory([&app] {
      CProofChecker::Services services;
      services.app = &app;
      return services;
    });
  }
  RunController::Services s;
  s.prompter = &prompter;
  s.app = &app_link_;
  s.windows = this;
  s.engines = std::move(engines);
  // The controller exists before idle_ does, so a wake during construction finds a null pointer
  // and is dropped.
  s.wake = [this] {
    if (idle_) idle_->Wake();
  };
  runs_ = std::make_unique<RunController>(std::move(s));
  // Reads and clears the application's repaint flag in one go, so that one request is reported
  // once.
  idle_ = std::make_unique<RunIdleDriver>(*runs_, [&app] {
    const bool pending = app.m_bRepaintPending;
    app.m_bRepaintPending = false;
    return pending;
  });
}

RunDriver::~RunDriver() {
  if (frame_) frame_->removeEventFilter(this);
}

void RunDriver::AttachFrame(CMainFrame* frame) {
  // A second call with the same frame must not add the commands again.
  if (!frame || frame == frame_) return;
  frame_ = frame;
  frame->installEventFilter(this);
  // QMdiArea makes its subwindows children of the viewport, so ChildAdded for a new document
  // window arrives there and not at the area.
  frame->mdiArea()->viewport()->installEventFilter(this);
  // Windows already open send no further ChildAdded, so they are linked here.
  for (CChildFrame* child : windows_.Documents()) LinkOf(child);
  // The application's run commands; the check commands of the menus, bars and keys go to the
  // active document window's page view.
  frame->SetApplicationCommand(cmd::kBatchCheck, [this] { OnBatchCheck(); }, [this] { return OnUpdateNeedsDocument(); });
  frame->SetApplicationCommand(cmd::kSaveAll, [this] { OnSaveAll(); }, [this] { return OnUpdateNeedsDocument(); });
}

// The link is a direct child of the page view, so the view itself serves as the lookup and no
// table has to be kept in step with closing windows.
ViewRunLink* RunDriver::LinkOf(CChildFrame* frame) {
  if (!frame) return nullptr;
  CQuorvexView* view = frame->GetPageView();
  if (!view) return nullptr;
  if (auto* link = view->findChild<ViewRunLink*>(QString(), Qt::FindDirectChildrenOnly)) return link;
  frame->installEventFilter(this);
  CQuorvexApp* app = &app_;
  Prompter* prompter = &prompter_;
  auto* link = new ViewRunLink(*view, frame->document(), *runs_, [app, prompter](const CollectedNewWords& words, QWidget* parent) {
    CNewWordsDlg dialog(app, words, prompter, parent);
    dialog.exec();
  });
  // Reached only for a newly made link, which keeps the join to once per link.
  LinkReportPaneToRuns(*frame, *link, *runs_);
  return link;
}

// Only observes: the base class result lets the event go on to its receiver, so the close still
// takes its normal course.
bool RunDriver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded && frame_ && watched == frame_->mdiArea()->viewport()) {
    if (auto* child = qobject_cast<CChildFrame*>(static_cast<QChildEvent*>(event)->child())) LinkOf(child);
  } else if (event->type() == QEvent::Close) {
    // A run ends before its window, or the program, asks about saving the results.
    if (auto* child = qobject_cast<CChildFrame*>(watched)) {
      runs_->StopForClose(LinkOf(child));
    } else if (watched == frame_) {
      runs_->StopForClose(runs_->run_view());
    }
  }
  return QObject::eventFilter(watched, event);
}

// --- the application's commands ----------------------------------------------------------------

void RunDriver::OnBatchCheck() {
  if (OnUpdateNeedsDocument()) runs_->OnBatchCheck();
}

void RunDriver::OnSaveAll() {
  for (CChildFrame* child : windows_.Documents()) {
    CQuorvexDoc& doc = child->document();
    doc.OnSaveDocument(doc.path(), prompter_);
  }
}

bool RunDriver::OnUpdateNeedsDocument() const { return !windows_.Documents().empty(); }

// --- RunWindows --------------------------------------------------------------------------------

std::vector<int32_t> RunDriver::OpenDocuments() const {
  std::vector<int32_t> ids;
  for (CChildFrame* child : windows_.Documents()) {
    // OpenDocuments is const in the interface, but LinkOf may have to create the link.
    if (ViewRunLink* link = const_cast<RunDriver*>(this)->LinkOf(child)) ids.push_back(link->document_id());
  }
  return ids;
}

CChildFrame* RunDriver::FrameOf(int32_t document_id) const {
  for (CChildFrame* child : windows_.Documents()) {
    ViewRunLink* link = const_cast<RunDriver*>(this)->LinkOf(child);
    if (link && link->document_id() == document_id) return child;
  }
  return nullptr;
}

void RunDriver::ShowFirstPage(int32_t document_id) {
  if (CChildFrame* child = FrameOf(document_id)) child->GetPageView()->GoToPageCommand(cmd::kFirstPage);
}

bool RunDriver::CheckDocument(int32_t document_id) {
  CChildFrame* child = FrameOf(document_id);
  if (!child) return false;
  child->GetPageView()->GoToPageCommand(cmd::kFirstPage);
  if (QMdiArea* area = child->mdiArea()) area->setActiveSubWindow(child);
  // The link cannot be null here, since FrameOf found the window by its link's id.
  return LinkOf(child)->OnCheckCurrentFile();
}

}  // namespace quorvex
