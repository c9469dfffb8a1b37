/*
 * Connects a window's report pane with its page view, its source editor and the proof run.
 * MakeReportPane() comes first: it builds the pane and, given a page view, the mark and find
 * commands. LinkReportPaneToRuns() then looks those up and ties them to a run. The link classes in
 * between adapt one side's interface to the other; they fetch the source editor at each call
 * instead of keeping it, and their lifetime follows their QObject parent.
 */
#include "app/ui/report_pane.h"

#include "app/quorvex_app.h"
#include "document/quorvex_doc.h"
#include "editor/ui/new_qx_view.h"
#include "page/ui/quorvex_view.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/mark_commands.h"
#include "proof/ui/page_find.h"
#include "proof/ui/view_run_link.h"
#include "proof/run_controller.h"

#include <QPointer>

namespace quorvex {

namespace {

// The window's source-text view, when it is the editor (not the placeholder).
CNewQXView* SourceEditorOf(const CChildFrame& frame) { return qobject_cast<CNewQXView*>(frame.GetSourceView()); }

// Does nothing when the source pane is not the editor.
void LocateInSource(const CChildFrame& frame, const MarkRecord& record) {
  if (CNewQXView* source = SourceEditorOf(frame)) source->LocateMarkInSource(record);
}

// The run's view of the window's source text: locating the marks it shows. A child of the run
// link, so it goes with it.
class RunSourceLink final : public QObject, public SourcePaneLink {
 public:
  RunSourceLink(CChildFrame& frame, ViewRunLink& link) : QObject(&link), frame_(frame) { link.SetSourcePane(this); }
  void LocateMarkInSource(const MarkRecord& mark) override { LocateInSource(frame_, mark); }
  // Zero stands for a window without a source editor, here and in the two methods below.
  int GetLineCount() const override {
    CNewQXView* source = SourceEditorOf(frame_);
    return source ? source->GetLineCount() : 0;
  }
  int GetCharCount() const override {
    CNewQXView* source = SourceEditorOf(frame_);
    return source ? source->GetCharCount() : 0;
  }
  int CaretLine() const override {
    CNewQXView* source = SourceEditorOf(frame_);
    return source ? source->CaretLine() : 0;
  }
  void FindAllStep(MarkRecord& record) override {
    if (CNewQXView* source = SourceEditorOf(frame_)) return source->FindAllStep(record);
    // Without an editor the record still needs an answer: the End class replaces whatever the
    // caller had in it, so no stale mark is taken for a match.
    record.markClass = ClassValue(MarkClass::End);
  }
  void ResetFindAllCursor() override {
    if (CNewQXView* source = SourceEditorOf(frame_)) source->ResetFindAllCursor();
  }
  void StartFindAll(const std::string& gbk_pattern) override {
    if (CNewQXView* source = SourceEditorOf(frame_)) source->StartFindAll(gbk_pattern);
  }
  void ResetToTop() override {
    if (CNewQXView* source = SourceEditorOf(frame_)) source->ResetToTop();
  }

 private:
  CChildFrame& frame_;
};

// The pane's and the navigation's link to their window.
class ReportWindowLink final : public QObject, public InfoWndHost, public CommandTarget {
 public:
  ReportWindowLink(CChildFrame& frame, QObject* parent) : QObject(parent), frame_(frame) {
    setObjectName("ReportWindowLink");
  }

  void FollowMark(const MarkRecord& record) override {
    CQuorvexView* page = frame_.GetPageView();
    if (!page) return;
    // A mark on the source side has no rectangle to show on the page, so the page's caret box is
    // set to zeros and the caret is not moved.
    if (record.sourceSide != 0) return page->SetCaretBox(0, 0, 0, 0);
    page->set_caret_point(record.rect.left, record.rect.top);
    // The box size comes from the edges: left 100, right 140, top 20 and bottom 50 give 40 by 30.
    page->MoveCaretTo(record.rect.left, record.rect.top, record.page, record.rect.right - record.rect.left,
                      record.rect.bottom - record.rect.top);
  }
  void PageCommand(int id) override { frame_.OnCommandFrom(Pane::kPage, id); }
  void LocateMarkInSource(const MarkRecord& record) override { LocateInSource(frame_, record); }
  ReportPrintSetup PrintSetup() override {
    ReportPrintSetup setup;
    // Fetched at each request rather than stored; it is null when no application is running.
    setup.options = CQuorvexApp::Running();
    return setup;
  }
  void ShowCorrectionMenu(const MarkRecord& record) override {
    if (CNewQXView* source = SourceEditorOf(frame_)) source->ShowCorrectionMenu(record);
  }

  // The report row's toggle, for the page view (which has no handler of its own for it yet).
  bool OnCommand(int id) override {
    // Other ids are reported as not handled.
    if (id != cmd::kToggleReportPane && id != cmd::kReportExit) return false;
    ToggleReportPane(frame_);
    return true;
  }
  void OnUpdateCommand(int id, CommandState& state) override {
    if (id == cmd::kToggleReportPane) state.checked = frame_.document().report_shown();
  }

