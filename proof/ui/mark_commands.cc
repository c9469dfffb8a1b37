/*
 * Steps through, clears and recolours a document's proofing marks, and runs the suggestion popup
 * with the line that ties it to its mark. The document's caret offset is the shared position: a
 * step looks up its target from it, moves it to the mark found, and the next step starts there.
 * Menu steps end in GoToRecord and popup steps in ShowSuggestionForCaret; both move the page caret
 * and, when the report is shown, its selection. Clearing commands refuse while a run owns the
 * block they change, and refresh the report after a change.
 */
#include "proof/ui/mark_commands.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "page/ui/quorvex_view.h"
#include "platform/data_path.h"
#include "platform/prompter.h"
#include "proof/new_words.h"
#include "proof/ui/info_wnd_view.h"

namespace quorvex {

namespace {

constexpr const char kNoMarkBelow[] = "以下没有错误标记了!";
constexpr const char kNoMarkAbove[] = "以上没有错误标记了!";
constexpr const char kSuggestionLibFile[] = "apr\\qslsug.usr";

// Any answer other than kYes counts as a refusal, so callers return on false with the marks
// untouched.
bool Confirm(Prompter& prompter, const char* question) {
  return prompter.Message(question, kProductCaption, PromptButtons::kYesNo, PromptIcon::kQuestion) ==
         PromptAnswer::kYes;
}

}  // namespace

// The view becomes the QObject parent and so deletes this object. The document has to outlive it,
// because the destructor still unregisters the observer there.
MarkCommands::MarkCommands(CQuorvexView& view, CQuorvexDoc& doc, Prompter& prompter, std::string program_folder)
    : QObject(&view), view_(view), doc_(doc), prompter_(prompter), program_folder_(std::move(program_folder)) {
  doc_.AddObserver(this);
}

// The view is not touched here: this object goes with the view, while the view is destroyed.
MarkCommands::~MarkCommands() { doc_.RemoveObserver(this); }

// Holds the same ids as the switch in OnCommand; a new command has to go into both.
bool MarkCommands::IsMarkCommand(int id) {
  switch (id) {
    case cmd::kPrevMark:
    case cmd::kNextMark:
    case cmd::kSuggestion:
    case cmd::kClearCurrentMark:
    case cmd::kClearAllMarks:
    case cmd::kClearRedMarks:
    case cmd::kClearPinkMarks:
    case cmd::kToggleMarkColor:
    case cmd::kClearFindMarks:
      return true;
    default:
      return false;
  }
}

bool MarkCommands::OnCommand(int id) {
  switch (id) {
    case cmd::kPrevMark: OnPrevMark(); break;
    case cmd::kNextMark: OnNextMark(); break;
    case cmd::kSuggestion: OnSuggestion(); break;
    case cmd::kClearCurrentMark: OnClearCurrentMark(); break;
    case cmd::kClearAllMarks: OnClearAllMarks(); break;
    case cmd::kClearRedMarks: OnClearRedMarks(); break;
    case cmd::kClearPinkMarks: OnClearPinkMarks(); break;
    case cmd::kToggleMarkColor: OnToggleMarkColor(); break;
    case cmd::kClearFindMarks: OnClearFindMarks(); break;
    default: return false;
  }
  // True means the id was recognised, not that anything changed: a handler that refused or found
  // no mark still ends here.
  return true;
}

// Ids without a case keep the state the caller passed in.
void MarkCommands::OnUpdateCommand(int id, CommandState& state) {
  const MarkBlock* results = doc_.marks().results();
  switch (id) {
    case cmd::kPrevMark:
    case cmd::kNextMark:
      state.enabled = results && !RunActive();
      break;
    case cmd::kSuggestion:
    case cmd::kClearCurrentMark:
    case cmd::kToggleMarkColor:
      // The null test on results has to stay in front, since the caret lookup dereferences it.
      state.enabled = results && !RunActive() &&
                      FindRecordAtCaret(*results, doc_.caret_offset(), CaretRule::kPageSideAny).has_value();
      break;
    case cmd::kClearFindMarks:
      state.enabled = doc_.marks().find_marks() != nullptr;
      break;
    default:
      break;
  }
}

// An attached walk answers for the run; the view's own flag counts only when there is none.
bool MarkCommands::RunActive() const { return walk_ ? walk_->RunActive() : view_.run_active(); }
bool MarkCommands::WalkActive() const { return walk_ && walk_->Walking(); }
// True implies that pane_ is set, so callers use the pane after this test without a null check of
// their own.
bool MarkCommands::ReportShown() const { return pane_ && doc_.report_shown(); }
bool MarkCommands::HasSourceText() const { return doc_.HasSourceText(); }
QObject* MarkCommands::owner_object() { return &view_; }

std::string MarkCommands::UserLibPath() const { return ResolveDataPath(program_folder_, kUserLibFile); }
std::string MarkCommands::SuggestionLibPath() const { return ResolveDataPath(program_folder_, kSuggestionLibFile); }

void MarkCommands::Message(const char* text) {
  prompter_.Message(text, kProductCaption, PromptButtons::kOk, PromptIcon::kNone);
}

void MarkCommands::ShowReport(bool rebuild, bool no_source_sync, bool highlight, bool numbered) {
  if (ReportShown()) pane_->ShowReport(rebuild, no_source_sync, highlight, numbered);
}

// Leaves find mode before a step through the results. The pane is rebuilt here only while the
// layout flag still says find marks, so the flag is cleared last and further steps skip that work.
void MarkCommands::ShowResultsAgain() {
  doc_.SetFindMarksShown(false);
  if (doc_.layout_find_marks() && pane_) {
    // Has to come before RefreshReport, which rebuilds the text first only when this flag is set.
    pane_->set_rebuild(true);
    pane_->RefreshReport();
    pane_->LayoutControls();
  }
  doc_.SetLayoutFindMarks(false);
}

// An index outside the block, or a missing block, is ignored and leaves the caret where it was.
void MarkCommands::GoToRecord(int index, bool locate_source) {
  const MarkBlock* results = doc_.marks().results();
  if (!results || index < 0 || index >= results->count()) return;
  // A copy, so the calls below and the source callback do not depend on the block staying in
  // place.
  const MarkRecord record = results->records[static_cast<size_t>(index)];
  doc_.SetCaretOffset(record.FirstPos());
  view_.set_caret_point(record.rect.left, record.rect.top);
  view_.MoveCaretTo(record.rect.left, record.rect.top, record.page, record.rect.right - record.rect.left,
                    record.rect.bottom - record.rect.top);
  if (ReportShown()) {
    // The selection is set first because ShowReport displays whatever record the document has as
    // current. With the report shown, the locate callback is not used.
    doc_.marks().SetReportSel(index, false);
    pane_->ShowReport(false, false, true, true);
  } else if (locate_source && locate_source_ && doc_.HasSourceText()) {
    locate_source_(record);
  }
}

// --- the menu walk ----------------------------------------------------------------------------

void MarkCommands::OnNextMark() {
  const MarkBlock* results = doc_.marks().results();
  if (RunActive() || !results) return;
  ShowResultsAgain();
  // The block is fetched from the document again, as ShowResultsAgain may have refreshed the pane
  // since `results` was read.
  if (std::optional<int> k = NextMarkTarget(*doc_.marks().results(), doc_.caret_offset())) return GoToRecord(*k, true);
  Message(kNoMarkBelow);
}

void MarkCommands::OnPrevMark() {
  const MarkBlock* results = doc_.marks().results();
  if (RunActive() || !results) return;
  ShowResultsAgain();
  if (std::optional<int> k = PrevMarkTarget(*doc_.marks().results(), doc_.caret_offset())) return GoToRecord(*k, true);
  Message(kNoMarkAbove);
}

void MarkCommands::GoToFirstMark(bool message) {
  if (RunActive() || !doc_.marks().results()) return;
  ShowResultsAgain();
  // The lookup can yield an index, a request for the message, or neither; in the last case the
  // caret stays and nothing is said.
  const FirstMarkTarget t = FindFirstMarkTarget(*doc_.marks().results(), doc_.caret_offset(), message);
  if (t.index) return GoToRecord(*t.index, false);
  if (t.message) Message(kNoMarkBelow);
}

void MarkCommands::ApplySuggestionToSource(const std::string& gbk_suggestion) {
  if (!doc_.HasSourceText() || RunActive() || !doc_.marks().results()) return;
  ShowResultsAgain();
  const FirstMarkTarget t = FindFirstMarkTarget(*doc_.marks().results(), doc_.caret_offset(), true);
  if (!t.index) {
    if (t.message) Message(kNoMarkBelow);
    return;
  }
  GoToRecord(*t.index, false);
  const MarkBlock* results = doc_.marks().results();
  // GoToRecord moved the caret and may have refreshed the pane in between, so the block and the
  // index are checked again before the record is read.
  if (!results || *t.index >= results->count()) return;
  const MarkRecord record = results->records[static_cast<size_t>(*t.index)];
  if (rewrite_source_) rewrite_source_(record, gbk_suggestion);
}

// --- the popup --------------------------------------------------------------------------------

void MarkCommands::OnSuggestion() {
  if (!popup_) {
    popup_ = std::make_unique<CSuggestDlg>(*this);
    // Set here because ShowSuggestionForCaret takes the flag from WalkActive() only for a popup it
    // creates itself. False lets OnDocumentChanged close this popup when a background run starts.
    popup_walk_ = false;
  }
  ShowSuggestionForCaret(true);
}

void MarkCommands::ShowSuggestionForCaret(bool from_command) {
  const MarkBlock* results = doc_.marks().results();
  if (!results || results->count() == 0) return;
  MarkRecord record;
  // With no record at the caret the popup still opens, showing the record as InitMark leaves it.
  InitMark(record);
  if (std::optional<int> k = FindRecordAtCaret(*results, doc_.caret_offset(), CaretRule::kSuggestion)) {
    record = results->records[static_cast<size_t>(*k)];
    record.caretX = record.rect.left;
    record.caretY = record.rect.top;
    // Moves the caret to the record's first position, also after a popup step, which had put it on
    // the last byte for the lookup above.
    doc_.SetCaretOffset(record.FirstPos());
    view_.set_caret_point(record.rect.left, record.rect.top);
    view_.MoveCaretTo(record.rect.left, record.rect.top, record.page, record.rect.right - record.rect.left,
                      record.rect.bottom - record.rect.top);
    // The run's block is listed by the run's own refreshes.
    if (ReportShown() && !doc_.marks().results_owned_by_run()) {
      doc_.marks().SetReportSel(*k, false);
      pane_->ShowReport(false, false, true, true);
    }
  }
  if (!popup_) {
    popup_ = std::make_unique<CSuggestDlg>(*this);
    popup_walk_ = WalkActive();
  }
  // The visible part of the page, in page units without the centring offset.
  const QPoint scroll = view_.ScrollPosition();
  const QSize client = view_.viewport()->size();
  // The scroll offset is added before the conversion: scrolled down 300 pixels with a 600 pixel
  // viewport, the visible range runs from DeviceToPage(300) to DeviceToPage(900).
  const Rect visible{view_.DeviceToPage(scroll.x()), view_.DeviceToPage(scroll.y()),
                     view_.DeviceToPage(scroll.x() + client.width()), view_.DeviceToPage(scroll.y() + client.height())};
  QScreen* screen = view_.screen() ? view_.screen() : QGuiApplication::primaryScreen();
  // Without any screen a size of 1024 by 768 keeps the placement computable.
  const QSize screen_size = screen ? screen->size() : QSize(1024, 768);
  const QSize popup_size = popup_->frameGeometry().size();
  const PopupPlace place = CalcPopupPosition(visible, record.rect, screen_size.width(), screen_size.height(),
                                             popup_size.width(), popup_size.height());
  popup_->ShowMark(record);
  popup_->move(place.screen_top_left.x, place.screen_top_left.y);
  popup_->show();
  popup_->raise();
  // Kept in page units and converted at each paint by LeaderLineInView, so the line keeps up with
  // the view.
  m_rcPopupMark = record.rect;
  m_nPopupQuadrant = place.quadrant;
  // The view holds the overlay and the destructor does not remove it, so the closure can outlive
  // this object; the guarded pointer then turns null and nothing is drawn.
  QPointer<MarkCommands> self(this);
  view_.SetPaintOverlay([self](QPainter& painter) {
    if (self) self->DrawLeaderLineOnDC(painter);
  });
  view_.viewport()->update();
  // The pointer goes onto "下一处" after the command, onto "上一处" after a step of the popup.
  if (QPushButton* b = popup_->button(from_command ? CSuggestDlg::kNext : CSuggestDlg::kPrev))
    QCursor::setPos(b->mapToGlobal(b->rect().center()));
}

// Gives no line while the popup is missing or hidden. Both rectangles are brought to device
// coordinates that include the scroll offset: a popup edge at viewport x 120 with the view
// scrolled by 300 becomes 420.
std::optional<Line> MarkCommands::LeaderLineInView() const {
  if (!popup_ || !popup_->isVisible()) return std::nullopt;
  const Rect mark{view_.PageToDeviceX(m_rcPopupMark.left, true), view_.PageToDeviceY(m_rcPopupMark.top, true),
                  view_.PageToDeviceX(m_rcPopupMark.right, true), view_.PageToDeviceY(m_rcPopupMark.bottom, true)};
  const QRect g = popup_->frameGeometry();
  const QPoint scroll = view_.ScrollPosition();
  const QPoint tl = view_.viewport()->mapFromGlobal(g.topLeft()) + scroll;
  // QRect's bottom right is the last pixel inside: a frame at left 100 with width 200 ends at 299,
  // and the added point makes the edge 300.
  const QPoint br = view_.viewport()->mapFromGlobal(g.bottomRight() + QPoint(1, 1)) + scroll;
  return LeaderLine(mark, Rect{tl.x(), tl.y(), br.x(), br.y()}, m_nPopupQuadrant);
}

void MarkCommands::DrawLeaderLineOnDC(QPainter& painter) const {
  std::optional<Line> line = LeaderLineInView();
  if (!line) return;
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPoint(line->from.x, line->from.y), QPoint(line->to.x, line->to.y));
  painter.restore();
}

