/*
 * Drives a check from its start to the return to idle, either as a background run or as an
 * interactive walk. StartCheckRun prepares document and engine and wakes the idle driver; each
 * OnCheckStep then takes one slice from the engine, stores and shows its result, and calls Finish
 * once a step has cleared active_. The walk fetches its marks through FindNextError and ends in
 * OnCheckFinished. Both paths share view_, document_ and the engine, which are valid only while
 * state_ is not idle, so entry points test the state before touching them.
 */
#include "proof/run_controller.h"

#include <chrono>

#include "page/text_reader.h"
#include "proof/run_progress.h"
#include "proof/find_texts.h"
#include "proof/run_texts.h"

namespace quorvex {

namespace {

// These kinds start at the current page. The others start at offset 0, except batch find, which
// keeps the document's stored start.
bool StartsAtPage(CheckKind kind) {
  switch (kind) {
    case CheckKind::Full:
    case CheckKind::Punctuation:
    case CheckKind::MeasurementSymbols:
    case CheckKind::Numbering:
    case CheckKind::LeaderOrder:
      return true;
    default:
      return false;
  }
}

// Used only to decide whether the leader list is loaded. Batch find is excluded here although
// SetUp gives it a results block.
bool IsResultsKind(CheckKind kind) {
  switch (kind) {
    case CheckKind::NewWords:
    case CheckKind::BatchFind:
    case CheckKind::FindAllInPage:
    case CheckKind::FindAllInSource:
      return false;
    default:
      return true;
  }
}

}  // namespace

int32_t RunDocument::CountChars() const {
  const PageMemory& memory = page_memory();
  return CPageTextReader::CountChars(memory, file_kind(), static_cast<int64_t>(memory.data_size())).total;
}

RunController::RunController(Services services) : services_(std::move(services)) {}

RunController::~RunController() = default;

uint32_t RunController::Ticks() const {
  if (services_.ticks) return services_.ticks();
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps about every 49.7 days; use it only for
  // differences.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RunController::Message(const std::string& text) {
  services_.prompter->Message(text, kRunCaption, PromptButtons::kOk, PromptIcon::kNone);
}

// True means refused, and the user has already been told why, so callers just return.
bool RunController::RefuseWhenBusy() {
  if (state_ == RunState::kIdle) {
    // A find in page keeps its own place in the page file; a run waits until it is closed.
    if (!FindDialogOpen()) return false;
    services_.prompter->Message(kCloseFindDialogText, kRunCaption, PromptButtons::kOk, PromptIcon::kError);
    return true;
  }
  services_.prompter->Message(kRunBusyText, kRunCaption, PromptButtons::kOk, PromptIcon::kWarning);
  return true;
}

// --- starting -------------------------------------------------------------------------------

bool RunController::OnCheckCurrentFile(RunView& view, RunDocument& document) {
  if (RefuseWhenBusy()) return false;
  const RunOptions options = services_.app->Options();
  if (options.showSampleSynch && document.HasSourceText() && view.source().GetLineCount() > kLargeSourceLines) {
    if (services_.prompter->Message(kLargeSourceQuestion, kRunCaption, PromptButtons::kYesNo, PromptIcon::kWarning) ==
        PromptAnswer::kYes) {
      services_.app->ClearShowSampleSynch();
    }
  }
  services_.app->SetCheckKind(CheckKind::Full);
  // Batch, continuous mode and views that cannot walk take the background path. Below this line
  // the walk does its own set-up, without progress window or Wake.
  if (m_bBatchCheck || options.checkMode != 0 || !view.CanWalk()) return StartCheckRun(view, document, CheckKind::Full);

  kind_ = CheckKind::Full;
  document.set_check_start(document.CurrentPageStart());
  m_pChecker = services_.engines(document.page_memory(), document.file_kind(), document.check_start());
  document.marks().InitResultsBlock();
  m_pChecker->ResetMarkQueue();
  if (options.optionLeaderSort) services_.app->LoadLeaderList();
  view_ = last_view_ = &view;
  document_ = &document;
  state_ = RunState::kWalking;
  if (FindNextError()) {
    view.ShowSuggestionForCaret();
    return true;
  }
  // The state stays kWalking here, because OnCheckFinished, which the posted message leads to,
  // ignores a view that is not walking.
  Message(kNoFurtherMarkText);
  view.PostCheckFinished();
  return false;
}

bool RunController::StartCheckRun(RunView& view, RunDocument& document, CheckKind kind) {
  if (RefuseWhenBusy()) return false;
  // The search strings are read once, here: a keyword-list file that cannot be read is told
  // once and no run starts.
  if ((kind == CheckKind::BatchFind || kind == CheckKind::FindAllInPage) && !services_.app->LoadFindList(kind)) {
    Message(kFindListMissingText);
    return false;
  }
  services_.app->SetCheckKind(kind);
  kind_ = kind;
  view_ = last_view_ = &view;
  document_ = &document;
  view.ShowProgressWindow();
  // Must come before SetUp, which turns the find marks on again for the two find-all kinds.
  document.SetFindMarksShown(false);
  SetUp(kind);
  m_nRunChars = document.CountChars();
  active_ = true;
  m_bCheckStopped = false;
  // Set before Wake, since OnCheckStep does nothing in any other state.
  state_ = RunState::kRunning;
  m_dwRunStartTick = Ticks();
  view.report().LayoutControls();
  Wake();
  return true;
}

bool RunController::StartFindAllInSource(RunView& view, RunDocument& document) {
  // StartCheckRun asks again, but a refusal must come before the source view and the current page
  // are moved.
  if (RefuseWhenBusy()) return false;
  view.source().ResetToTop();
  document.set_current_page(0);
  return StartCheckRun(view, document, CheckKind::FindAllInSource);
}

// The start offset is settled before the engine is made, because the engine takes it at
// construction. The mark block is prepared before the first step can store into it.
void RunController::SetUp(CheckKind kind) {
  RunDocument& doc = *document_;
  view_->SetTaskText(RunTaskText(kind, doc.DisplayPath()));
  if (StartsAtPage(kind)) {
    doc.set_check_start(doc.CurrentPageStart());
  } else if (kind != CheckKind::BatchFind) {
    doc.set_check_start(0);  // batch find starts where the document's previous run started
  }
  m_pChecker = services_.engines(doc.page_memory(), doc.file_kind(), doc.check_start());
  switch (kind) {
    case CheckKind::NewWords:
      break;
    case CheckKind::FindAllInPage:
    case CheckKind::FindAllInSource:
      doc.marks().InitFindMarksBlock(kind == CheckKind::FindAllInPage);
      doc.SetFindMarksShown(true);
      break;
    default:
      doc.marks().InitResultsBlock();
      break;
  }
  if (kind != CheckKind::NewWords) m_pChecker->ResetMarkQueue();
  if (kind == CheckKind::FindAllInSource) view_->source().ResetFindAllCursor();
  // The Contents run chained after the prepass is left out on purpose: emptying the table again
  // would discard whatever the prepass left there.
  if (kind == CheckKind::ContentsPrepass || kind == CheckKind::Titles) services_.app->EmptyStructureTable();
  if (kind == CheckKind::MeasurementSymbols) services_.app->LoadMeasurementSymbols();
  // The leader order check needs the list whatever the option says; the other results kinds load
  // it only when the option is on.
  if (kind == CheckKind::LeaderOrder || (IsResultsKind(kind) && services_.app->Options().optionLeaderSort)) {
    services_.app->LoadLeaderList();
  }
}

// --- steps ------------------------------------------------------------------------------------

void RunController::OnCheckStep() {
  if (state_ != RunState::kRunning) return;
  switch (kind_) {
    case CheckKind::NewWords: StepNewWords(); break;
    case CheckKind::BatchFind: StepBatchFind(); break;
    case CheckKind::FindAllInPage: StepFindAll(false); break;
    case CheckKind::FindAllInSource: StepFindAll(true); break;
    default: StepResults(); break;
  }
  // Finish checks the state itself, so nothing happens if the view was abandoned during a message
  // box in the step.
  if (!active_) Finish();
}

bool RunController::Store(const MarkRecord& record) {
  if (document_->AppendRunRecord(record)) return true;
  EndRunOutOfMemory();
  return false;
}

// Setting m_bCheckStopped as well makes the finish treat the run as stopped: a prepass is not
// chained to Contents, and a batch ends.
void RunController::EndRunOutOfMemory() {
  services_.prompter->Message(kOutOfMemoryText, kOutOfMemoryCaption, PromptButtons::kOk, PromptIcon::kError);
  active_ = false;
  m_bCheckStopped = true;
}

// A negative class ends the run yet returns true, so the caller still shows the last progress.
// Class 0 only moves the caret; 1 and above is stored first and then shown. After a failed store,
// document_ must not be used, since the message box may have let the view be abandoned.
bool RunController::TakeStepRecord(const MarkRecord& rec, const StepShow& show) {
  RunDocument& doc = *document_;
  if (rec.markClass < 0) {
    active_ = false;
    return true;
  }
  if (rec.markClass < 1) {
    doc.set_caret_offset(rec.stepStart);
    return true;
  }
  if (!Store(rec)) return false;
  doc.set_caret_offset(rec.pos[0]);
  if (doc.report_shown()) {
    if (show.report) {
      const MarkBlock* block = show.find_block ? doc.marks().find_marks() : doc.marks().results();
      // The record just stored is the last entry: with 5 records, index 4 is selected.
      ShowReportAt(block ? block->count() - 1 : 0, true, show.no_source_sync, true, show.numbered);
    }
  } else if (show.locate && doc.HasSourceText() && services_.app->Options().showSampleSynch) {
    view_->source().LocateMarkInSource(rec);
  }
  return true;
}

void RunController::ShowPageStep(const MarkRecord& rec) {
  ShowPageProgress(rec.stepStart, 0.01f);
  if (rec.markClass >= 1) view_->GoToMark(rec);
}

void RunController::StepResults() {
  const MarkRecord rec = m_pChecker->NextMark();
  if (TakeStepRecord(rec, {.locate = true})) ShowPageStep(rec);
}

// This slice returns no mark record, so the end is read from the offset: with a file length of
// 5000, offset 4999 goes on and 5000 ends the run. The words stay in the engine until
// FinishNewWords collects them.
void RunController::StepNewWords() {
  int32_t offset = document_->check_start(), x = 0, y = 0, page = -1;
  m_pChecker->NextNewWords(&offset, &x, &y, &page);
  if (offset >= static_cast<int32_t>(document_->page_memory().file_length())) active_ = false;
  ShowPageProgress(offset, 0.001f);
  view_->MoveCaretTo(x, y, page, 0, 0);
}

void RunController::StepBatchFind() {
  const MarkRecord rec = m_pChecker->NextFindMark();
  // The report follows the new mark only when found words are to be kept as marks.
  if (TakeStepRecord(rec, {.report = services_.app->Options().findMarkWords, .numbered = true})) ShowPageStep(rec);
}

void RunController::StepFindAll(bool source_pass) {
  MarkRecord rec;
  if (source_pass) {
    InitMark(rec);
    view_->source().FindAllStep(rec);
  } else {
    rec = m_pChecker->NextFindMark();
    // Set before TakeStepRecord, which stores the record.
    rec.valid = services_.app->Options().findAllMark ? 1 : 0;
  }
  if (!TakeStepRecord(rec, {.find_block = true, .no_source_sync = true, .numbered = true})) return;
  if (source_pass) {
    ShowSourceProgress();
  } else {
    ShowPageStep(rec);
  }
}

void RunController::ShowPageProgress(int32_t position, float floor) {
  ProgressInput in;
  in.position = position;
  in.start = document_->check_start();
  in.length = static_cast<int32_t>(document_->page_memory().file_length());
  in.floor = floor;
  in.chars = m_nRunChars;
  m_dwLastStepTick = Ticks();
  // Unsigned subtraction stays right across one wrap of the tick count: start 4294967290 and now
  // 10 give 16 ms.
  in.elapsed_ms = m_dwLastStepTick - m_dwRunStartTick;
  const Progress p = PageProgress(in, LastProgressFraction);
  LastProgressFraction = p.fraction;
  view_->SetProgress(p);
}

void RunController::ShowSourceProgress() {
  SourcePaneLink& source = view_->source();
  m_dwLastStepTick = Ticks();
  const Progress p = SourceProgress(source.CaretLine(), source.GetLineCount(), source.GetCharCount(),
                                    m_dwLastStepTick - m_dwRunStartTick);
  LastProgressFraction = p.fraction;
  view_->SetProgress(p);
}

// The selection is set before the report is shown, in the find-marks block for find-all and in the
// results block otherwise.
void RunController::ShowReportAt(int sel, bool b1, bool b2, bool b3, bool b4) {
  const bool find_marks = kind_ == CheckKind::FindAllInPage || kind_ == CheckKind::FindAllInSource;
  document_->marks().SetReportSel(sel, find_marks);
  view_->report().ShowReport(b1, b2, b3, b4);
}

// --- stop ---------------------------------------------------------------------------------------

void RunController::OnStopCheck(const RunView* view) {
  if (state_ != RunState::kRunning || view_ != view || view == nullptr) return;
  // Kept in a local because EndRun, reached through Finish, clears view_.
  RunView* stopped_view = view_;
  active_ = false;
  m_bCheckStopped = true;
  Finish();
  // Cleared only after Finish, because FinishResults reads the flag to choose between batch totals
  // and the single-file message.
  m_bBatchCheck = false;
  if (last_view_ == stopped_view) stopped_view->InvalidateView();  // unless closed meanwhile
}

// --- the walk -----------------------------------------------------------------------------------

bool RunController::FindNextError() {
  if (state_ != RunState::kWalking) return false;
  RunDocument& doc = *document_;
  view_->SetWaitCursor(true);
  MarkRecord rec;
  // Unlike a background step, the walk blocks until a mark or the end comes, skipping empty slices
  // under the wait cursor. Every exit below must restore the cursor.
  do {
    rec = m_pChecker->NextMark();
  } while (rec.markClass == 0);
  if (rec.markClass < 0) {
    view_->SetWaitCursor(false);
    return false;
  }
  if (!doc.AppendRunRecord(rec)) {
    view_->SetWaitCursor(false);
    services_.prompter->Message(kOutOfMemoryText, kOutOfMemoryCaption, PromptButtons::kOk, PromptIcon::kError);
    // The walk is not ended here; state_ stays kWalking until OnCheckFinished.
    return false;
  }
  doc.set_caret_offset(rec.pos[0]);
  view_->SetCaretPoint(rec.rect.left, rec.rect.top);
  view_->SetWaitCursor(false);
  if (doc.report_shown()) {
    ShowReportAt(doc.marks().results() ? doc.marks().results()->count() - 1 : 0, true, false, true, false);
  } else if (doc.HasSourceText() && services_.app->Options().showSampleSynch) {
    view_->source().LocateMarkInSource(rec);
  }
  doc.ShowGatheredChanges();
  return true;
}

// EndRun comes last because ShowReportAt still needs document_ and view_. A second finish message
// finds the state changed and is ignored.
void RunController::OnCheckFinished(const RunView* view) {
  if (state_ != RunState::kWalking || view_ != view || view == nullptr) return;
  RunDocument& doc = *document_;
  state_ = RunState::kFinishing;
  doc.marks().CloseResultsRun(doc.page_memory(), doc.file_kind());
  DeleteEngine();
  doc.SetModifiedFlag(true);
  if (doc.report_shown()) ShowReportAt(0, true, true, true, true);
  EndRun();
}

// --- closing ------------------------------------------------------------------------------------

void RunController::StopForClose(const RunView* view) {
  // While the state is kFinishing neither branch applies, so a finish already under way is not
  // entered again.
  if (view == nullptr || view_ != view) return;
  if (state_ == RunState::kRunning) {
    OnStopCheck(view);
  } else if (state_ == RunState::kWalking) {
    OnCheckFinished(view);
  }
}

// The finish methods test document_ after their message boxes, so clearing it here makes them
// return. last_view_ is cleared even when the current run belongs to another view, so that
// run_view never returns a destroyed one.
void RunController::Abandon(const RunView* view) {
  if (view == nullptr) return;
  if (last_view_ == view) last_view_ = nullptr;
  if (view_ != view) return;
  m_pChecker.reset();
  view_ = nullptr;
  document_ = nullptr;
  active_ = false;
  m_bCheckStopped = true;
  m_bBatchCheck = false;
  state_ = RunState::kIdle;
}

// Does nothing without an engine, so a repeated call is harmless.
void RunController::DeleteEngine() {
  if (!m_pChecker) return;
  m_pChecker->FreeBuffers();
  m_pChecker.reset();
}

// Callers that go on afterwards, such as the chained runs, copy the view and document references
// first. The state is idle before Wake, so the batch can start its next document.
void RunController::EndRun() {
  view_ = nullptr;
  document_ = nullptr;
  state_ = RunState::kIdle;
  if (m_bBatchCheck) Wake();
}

}  // namespace quorvex