 private:
  CChildFrame& frame_;
};

// The run controller's walk in one window, as the mark navigation sees it. A child of the run
// link; the navigation forgets it when it goes.
class RunWalkLink final : public QObject, public MarkWalkLink {
 public:
  RunWalkLink(ViewRunLink& link, RunController& runs, MarkCommands* marks)
      : QObject(&link), link_(link), runs_(runs), marks_(marks) {
    marks->SetWalk(this);
  }
  // The navigation holds a plain pointer to this object, so it has to be withdrawn here. If the
  // navigation was destroyed first, the QPointer is already null and there is nothing to withdraw.
  ~RunWalkLink() override {
    if (marks_) marks_->SetWalk(nullptr);
  }
  bool RunActive() const override { return runs_.IsActiveIn(&link_); }
  // The state belongs to the controller, not to a window, so the second test keeps a walk in
  // another window from counting as one here.
  bool Walking() const override { return runs_.state() == RunState::kWalking && runs_.IsActiveIn(&link_); }
  bool FindNextError() override { return runs_.FindNextError(); }
  void FinishWalk() override { runs_.OnCheckFinished(&link_); }

 private:
  ViewRunLink& link_;
  RunController& runs_;
  QPointer<MarkCommands> marks_;
};

}  // namespace

void LinkReportPaneToRuns(CChildFrame& frame, ViewRunLink& link, RunController& runs) {
  // The constructor registers the object with the link, which also owns it as its parent, so no
  // pointer is kept. This happens even when the window has no marks or report pane; the
  // connections below need both.
  new RunSourceLink(frame, link);
  MarkCommands* marks = MarkCommandsOf(frame);
  auto* pane = qobject_cast<CInfoWndView*>(frame.GetInfoView());
  if (!marks || !pane) return;
  new RunWalkLink(link, runs, marks);
  link.SetReportPane(pane);
  // The callbacks are stored in the run link and may be called after the mark commands are gone;
  // the guard is null by then and they do nothing.
  QPointer<MarkCommands> guarded(marks);
  link.SetMarkNavigation([guarded] { if (guarded) guarded->ShowSuggestionForCaret(true); },
                         [guarded] { if (guarded) guarded->OnCheckFinished(); });
}

PaneView MakeReportPane(CChildFrame& frame, CQuorvexDoc& doc) {
  CQuorvexView* page = frame.GetPageView();
  auto* link = new ReportWindowLink(frame, nullptr);
  auto* pane = new CInfoWndView(doc, frame.prompter(), *link);
  // The pane's constructor needs the link, so the link is created first without a parent and
  // handed over now. As a child it is deleted after the pane's own destructor body has run.
  link->setParent(pane);
  if (page) {
    const CQuorvexApp* app = CQuorvexApp::Running();
    // Without a running application the directory is passed as an empty string.
    auto* marks = new MarkCommands(*page, doc, frame.prompter(), app ? app->m_szAppDir : std::string());
    marks->setObjectName("MarkCommands");
    marks->SetReportPane(pane);
    CChildFrame* window = &frame;
    // The lambda holds the frame's address, so the frame must outlive the mark commands. The
    // editor is looked up when a mark is located, so a source view replaced in the meantime is
    // found.
    marks->SetSourceLocate([window](const MarkRecord& record) { LocateInSource(*window, record); });
    marks->SetSourceRewrite([window](const MarkRecord& mark, const std::string& suggestion) {
      if (CNewQXView* source = SourceEditorOf(*window)) source->ReplaceMarkInSource(mark, suggestion);
    });
    page->AddCommandTarget(marks);
    page->AddCommandTarget(link);
    CQuorvexApp* program = CQuorvexApp::Running();
    // Given the addresses of the application's own fields, or null without one. m_nFindDlgOpen is
    // the value OnSaveAllAsText() tests before it writes.
    auto* find = new PageFind(*page, doc, frame.prompter(),
                              {program ? &program->m_bMarkFound : nullptr, program ? &program->m_nFindDlgOpen : nullptr});
    find->SetReportPane(pane);
    page->AddCommandTarget(find);
    // The pane goes before the page view: the view forgets its receivers then.
    QObject::connect(pane, &QObject::destroyed, page, [page, marks, link, find] {
      // destroyed() is emitted before the pane's children are deleted, so `link` is still alive
      // while it is removed. With `page` as the context object, the connection ends by itself if
      // the page view goes first.
      page->RemoveCommandTarget(link);
      marks->SetReportPane(nullptr);
      find->SetReportPane(nullptr);
    });
  }
  return pane;
}

MarkCommands* MarkCommandsOf(const CChildFrame& frame) {
  CQuorvexView* page = frame.GetPageView();
  // Depends on the object name given in MakeReportPane() and on the commands being a direct child
  // of the page view; null until then.
  return page ? page->findChild<MarkCommands*>("MarkCommands", Qt::FindDirectChildrenOnly) : nullptr;
}

void ToggleReportPane(CChildFrame& frame) { frame.ToggleReportPane(); }

}  // namespace quorvex