void MarkCommands::OnPopupMoved() { view_.viewport()->update(); }

// The overlay goes together with the popup, and the update wipes the line already painted. The
// next ShowSuggestionForCaret installs both again.
void MarkCommands::DestroyPopup() {
  popup_.reset();
  popup_walk_ = false;
  m_nPopupQuadrant = 0;
  view_.SetPaintOverlay({});
  view_.viewport()->update();
}

void MarkCommands::OnPopupPrevMark() {
  if (RunActive()) return;
  const MarkBlock* results = doc_.marks().results();
  if (!results) return;
  std::optional<int> k = PopupPrevTarget(*results, doc_.caret_offset());
  if (!k) return Message(kNoMarkAbove);
  const MarkRecord& r = results->records[static_cast<size_t>(*k)];
  // ShowSuggestionForCaret receives no index; it finds the record again from this offset, so the
  // offset has to be set before the call.
  doc_.SetCaretOffset(LastBytePosition(r));
  view_.set_caret_point(r.caretX, r.caretY);
  ShowSuggestionForCaret(false);
}

void MarkCommands::OnPopupNextMark() {
  // During a walk the next mark comes from FindNextError instead of the records already listed; a
  // false result ends the walk.
  if (WalkActive()) {
    if (walk_->FindNextError()) return ShowSuggestionForCaret(true);
    Message(kNoMarkBelow);
    // OnCheckFinished destroys the popup, whose own button may have led here, so it waits for the
    // next event loop turn.
    QTimer::singleShot(0, &view_, [this] { OnCheckFinished(); });
    return;
  }
  const MarkBlock* results = doc_.marks().results();
  if (!results) return;
  std::optional<int> k = PopupNextTarget(*results, doc_.caret_offset());
  if (!k) return Message(kNoMarkBelow);
  const MarkRecord& r = results->records[static_cast<size_t>(*k)];
  doc_.SetCaretOffset(LastBytePosition(r));
  view_.set_caret_point(r.caretX, r.caretY);
  ShowSuggestionForCaret(true);
}

