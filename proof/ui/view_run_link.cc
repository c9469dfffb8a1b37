/*
 * Joins one page view and its document to the shared RunController. Commands enter through
 * OnCommand, which asks for settings where needed and starts a run with this link as the view and
 * the nested Document as the text. During a run the controller calls back with marks, caret moves
 * and progress; these are held as pending values and shown at most once per display interval. When
 * a run ends, OnCheckFinished goes to the first mark. Document mostly forwards to CQuorvexDoc,
 * adding an id and a cached character count.
 */
#include "proof/ui/view_run_link.h"

#include <QGuiApplication>
#include <QMetaObject>

#include "document/quorvex_doc.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/find_lists.h"
#include "proof/find_texts.h"
#include "proof/keyword_positions.h"
#include "proof/run_commands.h"
#include "proof/ui/batch_find_dlg.h"
#include "proof/ui/find_all_dlg.h"
#include "proof/run_texts.h"
#include "proof/ui/progress_dlg.h"

namespace quorvex {

// The window's document as a run sees it.
class ViewRunLink::Document : public RunDocument {
 public:
  explicit Document(CQuorvexDoc& doc) : doc_(doc), id_(NextId()) {}

  int32_t document_id() const override { return id_; }
  const PageMemory& page_memory() const override { return doc_.page_memory(); }
  PageFileKind file_kind() const override { return doc_.file_kind(); }
  int32_t CountChars() const override {
    // Counted at the first call and kept; -1 means not counted yet. The qualified name reaches the
    // base class's count instead of calling this override again.
    if (chars_ < 0) chars_ = RunDocument::CountChars();
    return chars_;
  }
  // A page number outside the table, as with an empty table, gives 0. Otherwise the entry's start
  // is doubled: a start of 150 gives 300.
  int32_t CurrentPageStart() const override {
    const std::vector<PageTableEntry>& pages = doc_.page_table();
    const int32_t page = doc_.current_page();
    if (page < 0 || page >= static_cast<int32_t>(pages.size())) return 0;
    return 2 * pages[static_cast<size_t>(page)].start;
  }
  std::string DisplayPath() const override { return doc_.path(); }
  int32_t check_start() const override { return doc_.check_start(); }
  void set_check_start(int32_t offset) override { doc_.SetCheckStart(offset); }
  void set_caret_offset(int32_t offset) override { doc_.SetCaretOffset(offset); }
  // The document's flag and its layout's flag are set together, so the two agree.
  void SetFindMarksShown(bool shown) override {
    doc_.SetFindMarksShown(shown);
    doc_.SetLayoutFindMarks(shown);
  }
  bool report_shown() const override { return doc_.report_shown(); }
  bool HasSourceText() const override { return doc_.HasSourceText(); }
  DocumentMarks& marks() override { return doc_.marks(); }
  void ShowGatheredChanges() override { doc_.FlushGatheredNotices(); }
  void SetModifiedFlag(bool modified) override { doc_.SetModifiedFlag(modified); }
  // Without a prompter nothing is saved and the result is false.
  bool SaveCheckResults() override { return prompter_ && doc_.OnSaveDocument(doc_.path(), *prompter_); }

  Prompter* prompter_ = nullptr;

