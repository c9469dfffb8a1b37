// The finish of a background run, by kind. It runs once, in the call that ended the run (the
// step that reached the end of the text, or the stop), in the state kFinishing: message boxes
// shown here run nested event loops, in which steps and stops are ignored. A view abandoned
// meanwhile (its window destroyed) ends the finish at the next message.
#include "proof/run_controller.h"
#include "proof/run_texts.h"

namespace quorvex {

void RunController::Finish() {
  if (state_ != RunState::kRunning) return;
  state_ = RunState::kFinishing;
  view_->CloseProgressWindow();
  switch (kind_) {
    case CheckKind::NewWords: FinishNewWords(); break;
    case CheckKind::BatchFind: FinishBatchFind(); break;
    case CheckKind::FindAllInPage: FinishFindAllPage(); break;
    case CheckKind::FindAllInSource: FinishFindAllSource(); break;
    default: FinishResults(); break;
  }
}

RunController::FinishCounts RunController::SortRunBlock() {
  FinishCounts c;
  document_->marks().SortRunBlock();
  OptionalMarkBlock* block = document_->marks().run_block_for_finish();
  if (!block || !*block) return c;
  c.n = (*block)->count();
  c.e = (*block)->header.errors;
  c.u = (*block)->header.suspects;
  if (c.n > 0) c.first = (*block)->records.front();
  return c;
}

void RunController::FinishResults() {
  RunDocument& doc = *document_;
  RunView& view = *view_;
  if (OptionalMarkBlock* block = doc.marks().run_block_for_finish()) {
    if (kind_ == CheckKind::Contents) m_pChecker->FlushContentsMarks(*block);
    if (kind_ == CheckKind::Titles) m_pChecker->FlushTitleMarks(*block);
  }
  DeleteEngine();
  view.InvalidateView();
  const FinishCounts c = SortRunBlock();
  ++m_nBatchFiles;
  m_nBatchErrors += c.n;

  if (!m_bBatchCheck) {
    if (kind_ != CheckKind::ContentsPrepass) Message(RunResultText(kind_, c.n, c.e, c.u));
    if (!document_) return;
    if (m_bCheckStopped && (kind_ == CheckKind::ContentsPrepass || kind_ == CheckKind::Contents)) {
      Message(kContentsStoppedText);
      if (!document_) return;
    }
  } else if (m_bCheckStopped || !BatchDocumentsLeft()) {
    ShowBatchTotals();
    if (!document_) return;
  }
  if (c.first) {
    doc.set_caret_offset(c.first->pos[0]);
    view.GoToMark(*c.first);
  }
  doc.marks().CloseResultsRun(doc.page_memory(), doc.file_kind());
  if (doc.report_shown()) {
    const MarkBlock* results = doc.marks().results();
    ShowReportAt(m_bCheckStopped && results ? results->count() - 1 : 0, true, false, true, true);
  }
  doc.SetModifiedFlag(true);
  if (m_bBatchCheck && m_bBatchAutoSave) {
    if (doc.SaveCheckResults()) doc.SetModifiedFlag(false);
    if (!document_) return;
  }
  // A stopped file of a batch ends the batch: its totals were shown.
  if (m_bBatchCheck && m_bCheckStopped) m_bBatchCheck = false;
  const bool chain = !m_bCheckStopped && kind_ == CheckKind::ContentsPrepass;
  EndRun();
  if (chain) StartCheckRun(view, doc, CheckKind::Contents);
}

void RunController::FinishNewWords() {
  RunView& view = *view_;
  const CollectedNewWords words = m_pChecker->NewWords();
  DeleteEngine();
  view.InvalidateView();
  EndRun();
  // After the run: the dialog's nested event loop sees no run.
  view.ShowNewWordsDialog(words);
}

void RunController::FinishBatchFind() {
  RunDocument& doc = *document_;
  RunView& view = *view_;
  DeleteEngine();
  view.InvalidateView();
  const FinishCounts c = SortRunBlock();
  if (!m_bBatchCheck) {
    Message(FoundWordsText(c.n));
    if (!document_) return;
  }
  if (c.first) {
    doc.set_caret_offset(c.first->pos[0]);
    view.GoToMark(*c.first);
  }
  const RunOptions options = services_.app->Options();
  if (options.findWritePosFile) view.WriteKeywordPositions();
  doc.marks().CloseBatchFindRun(options.findMarkWords, doc.page_memory(), doc.file_kind());
  if (options.findMarkWords) {
    const MarkBlock* results = doc.marks().results();
    if (doc.report_shown()) ShowReportAt(results ? results->count() - 1 : 0, true, false, true, true);
    doc.SetModifiedFlag(true);
  }
  EndRun();
}

void RunController::FinishFindAllPage() {
  RunDocument& doc = *document_;
  RunView& view = *view_;
  DeleteEngine();
  const FinishCounts c = SortRunBlock();
  view.DeleteFindAllList();
  if (c.first) {
    doc.set_caret_offset(c.first->pos[0]);
    view.GoToMark(*c.first);
  }
  doc.marks().CloseFindAllPageRun(doc.page_memory(), doc.file_kind());
  if (doc.report_shown()) {
    const MarkBlock* found = doc.marks().find_marks();
    ShowReportAt(found ? found->count() - 1 : 0, true, false, true, true);
  }
  EndRun();
  // The source pass follows, also after a stop.
  StartFindAllInSource(view, doc);
}

void RunController::FinishFindAllSource() {
  RunDocument& doc = *document_;
  DeleteEngine();
  const MarkBlock* found = doc.marks().find_marks();
  const int n = found ? found->count() : 0;
  if (!m_bBatchCheck) {
    Message(FoundWordsText(n));
    if (!document_) return;
  }
  doc.marks().CloseFindAllSourceRun();
  if (doc.report_shown()) ShowReportAt(n - 1, true, false, true, true);
  EndRun();
}

}  // namespace quorvex