void MarkCommands::OnCheckFinished() {
  if (walk_ && walk_->Walking()) {
    // Has to precede GoToFirstMark below, which returns at once while a run is active.
    walk_->FinishWalk();
    if (ReportShown()) {
      doc_.marks().SetReportSel(0, false);
      pane_->ShowReport(true, true, true, true);
    }
  }
  DestroyPopup();
  GoToFirstMark(false);
  view_.viewport()->update();
}

void MarkCommands::OnWordAddedToUserLib(const std::string& gbk_word) {
  if (!doc_.marks().results() || gbk_word.empty()) return;
  // The document counts as modified only if some mark was really deactivated.
  if (DeactivateWord(doc_.marks(), gbk_word)) doc_.SetModifiedFlag(true);
  view_.viewport()->update();
  // A shown report is rebuilt on the spot; otherwise the walk goes on as the menu command does,
  // with its message when no mark follows.
  if (ReportShown()) ShowReport(true, true, false, true);
  else OnNextMark();
}

void MarkCommands::OnDocumentChanged(DocumentChanges changes) {
  if (!(changes & (change::kResults | change::kFindMarks)) || !popup_) return;
  // A background run took a block: a popup that no walk owns closes.
  if (doc_.marks().run_active() && !popup_walk_ && !WalkActive()) DestroyPopup();
}

