// RunController: the program's one check run and its batch. It owns the run's engine (the
// checker), holds the run's state explicitly (idle, running, finishing, walking), starts a run
// of any kind with the kind's set-up, performs one step per call of OnCheckStep, stores what
// the steps return in the document's mark blocks, stops, finishes each kind (totals, sort and
// compaction, merge with the earlier results, chaining, batch counting and saving), drives the
// interactive walk of the full check, and walks the open documents of a batch check.
//
// Rules it keeps, whatever the order of events:
// - At most one run or walk exists in the program; starting another is refused with a message.
// - A step, a stop or a finish is performed only in the state it belongs to, so a queued step
//   after a stop, a second stop, or a nested event loop inside the finish (a message box)
//   never steps or finishes a run twice.
// - While a run owns a mark block of its document, that block is changed only through the
//   document's DocumentMarks (which refuses other edits); no pointer into it is kept.
// - The view and document of a run are referred to only while the run lasts; closing them
//   first ends the run (StopForClose) or forgets it (Abandon).
//
// Single-threaded: the UI thread. The Qt side calls OnCheckStep and CheckNextDocument from the
// idle driver (see run_idle.h) and the commands from the page view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/prompter.h"
#include "proof/check_kind.h"
#include "proof/run_engine.h"
#include "proof/run_links.h"
#include "proof/run_state.h"

namespace quorvex {

class RunController {
 public:
  struct Services {
    Prompter* prompter = nullptr;   // message boxes; required
    RunApp* app = nullptr;          // required
    RunWindows* windows = nullptr;  // the open documents; none: no batch
    RunEngineFactory engines;       // required
    std::function<uint32_t()> ticks;  // milliseconds; none: a steady clock
    // Called when a background run or a batch starts: the idle driver has work again.
    std::function<void()> wake;
  };
  explicit RunController(Services services);
  ~RunController();
  RunController(const RunController&) = delete;
  RunController& operator=(const RunController&) = delete;

  // --- state -----------------------------------------------------------------------------
  RunState state() const { return state_; }
  // m_bChecking: a background run wants steps.
  bool checking() const { return state_ == RunState::kRunning; }
  // m_bRunActive of `view`: a run or walk of that view is under way (also inside its finish).
  bool IsActiveIn(const RunView* view) const { return state_ != RunState::kIdle && view_ == view; }
  // The enabled state of the check commands that have an update handler in `view`.
  bool CheckCommandEnabled(const RunView* view) const {
    return !IsActiveIn(view) && !FindDialogOpen();
  }
  CheckKind kind() const { return kind_; }
  // m_pCheckView: the view of the current run, or of the last one while it is open.
  RunView* run_view() const { return view_ ? view_ : last_view_; }
  bool check_stopped() const { return m_bCheckStopped; }
  float last_progress_fraction() const { return LastProgressFraction; }
  int32_t run_chars() const { return m_nRunChars; }
  Prompter* prompter() const { return services_.prompter; }
  RunApp* app() const { return services_.app; }

  // --- commands of the page view ----------------------------------------------------------
  // True, with the message saying why, when no run may start now (a run or walk is under way,
  // or a find-in-page dialog is open). The commands whose dialog comes first ask it before.
  bool RefuseWhenBusy();
  // The full check (F8): a background run in a batch or in continuous mode, else the walk.
  // False when nothing started (refused, or the walk found no mark).
  bool OnCheckCurrentFile(RunView& view, RunDocument& document);
  // Starts a background run of `kind` in `view` over `document`. Refused with a message while
  // any run or walk is under way.
  bool StartCheckRun(RunView& view, RunDocument& document, CheckKind kind);
  // Find-all's source pass (kind 7) after its page pass: the source view back at its top, the
  // first page current, and the run started.
  bool StartFindAllInSource(RunView& view, RunDocument& document);
  // One step of the background run, and its finish when the step ended it. Nothing unless a
  // background run is running.
  void OnCheckStep();
  // The progress window's stop (WM_STOPCHECK): finishes the run of `view` as stopped and ends
  // a batch. Nothing unless that view's background run is running.
  void OnStopCheck(const RunView* view);