 private:
  // One counter serves the documents of all links, so two open windows get different ids; the
  // first is 1.
  static int32_t NextId() {
    static int32_t next = 0;
    return ++next;
  }
  CQuorvexDoc& doc_;
  const int32_t id_;
  mutable int32_t chars_ = -1;
};

ViewRunLink::ViewRunLink(CQuorvexView& view, CQuorvexDoc& doc, RunController& runs, NewWordsDialog new_words)
    : QObject(&view),
      view_(view),
      doc_(doc),
      runs_(runs),
      new_words_(std::move(new_words)),
      document_(std::make_unique<Document>(doc)) {
  document_->prompter_ = runs.prompter();
  // The view asks the lambda whether the active run is its own, since the controller is shared by
  // several windows.
  view.AttachRunCommands(this, [this] { return runs_.IsActiveIn(this); });
  show_timer_.setSingleShot(true);
  connect(&show_timer_, &QTimer::timeout, this, &ViewRunLink::ShowPending);
}

ViewRunLink::~ViewRunLink() {
  // The controller may still hold this link as its active view, so it has to let go before the
  // members are destroyed.
  runs_.Abandon(this);
  // Qt keeps override cursors on an application-wide stack; one left there would show the wait
  // cursor after the window is gone.
  if (wait_cursor_) QGuiApplication::restoreOverrideCursor();
}

RunDocument& ViewRunLink::document() { return *document_; }
int32_t ViewRunLink::document_id() const { return document_->document_id(); }

// --- commands --------------------------------------------------------------------------------

bool ViewRunLink::OnCommand(int id) {
  const std::optional<CheckKind> kind = CheckKindOfCommand(id);
  if (!kind) return false;
  // A disabled command does nothing, whichever key or menu gave it.
  if (HasCheckUpdateHandler(id) && !runs_.CheckCommandEnabled(this)) return true;
  switch (*kind) {
    case CheckKind::Full: OnCheckCurrentFile(); break;
    case CheckKind::BatchFind: OnBatchFind(); break;
    case CheckKind::FindAllInPage: OnFindAll(); break;
    // The remaining kinds need no dialog. True means that the id was a run command, not that a run
    // started.
    default: StartCheckRun(*kind); break;
  }
  return true;
}

void ViewRunLink::OnUpdateCommand(int id, CommandState& state) {
  if (HasCheckUpdateHandler(id)) state.enabled = runs_.CheckCommandEnabled(this);
}

bool ViewRunLink::OnCheckCurrentFile() {
  if (!runs_.CheckCommandEnabled(this)) return false;
  return runs_.OnCheckCurrentFile(*this, *document_);
}

bool ViewRunLink::StartCheckRun(CheckKind kind) { return runs_.StartCheckRun(*this, *document_, kind); }

void ViewRunLink::OnStopCheck() { runs_.OnStopCheck(this); }

bool ViewRunLink::OnBatchFind() {
  // Asked before the dialog opens, so the user does not fill in choices for a run that cannot
  // start.
  if (runs_.RefuseWhenBusy()) return false;
  RunApp& app = *runs_.app();
  Prompter& prompter = *runs_.prompter();
  CBatchFindDlg::Members& members = CBatchFindDlg::ProgramMembers();
  // The members are a reference to values shared by the program, so earlier choices reappear; only
  // the position file's path is set anew for this document.
  members.m_strPosPath = PositionFilePath(doc_.path());
  FindSettings find = app.GetFindSettings();
  CBatchFindDlg dialog(members, find, prompter, &view_);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) {
    find.markWords = members.m_bMark;
    find.writePosFile = members.m_bPosFile;
    find.posFile = members.m_strPosPath;
    find.listFile = members.m_strLibPath;
    find.useRealPage = members.m_bRealPage;
  }
  app.SetFindSettings(find);  // also after a cancel: the folder browsed to stays
  if (!ok) return false;
  std::string probe;
  // Reading one byte shows whether the list file can be opened before a run is started on it. The
  // settings are stored by then, so the chosen path is kept even when this fails.
  if (!ReadFilePrefix(find.listFile, 1, &probe).ok()) {
    prompter.Message(kBatchFindListMissingText, kRunCaption, PromptButtons::kOk, PromptIcon::kNone);
    return false;
  }
  return StartCheckRun(CheckKind::BatchFind);
}