// --- clearing ---------------------------------------------------------------------------------

bool MarkCommands::RefuseWhileRunOwns(bool find_marks) {
  // Each block has its own owner flag, so a run holding the results does not stop the find marks
  // from being cleared. True means the message was shown and the caller must return.
  const DocumentMarks& m = doc_.marks();
  if (!(find_marks ? m.find_marks_owned_by_run() : m.results_owned_by_run())) return false;
  Message("校对正在进行，不能清除标记。");
  return true;
}

// For changes of the results only, since these are what sets the modified flag.
void MarkCommands::ChangedResults() {
  view_.viewport()->update();
  doc_.SetModifiedFlag(true);
}

void MarkCommands::OnClearAllMarks() {
  // Tested ahead of the question, so the user is not asked to confirm something that would then be
  // refused.
  if (RefuseWhileRunOwns(false)) return;
  if (!Confirm(prompter_, "确实需要清除所有标记吗?")) return;
  ClearAllMarks(doc_.marks());
  ChangedResults();
  ShowReport(true, false, true, true);
}

void MarkCommands::OnClearCurrentMark() {
  if (RefuseWhileRunOwns(false)) return;
  // Returns the caret's new offset, or nothing when no mark was cleared; the document then stays
  // unmodified and the report is not rebuilt.
  std::optional<int32_t> caret = ClearCurrentMark(doc_.marks(), doc_.caret_offset());
  if (!caret) return;
  doc_.SetCaretOffset(*caret);
  ChangedResults();
  ShowReport(true, false, false, true);
}