  // --- the interactive walk -----------------------------------------------------------------
  // The walk's next mark, stored in the results; false at the end of the text (or when the
  // results cannot grow). Nothing unless walking.
  bool FindNextError();
  // The end of the walk (WM_CHECKFINISHED) in `view`: the results sorted, compacted and merged
  // with the earlier ones. Nothing unless that view walks.
  void OnCheckFinished(const RunView* view);

  // --- closing ----------------------------------------------------------------------------
  // Before `view`'s window or document closes: its run finishes as stopped, or its walk ends,
  // so the results are complete and modified when the close asks about them.
  void StopForClose(const RunView* view);
  // `view` is being destroyed: forget its run without calling it or its document again.
  void Abandon(const RunView* view);

  // --- batch check ------------------------------------------------------------------------
  // 32803: asks whether to save each file, then checks every open document in turn. Refused
  // while a run or walk is under way; nothing without documents.
  void OnBatchCheck();
  // WM_BATCHSTEP: the next open document not yet taken, or the end of the batch.
  void CheckNextDocument();
  int CountOpenDocuments() const;
  bool batch_check() const { return m_bBatchCheck; }
  bool batch_auto_save() const { return m_bBatchAutoSave; }
  int batch_files() const { return m_nBatchFiles; }
  int batch_errors() const { return m_nBatchErrors; }

 private:
  struct FinishCounts {
    int n = 0, e = 0, u = 0;
    std::optional<MarkRecord> first;
  };

  bool FindDialogOpen() const { return services_.app && services_.app->Options().findDialogOpen; }
  void SetUp(CheckKind kind);
  void StepResults();
  void StepNewWords();
  void StepBatchFind();
  void StepFindAll(bool source_pass);
  // Stores a record of the step in the run's block; false (the run then ends as stopped)
  // when the block cannot grow.
  bool Store(const MarkRecord& record);
  // What a step shows of a mark it stored: with the report pane shown, the new entry (when
  // `report`) of the results or the find-marks block; with it hidden, the mark in the source
  // text (when `locate` and the source follows the page).
  struct StepShow {
    bool report = true;
    bool find_block = false;
    bool no_source_sync = false;
    bool numbered = false;
    bool locate = false;
  };
  // Takes the record of one step: the end of the run, a step without a mark (the caret moves
  // on) or a mark, stored and shown. False when the run ended because the block cannot grow.
  bool TakeStepRecord(const MarkRecord& record, const StepShow& show);
  // The page side of a step: progress, and the page moved to the step's mark.
  void ShowPageStep(const MarkRecord& record);
  void ShowPageProgress(int32_t position, float floor);
  void ShowSourceProgress();
  void EndRunOutOfMemory();

  // The finish (run_finish.cc).
  void Finish();
  void FinishResults();
  void FinishNewWords();
  void FinishBatchFind();
  void FinishFindAllPage();
  void FinishFindAllSource();
  FinishCounts SortRunBlock();
  void DeleteEngine();
  void ShowReportAt(int sel, bool b1, bool b2, bool b3, bool b4);
  void Message(const std::string& text);
  void ShowBatchTotals();
  bool BatchDocumentsLeft() const;
  void EndRun();

  uint32_t Ticks() const;
  void Wake() const {
    if (services_.wake) services_.wake();
  }

  Services services_;
  RunState state_ = RunState::kIdle;
  CheckKind kind_ = CheckKind::Full;
  RunView* view_ = nullptr;           // of the current run
  RunDocument* document_ = nullptr;   // of the current run
  RunView* last_view_ = nullptr;      // of the last run, until it closes
  std::unique_ptr<RunEngine> m_pChecker;
  bool active_ = false;               // the run goes on after this step
  int32_t m_nRunChars = 0;
  uint32_t m_dwRunStartTick = 0;
  uint32_t m_dwLastStepTick = 0;
  float LastProgressFraction = 0;
  bool m_bCheckStopped = false;

  bool m_bBatchCheck = false;
  bool m_bBatchAutoSave = false;
  int m_nBatchFiles = 0;
  int m_nBatchErrors = 0;
  bool batch_totals_shown_ = false;
  std::set<int32_t> batch_taken_;  // ids of the documents the batch has taken
};

}  // namespace quorvex