bool ViewRunLink::OnFindAll() {
  if (runs_.RefuseWhenBusy()) return false;
  RunApp& app = *runs_.app();
  FindSettings find = app.GetFindSettings();
  CFindAllDlg dialog(find.findAllText, find.findAllMark, *runs_.prompter(), &view_);
  // A cancel or an empty text leaves the stored settings as they were.
  if (dialog.exec() != QDialog::Accepted || dialog.m_strText.empty()) return false;
  // The string stays in memory for both passes: the page pass reads it as its one search
  // string, and the source view is given it now for the source pass.
  const std::string text(gbk::CutToBoundary(dialog.m_strText, kMaxKeywordBytes));
  source().StartFindAll(text);
  find.findAllText = text;
  find.markWords = true;
  find.findAllMark = dialog.m_bMark;
  // The position file and the list belong to the batch find; they are cleared so that choices from
  // an earlier one do not carry over.
  find.writePosFile = false;
  find.posFile.clear();
  find.listFile.clear();
  find.useRealPage = true;
  app.SetFindSettings(find);
  // Must come before the start: CurrentPageStart then answers for the first page, not for the one
  // on display.
  doc_.SetCurrentPage(0);
  return StartCheckRun(CheckKind::FindAllInPage);
}

// Without a result block no file is touched. The free function of the same name needs its
// namespace in the call, because this method hides it.
void ViewRunLink::WriteKeywordPositions() {
  const MarkBlock* results = doc_.marks().results();
  if (!results) return;
  RunApp& app = *runs_.app();
  const FindSettings find = app.GetFindSettings();
  // A file that cannot be written is skipped, as the run has nothing to say about it.
  (void)quorvex::WriteKeywordPositions(find.posFile, app.FindList(), *results, find.useRealPage);
}

void ViewRunLink::OnPopupNextMark() {
  // A press can arrive after the walk has ended or while another window has it; it is then
  // ignored.
  if (runs_.state() != RunState::kWalking || !runs_.IsActiveIn(this)) return;
  if (runs_.FindNextError()) {
    ShowSuggestionForCaret();
    return;
  }
  runs_.prompter()->Message(kNoFurtherMarkText, kRunCaption, PromptButtons::kOk, PromptIcon::kNone);
  // Queued, so the finish runs after this handler has returned.
  PostCheckFinished();
}

void ViewRunLink::OnCheckFinished() {
  // A handler set here replaces the whole default ending, including the controller's call and the
  // move to the first mark.
  if (check_finished_) return check_finished_();
  runs_.OnCheckFinished(this);
  GoToFirstMark();
  InvalidateView();
}

void ViewRunLink::GoToFirstMark() {
  // The find marks are used while they are shown, otherwise the check results. With no block or an
  // empty one, the caret and the report selection stay put.
  const MarkBlock* block = doc_.find_marks_shown() ? doc_.marks().find_marks() : doc_.marks().results();
  if (!block || block->records.empty()) return;
  doc_.marks().report_sel = 0;
  doc_.SetCaretOffset(block->records.front().pos[0]);
  view_.GoToMark(block->records.front());
}

// --- RunView ----------------------------------------------------------------------------------

bool ViewRunLink::Coalescing() const { return runs_.state() == RunState::kRunning && runs_.IsActiveIn(this); }

void ViewRunLink::ShowPendingSoon() {
  // Steps come far more often than the interval: while the timer runs, nothing more is done.
  if (show_timer_.isActive()) return;
  // A timer never started counts as a full interval, so the first change is shown at once. Later
  // ones wait for the rest: if the interval were 100 ms and 30 had passed, the timer would run for
  // 70.
  const qint64 elapsed = shown_.isValid() ? shown_.elapsed() : kDisplayIntervalMs;
  if (elapsed >= kDisplayIntervalMs) {
    ShowPending();
  } else {
    show_timer_.start(kDisplayIntervalMs - static_cast<int>(elapsed));
  }
}

