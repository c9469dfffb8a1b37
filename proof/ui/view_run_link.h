// ViewRunLink: a document window's part in check runs. It receives the page view's check
// commands, starts them on the program's run controller, and carries out what a run asks of
// the window: the progress window, caret and page moves, repaints, the new-word dialog and the
// end of the interactive walk. It also gives the controller the window's document.
//
// While a background run steps, the page moves and progress texts of its steps reach the
// widgets at most every kDisplayIntervalMs (the latest of them; at once when the run ends), so
// that a run of many small steps costs no more than its checker: the steps come once per
// event-loop turn, far more often than a screen shows anything. The document's notices of the
// steps (new marks, caret), which it gathers while the run owns a block, are told to the panes
// at the same moments, so the panes repaint once per interval and keep no timers of their own.
//
// One per page view, a child of it; the progress window is made on first use and kept until
// the link goes. When the link goes, the controller forgets the view's run (closing the
// window first finishes it; see RunController::StopForClose).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/command_table.h"
#include "proof/run_controller.h"
#include "proof/run_links.h"

class QWidget;

namespace quorvex {

class CProgressDlg;
class CQuorvexDoc;
class CQuorvexView;

class ViewRunLink : public QObject, public RunView, public CommandTarget {
  Q_OBJECT

 public:
  // Shows the new-word dialog for the words a run collected, modal over `parent`.
  using NewWordsDialog = std::function<void(const CollectedNewWords& words, QWidget* parent)>;
  // `view` (the parent), `doc` and `runs` outlive the link.
  ViewRunLink(CQuorvexView& view, CQuorvexDoc& doc, RunController& runs, NewWordsDialog new_words = {});
  ~ViewRunLink() override;

  RunDocument& document();
  RunController& runs() { return runs_; }
  CQuorvexDoc& doc() { return doc_; }
  CQuorvexView& view() { return view_; }
  int32_t document_id() const;

  // --- commands of the page view --------------------------------------------------------
  bool OnCommand(int id) override;
  // OnUpdateCheckCommand for the commands that have it; batch find, find-all and new-word
  // extraction are always enabled.
  void OnUpdateCommand(int id, CommandState& state) override;
  // 32802; true when a background run or a walk started.
  bool OnCheckCurrentFile();
  bool StartCheckRun(CheckKind kind);
  // 32812 "成批查找": the batch-find dialog, then a batch find over its keyword-list file
  // ("查找库文件不存在!" and no run when that file cannot be opened). True when a run started.
  bool OnBatchFind();
  // 32859 "查找所有(S2和小样中)...": the find-all dialog, then find-all of its string in the page
  // file, handed on to the source text. True when a run started.
  bool OnFindAll();
  // WM_STOPCHECK from the progress window.
  void OnStopCheck();
  // The suggestion popup's "下一处" during the walk, for a window without a popup (tests).
  void OnPopupNextMark();
  // Something drives the walk: the window's suggestion popup (SetMarkNavigation), or a test.
  // Without either "校对当前文件" runs in the background also in CheckMode 0, so that no walk
  // waits for a popup that is not there.
  void SetWalkDriven(bool driven) { walk_driven_ = driven; }
  bool CanWalk() const override { return walk_driven_ || static_cast<bool>(show_suggestion_); }
  // WM_CHECKFINISHED: the end of the walk, then the first mark.
  Q_INVOKABLE void OnCheckFinished();

  CProgressDlg* progress_dialog() const { return progress_.get(); }

  // The window's report pane (none: the run refreshes nothing) and its mark navigation: the
  // popup for the walk's marks, and the end of the walk, which also closes the popup and goes
  // to the first mark (none: the link does that itself).
  void SetReportPane(ReportPaneLink* pane) { report_pane_ = pane; }
  // The window's source-text view (none: the run locates nothing there).
  void SetSourcePane(SourcePaneLink* pane) { source_pane_ = pane; }
  void SetMarkNavigation(std::function<void()> show_suggestion, std::function<void()> check_finished) {
    show_suggestion_ = std::move(show_suggestion);
    check_finished_ = std::move(check_finished);
  }

  // --- RunView ----------------------------------------------------------------------------
  void ShowProgressWindow() override;
  void SetTaskText(const std::string& text) override;
  void SetProgress(const Progress& progress) override;
  void CloseProgressWindow() override;
  void GoToMark(const MarkRecord& mark) override;
  void MoveCaretTo(int x, int y, int page, int w, int h) override;
  void SetCaretPoint(int x, int y) override;
  void InvalidateView() override;
  void SetWaitCursor(bool wait) override;
  ReportPaneLink& report() override { return report_pane_ ? *report_pane_ : report_; }
  SourcePaneLink& source() override { return source_pane_ ? *source_pane_ : source_; }
  void ShowNewWordsDialog(const CollectedNewWords& words) override;
  void PostCheckFinished() override;
  void ShowSuggestionForCaret() override {
    if (show_suggestion_) show_suggestion_();
  }
  // The end of a batch find: <name>.pos with the pages of each search string of the run's
  // results (a file that cannot be written is skipped).
  void WriteKeywordPositions() override;

 private:
  class Document;
  static constexpr int kDisplayIntervalMs = 200;

  // The first mark of the results, as the walk's end goes to it.
  void GoToFirstMark();
  // True while the widgets follow the run's steps at the display interval.
  bool Coalescing() const;
  // Applies the latest page move and progress of the steps to the widgets.
  void ShowPending();
  void ShowPendingSoon();

  CQuorvexView& view_;
  CQuorvexDoc& doc_;
  RunController& runs_;
  NewWordsDialog new_words_;
  std::unique_ptr<Document> document_;
  std::unique_ptr<CProgressDlg> progress_;
  bool wait_cursor_ = false;
  bool walk_driven_ = false;
  struct CaretMove {
    int x, y, page, w, h;
  };
  // What GoToMark reads of a mark, without its texts.
  struct MarkMove {
    int32_t markClass, page, caretX, caretY;
    PageRect rect;
  };
  std::optional<MarkMove> pending_mark_;
  std::optional<CaretMove> pending_caret_;
  std::optional<Progress> pending_progress_;
  QElapsedTimer shown_;  // since the widgets last showed the steps
  QTimer show_timer_;
  ReportPaneLink report_;  // refreshes nothing, while no report pane is set
  ReportPaneLink* report_pane_ = nullptr;
  std::function<void()> show_suggestion_;
  std::function<void()> check_finished_;
  SourcePaneLink* source_pane_ = nullptr;
  SourcePaneLink source_;  // nor the source view's run services
};

}  // namespace quorvex