void MarkCommands::OnClearRedMarks() {
  if (RefuseWhileRunOwns(false)) return;
  if (!Confirm(prompter_, "确实需要清除红色标记吗?")) return;
  // False selects red and true pink. When no mark had the colour, the document is not flagged as
  // modified.
  if (!ClearMarksOfColour(doc_.marks(), false)) return;
  ChangedResults();
  ShowReport(true, false, false, true);
}

void MarkCommands::OnClearPinkMarks() {
  if (RefuseWhileRunOwns(false)) return;
  if (!Confirm(prompter_, "确实需要清除粉色标记吗?")) return;
  if (!ClearMarksOfColour(doc_.marks(), true)) return;
  ChangedResults();
  ShowReport(true, false, false, true);
}

void MarkCommands::OnToggleMarkColor() {
  if (RefuseWhileRunOwns(false)) return;
  if (!ToggleMarkAtCaret(doc_.marks(), doc_.caret_offset())) return;
  ChangedResults();
  ShowReport(true, false, true, true);
}

void MarkCommands::OnClearFindMarks() {
  if (RefuseWhileRunOwns(true)) return;
  if (!ClearFindMarks(doc_.marks())) return;
  // Find marks are never saved: the document stays as it was.
  if (pane_) {
    // The pane is refreshed whenever it exists, even while the report is not shown, unlike the
    // other clearing commands, which go through ShowReport.
    pane_->set_rebuild(true);
    pane_->RefreshReport();
    pane_->update();
  }
  view_.viewport()->update();
}

}  // namespace quorvex