// Also called directly, so it stops the timer first; otherwise the same interval would end in a
// second display. Restarting the clock here measures the next interval from this display.
void ViewRunLink::ShowPending() {
  show_timer_.stop();
  shown_.start();
  if (pending_caret_) {
    const CaretMove m = *pending_caret_;
    view_.MoveCaretTo(m.x, m.y, m.page, m.w, m.h);
  }
  if (pending_mark_) {
    // Only the fields that MarkMove keeps are filled in; the rest of the record has its defaults,
    // so this mark serves for moving the view and not as a full result.
    MarkRecord mark;
    mark.markClass = pending_mark_->markClass;
    mark.page = pending_mark_->page;
    mark.caretX = pending_mark_->caretX;
    mark.caretY = pending_mark_->caretY;
    mark.rect = pending_mark_->rect;
    view_.GoToMark(mark);
  }
  // Progress that arrives without a window is dropped by the reset below.
  if (pending_progress_ && progress_) {
    progress_->SetProgress(pending_progress_->fraction, QString::fromStdString(pending_progress_->Text()));
  }
  // The panes follow the marks of the steps at the same pace.
  doc_.FlushGatheredNotices();
  pending_caret_.reset();
  pending_mark_.reset();
  pending_progress_.reset();
}

void ViewRunLink::ShowProgressWindow() {
  // The window is made once and reused by later runs; its cancel calls OnStopCheck. The progress
  // is set back to 0 before showing, so the last run's value does not appear.
  if (!progress_) progress_ = std::make_unique<CProgressDlg>([this] { OnStopCheck(); });
  progress_->SetProgress(0, QString());
  progress_->Show();
  // The window as it stands at the start counts as shown: the first steps' moves wait for the
  // interval like the later ones, and the page is not drawn twice in the run's first moments.
  shown_.start();
}

void ViewRunLink::SetTaskText(const std::string& text) {
  if (progress_) progress_->SetTaskText(QString::fromStdString(text));
}

void ViewRunLink::SetProgress(const Progress& progress) {
  pending_progress_ = progress;
  ShowPendingSoon();
}

void ViewRunLink::CloseProgressWindow() {
  // The held values are shown first, so the last step's position and marks are not lost when the
  // window goes.
  ShowPending();
  if (progress_) progress_->hide();
}

void ViewRunLink::GoToMark(const MarkRecord& mark) {
  // Outside this view's running state the move is made at once. Older held moves are shown before
  // it; left to the timer, they would later pull the view back.
  if (!Coalescing()) {
    ShowPending();
    view_.GoToMark(mark);
    return;
  }
  // The latest move wins: a mark replaces a caret move and the other way round.
  pending_caret_.reset();
  pending_mark_ = MarkMove{mark.markClass, mark.page, mark.caretX, mark.caretY, mark.rect};
  ShowPendingSoon();
}

void ViewRunLink::MoveCaretTo(int x, int y, int page, int w, int h) {
  if (!Coalescing()) {
    ShowPending();
    view_.MoveCaretTo(x, y, page, w, h);
    return;
  }
  // Dropping the held mark keeps at most one of the two moves pending, so ShowPending never makes
  // both.
  pending_mark_.reset();
  pending_caret_ = CaretMove{x, y, page, w, h};
  ShowPendingSoon();
}

void ViewRunLink::SetCaretPoint(int x, int y) { view_.set_caret_point(x, y); }

// The viewport is the part of a scroll area that is painted; update schedules the repaint rather
// than painting here.
void ViewRunLink::InvalidateView() { view_.viewport()->update(); }

void ViewRunLink::SetWaitCursor(bool wait) {
  // Repeated calls with the same value do nothing, so there is one push for one restore on Qt's
  // cursor stack.
  if (wait == wait_cursor_) return;
  wait_cursor_ = wait;
  if (wait) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void ViewRunLink::ShowNewWordsDialog(const CollectedNewWords& words) {
  if (new_words_) new_words_(words, &view_);
}

void ViewRunLink::PostCheckFinished() {
  // The method is looked up by its name as text, so renaming OnCheckFinished would still compile
  // but fail when run. Qt drops the queued call if this link is destroyed first.
  QMetaObject::invokeMethod(this, "OnCheckFinished", Qt::QueuedConnection);
}

}  // namespace quorvex
