/*
 * Shows the report of a document's checking results or find hits and keeps the current entry in
 * step with the page, the caret and the source text. ListedBlock picks the block by mode,
 * BuildText lists one part of it, and the entry moves end in ShowEntry, which moves the band,
 * scrolls and tells the host. Document notices are gathered into one queued refresh. The pane's
 * own edits of the selection and caret run with own_changes_ raised, so that OnDocumentChanged
 * does not answer them.
 */
#include "proof/ui/info_wnd_view.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "platform/gbk.h"
#include "platform/ui/qt_canvas.h"
#include "proof/report_file.h"
#include "proof/ui/report_list_painter.h"
#include "proof/ui/report_strip.h"

namespace quorvex {

namespace {

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
// Half open: with left 10 and right 20, x from 10 to 19 is inside, so two areas sharing an edge do
// not both claim a point.
bool Inside(const Rect& r, QPoint p) { return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom; }

// Cuts the folder and the last extension: "/job/book.s2" gives "book". A name whose only dot comes
// first is kept whole.
std::string FileNameWithoutExtension(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

const char* CInfoWndView::EmptyListText(bool find_mode) { return find_mode ? "没有查找内容!" : "还没发现任何错误!"; }

CInfoWndView::CInfoWndView(CQuorvexDoc& doc, Prompter& prompter, InfoWndHost& host, QWidget* parent)
    : QWidget(parent), doc_(doc), prompter_(prompter), host_(host) {
  // Moves must arrive with no button held, since mouseMoveEvent shows the hint of the cell under
  // the pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  auto make_button = [this](const char* text, int id) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    // A click on a button or scroll bar leaves the keyboard focus where it was, so the pane does
    // not lose its keys.
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("controlId", id);
    return b;
  };
  exit_ = make_button("退出", kExit);
  print_ = make_button("打印", kPrint);
  save_text_ = make_button("存为文本", kSaveText);
  save_rtf_ = make_button("保存为rtf", kSaveRtf);
  prev_block_ = make_button("前部", kPrevBlock);
  next_block_ = make_button("后部", kNextBlock);
  file_label_ = new QLabel(this);
  file_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  hint_ = new QLabel(this);
  v_bar_ = new QScrollBar(Qt::Vertical, this);
  h_bar_ = new QScrollBar(Qt::Horizontal, this);
  // A dragged thumb takes effect when it is released.
  v_bar_->setTracking(false);
  // With tracking off, valueChanged is not sent during a drag, so m_nFirstRow and m_nFirstColumn
  // change once at its end.
  h_bar_->setTracking(false);
  v_bar_->setFocusPolicy(Qt::NoFocus);
  h_bar_->setFocusPolicy(Qt::NoFocus);
  connect(exit_, &QPushButton::clicked, this, [this] { host_.PageCommand(kExit); });
  connect(print_, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(save_text_, &QPushButton::clicked, this, [this] { OnSaveText(); });
  connect(save_rtf_, &QPushButton::clicked, this, [this] { OnSaveRtf(); });
  connect(prev_block_, &QPushButton::clicked, this, [this] { OnPrevBlock(); });
  connect(next_block_, &QPushButton::clicked, this, [this] { OnNextBlock(); });
  connect(v_bar_, &QScrollBar::valueChanged, this, [this](int v) {
    m_nFirstRow = v;
    update(ToQRect(layout_.list));
  });
  connect(h_bar_, &QScrollBar::valueChanged, this, [this](int v) {
    m_nFirstColumn = v;
    update(ToQRect(layout_.list));
  });
  // Hidden until UpdateBlockButtons finds that there is a part to go to.
  prev_block_->hide();
  next_block_->hide();
  LayoutControls();
}

CInfoWndView::~CInfoWndView() = default;

// --- the listed block -------------------------------------------------------------------------

bool CInfoWndView::find_mode() const { return doc_.find_marks_shown(); }

// The result may be null and depends on the mode at the time of the call, so callers fetch it anew
// and check it.
const MarkBlock* CInfoWndView::ListedBlock() const {
  return find_mode() ? doc_.marks().find_marks() : doc_.marks().results();
}

// Counts the records of the whole block, not just those of the listed part.
int CInfoWndView::ListedCount() const {
  const MarkBlock* b = ListedBlock();
  return b ? b->count() : 0;
}

QString CInfoWndView::hint_text() const { return hint_->text(); }
QString CInfoWndView::file_label() const { return file_label_->text(); }

QPushButton* CInfoWndView::button(int id) const {
  for (QPushButton* b : {exit_, print_, save_text_, save_rtf_, prev_block_, next_block_})
    if (b->property("controlId").toInt() == id) return b;
  return nullptr;
}

// own_changes_ is a counter and not a flag, so raised sections can nest without the inner one
// ending the outer one's protection.
void CInfoWndView::SetReportSel(int index) {
  ++own_changes_;
  doc_.marks().SetReportSel(index, find_mode());
  --own_changes_;
}

// Replaces listing_ as a whole. It reads m_nBlock and m_bNumbered, so both must be set before the
// call.
void CInfoWndView::BuildText() {
  listing_ = BuildReportListing(ListedBlock(), doc_.page_width(), doc_.page_height(), m_nBlock, m_bNumbered);
}

// The band is kept as a row of the listing: entry 3 starts at row 3 * kReportRowsPerEntry. A
// record outside the listed part has no entry and gets no band. Call it after BuildText, since the
// rows belong to that listing.
void CInfoWndView::UpdateBand() {
  band_row_.reset();
  if (!listing_) return;
  if (std::optional<int> e = listing_->EntryOfRecord(m_nBandEntry)) band_row_ = kReportRowsPerEntry * *e;
}

// --- refreshing -------------------------------------------------------------------------------

void CInfoWndView::ShowReport(bool rebuild, bool no_source_sync, bool highlight_on_page, bool numbered) {
  const DocumentMarks& marks = doc_.marks();
  // While a run owns the block the request is put aside for OnQueuedRefresh. Several requests
  // merge into one: a rebuild asked for earlier is kept, so true followed by false still rebuilds,
  // while the other flags are those of the latest call.
  if (find_mode() ? marks.find_marks_owned_by_run() : marks.results_owned_by_run()) {
    // Shown with the document's next notice of the run's marks, which it gathers and tells at
    // the pace of the run's display.
    run_flags_ = {rebuild || (run_report_pending_ && run_flags_.rebuild), no_source_sync, highlight_on_page, numbered};
    run_report_pending_ = true;
    return;
  }
  // A request shown now replaces one still put aside.
  run_report_pending_ = false;
  ShowReportNow(rebuild, no_source_sync, highlight_on_page, numbered);
}

// Starts at the top left corner. The selection is taken as it stands, and RefreshReport clamps it
// to the block's count.
void CInfoWndView::ShowReportNow(bool rebuild, bool no_source_sync, bool highlight_on_page, bool numbered) {
  m_nFirstColumn = 0;
  m_nFirstRow = 0;
  m_szDocPath = doc_.path();
  m_nEntry = m_nBandEntry = doc_.marks().report_sel;
  m_nBlock = ReportBlockOf(m_nEntry);
  m_bNoSourceSync = no_source_sync;
  m_bHighlightOnPage = highlight_on_page;
  m_bNumbered = numbered;
  // A rebuild is done by RefreshReport; a change of block alone is built here.
  if (!rebuild && (m_nBlock != m_nBuiltBlock || !listing_)) BuildText();
  // RefreshReport reads this flag twice: to build the text anew, and to hold back the move in the
  // source text.
  m_bRebuild = rebuild;
  RefreshReport();
  m_nBuiltBlock = m_nBlock;
  update();
}

int CInfoWndView::RefreshReport() {
  // A timer already waiting finds the flag cleared and does nothing, since this call does its
  // work.
  refresh_queued_ = false;
  m_szDocPath = doc_.path();
  const int n = ListedCount();
  // With 10 records a selection of 12 becomes 9; with none it becomes 0, because the inner max
  // keeps the upper bound from going to -1.
  m_nEntry = m_nBandEntry = std::clamp(doc_.marks().report_sel, 0, std::max(0, n - 1));
  m_nBlock = ReportBlockOf(m_nEntry);
  // Without a rebuild the text is built again only when the clamped selection lies in another part
  // than the one listed.
  if (m_bRebuild || (listing_ && listing_->block_number != m_nBlock)) BuildText();
  m_nBuiltBlock = m_nBlock;
  file_label_->setText(QString::fromUtf8("_" + FileNameWithoutExtension(m_szDocPath) + ".rtf"));
  m_nListCount = listing_ ? n : 0;
  UpdateBlockButtons();
  UpdateBand();
  if (!listing_) {
    update();
    return 1;
  }
  // Must come before the scroll position is worked out, because m_nVScrollMax limits it.
  UpdateScrollRanges();
  const std::optional<int> band_entry = listing_->EntryOfRecord(m_nBandEntry);
  m_nFirstRow = std::min(FirstRowForEntry(band_entry.value_or(0)), m_nVScrollMax);
  v_bar_->setValue(m_nFirstRow);
  const MarkBlock* block = ListedBlock();
  // An empty block has no record to select, so the selection, the caret and the host are left
  // alone.
  if (!block || block->count() == 0) return 1;
  SetReportSel(m_nEntry);
  // A copy, so the record stays good while the caret and host calls below run, even if they change
  // the block.
  const MarkRecord record = block->records[static_cast<size_t>(m_nEntry)];
  ++own_changes_;
  doc_.SetCaretOffset(record.FirstPos());
  --own_changes_;
  if (m_bHighlightOnPage) host_.FollowMark(record);
  // The source text is left alone during a rebuild or when the caller of ShowReport asked for no
  // sync.
  if (!m_bNoSourceSync && !m_bRebuild && doc_.HasSourceText()) host_.LocateMarkInSource(record);
  update();
  return 1;
}

// Reads m_nBlock and m_nListCount, so both must be up to date. In the first of several parts just
// the "next" button shows, in the last just "previous"; without a listing m_nListCount is 0 and
// both are hidden.
void CInfoWndView::UpdateBlockButtons() {
  const int last = LastReportBlock(ListedCount());
  const bool any = m_nListCount > 0;
  prev_block_->setVisible(any && m_nBlock > 0);
  prev_block_->setEnabled(any && m_nBlock > 0);
  next_block_->setVisible(any && m_nBlock < last);
  next_block_->setEnabled(any && m_nBlock < last);
}

void CInfoWndView::UpdateScrollRanges() {
  if (!listing_) return;
  const ReportScrollRanges r =
      ComputeReportScrollRanges(listing_->rows(), listing_->LongestRow(), layout_.list.width(), layout_.list.height());
  m_nHScrollMax = r.h_max;
  m_nVScrollMax = r.v_max;
  m_nVisibleRows = r.visible_rows;
  // The bars' signals are blocked because setRange may clamp a value and send it to the members
  // being worked out here. The slots' repaint is blocked with them, so the repaint is left to the
  // callers.
  const QSignalBlocker vb(v_bar_), hb(h_bar_);
  v_bar_->setRange(0, m_nVScrollMax);
  v_bar_->setSingleStep(1);
  v_bar_->setPageStep(std::max(1, m_nVisibleRows));
  h_bar_->setRange(0, m_nHScrollMax);
  // A tenth of the range for a step and a quarter for a page: a range of 45 gives 4 and 11. A
  // range of 5 would give 0 for the step, which max raises to 1.
  h_bar_->setSingleStep(std::max(1, m_nHScrollMax / 10));
  h_bar_->setPageStep(std::max(1, m_nHScrollMax / 4));
  // A listing that became shorter pulls the position back: row 50 with a new maximum of 40 becomes
  // 40.
  m_nFirstRow = std::clamp(m_nFirstRow, 0, m_nVScrollMax);
  m_nFirstColumn = std::clamp(m_nFirstColumn, 0, m_nHScrollMax);
  v_bar_->setValue(m_nFirstRow);
  h_bar_->setValue(m_nFirstColumn);
}

// Places the controls for the current size and mode. Later code reads layout_ for scroll ranges,
// hit tests and drawing, so this runs before them when the size changes.
void CInfoWndView::LayoutControls() {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  layout_ = LayoutReportPane(width(), height(), find_mode(), bar);
  const bool tools = layout_.tools_shown;
  // The order must match layout_.tool_row, which is read with the same index.
  QWidget* row[] = {exit_, print_, save_text_, save_rtf_, file_label_};
  for (int i = 0; i < 5; ++i) {
    row[i]->setGeometry(ToQRect(layout_.tool_row[i]));
    row[i]->setVisible(tools);
  }
  prev_block_->setGeometry(ToQRect(layout_.prev_block));
  next_block_->setGeometry(ToQRect(layout_.next_block));
  // The part buttons are hidden here but not shown again; whether they appear is decided in
  // UpdateBlockButtons.
  if (!tools) {
    prev_block_->hide();
    next_block_->hide();
  }
  hint_->setGeometry(ToQRect(layout_.hint));
  hint_->setVisible(tools);
  v_bar_->setGeometry(ToQRect(layout_.v_bar));
  h_bar_->setGeometry(ToQRect(layout_.h_bar));
  update();
}

void CInfoWndView::OnQueuedRefresh() {
  // RefreshReport may have run since the timer was set, and then nothing is left to do.
  if (!refresh_queued_) return;
  refresh_queued_ = false;
  if (run_report_pending_) {
    // Calls ShowReportNow directly, because ShowReport would put the request aside again while the
    // run still owns the block.
    run_report_pending_ = false;
    const Flags f = run_flags_;
    ShowReportNow(f.rebuild, f.no_source_sync, f.highlight_on_page, f.numbered);
    return;
  }
  // The block changed under the pane: the list is rebuilt around the current record, and
  // nothing else moves.
  const int n = ListedCount();
  // The selection is clamped for the pane alone; the document's report_sel, the caret and the page
  // stay where they are.
  m_nEntry = m_nBandEntry = std::clamp(doc_.marks().report_sel, 0, std::max(0, n - 1));
  m_nBlock = m_nBuiltBlock = ReportBlockOf(m_nEntry);
  BuildText();
  m_nListCount = listing_ ? n : 0;
  UpdateBlockButtons();
  UpdateBand();
  UpdateScrollRanges();
  update();
}

void CInfoWndView::OnDocumentChanged(DocumentChanges changes) {
  // Tested first, so a notice caused by the pane's own selection or caret change does not queue a
  // refresh.
  if (own_changes_ > 0) return;
  if (changes & change::kFindMarks) {
    if (doc_.layout_find_marks() != doc_.find_marks_shown()) {
      // Laid out by whoever switched the mode; the controls follow here too.
      LayoutControls();
    }
  }
  if (!(changes & (change::kResults | change::kFindMarks))) return;
  // Further notices before the event loop runs join the refresh already queued: three in a row
  // give one rebuild. The timer has the pane as its context object, so it does not fire after the
  // pane is destroyed.
  if (refresh_queued_) return;
  refresh_queued_ = true;
  QTimer::singleShot(0, this, [this] { OnQueuedRefresh(); });
}

// Returns to the results with entry 0 selected. The layout comes before the refresh because the
// scroll ranges depend on the list's size.
void CInfoWndView::OnInitialUpdate() {
  ++own_changes_;
  doc_.marks().SetReportSel(0, false);
  doc_.SetFindMarksShown(false);
  doc_.SetLayoutFindMarks(false);
  --own_changes_;
  m_bRebuild = true;
  LayoutControls();
  RefreshReport();
}

// Drops the listing alone; the marks and the selection stay in the document, so a later refresh
// can build it again.
void CInfoWndView::OnClose() {
  listing_.reset();
  update();
}

// --- moves ------------------------------------------------------------------------------------

void CInfoWndView::FollowCurrent(bool page, bool source) {
  // The entry is checked against the present count, as the block may have shrunk since the entry
  // was set. The record is copied before the host is called with it.
  const MarkBlock* block = ListedBlock();
  if (!block || m_nEntry < 0 || m_nEntry >= block->count()) return;
  const MarkRecord record = block->records[static_cast<size_t>(m_nEntry)];
  if (page) host_.FollowMark(record);
  if (source && doc_.HasSourceText()) host_.LocateMarkInSource(record);
}

// Out-of-range indexes are ignored. A target in another part gets that part built and its buttons
// and ranges set before the band and scroll row are worked out from the new listing.
void CInfoWndView::ShowEntry(int index) {
  const MarkBlock* block = ListedBlock();
  if (!block || index < 0 || index >= block->count()) return;
  if (ReportBlockOf(index) != m_nBlock || !listing_) {
    m_nBlock = m_nBuiltBlock = ReportBlockOf(index);
    BuildText();
    m_nListCount = listing_ ? block->count() : 0;
    UpdateBlockButtons();
    UpdateScrollRanges();
  }
  m_nEntry = m_nBandEntry = index;
  SetReportSel(index);
  ++own_changes_;
  doc_.SetCaretOffset(block->records[static_cast<size_t>(index)].FirstPos());
  --own_changes_;
  UpdateBand();
  // A record missing from the listing counts as entry 0, which scrolls to the top.
  const int entry = listing_ ? listing_->EntryOfRecord(index).value_or(0) : 0;
  m_nFirstRow = std::min(FirstRowForEntry(entry), m_nVScrollMax);
  {
    // m_nFirstRow is already set and a repaint follows, so the slot is not needed.
    const QSignalBlocker b(v_bar_);
    v_bar_->setValue(m_nFirstRow);
  }
  update();
  // Goes to both the page and the source text, whatever flags the last ShowReport set.
  FollowCurrent(true, true);
}

// MoveEntry gives no index when there is nowhere to go, and the current entry then stays.
void CInfoWndView::Move(EntryMove move, int step) {
  const MarkBlock* block = ListedBlock();
  if (!block || block->count() == 0) return;
  if (std::optional<int> to = MoveEntry(*block, m_nEntry, move, step)) ShowEntry(*to);
}

void CInfoWndView::OnPrevEntry() { Move(EntryMove::kPrev, 1); }
void CInfoWndView::OnNextEntry() { Move(EntryMove::kNext, 1); }
// A page is as many entries as fit in the visible rows. The minimum of 1 keeps the key working in
// a pane lower than one entry.
void CInfoWndView::OnPageUp() { Move(EntryMove::kPageUp, std::max(1, m_nVisibleRows / kReportRowsPerEntry)); }
void CInfoWndView::OnPageDown() { Move(EntryMove::kPageDown, std::max(1, m_nVisibleRows / kReportRowsPerEntry)); }

void CInfoWndView::OnFirstEntry() {
  // Does nothing while find hits are listed; the same holds for OnLastEntry.
  if (find_mode()) return;
  Move(EntryMove::kFirst, 1);
}

void CInfoWndView::OnLastEntry() {
  if (find_mode()) return;
  Move(EntryMove::kLast, 1);
}

// index must lie in part block_number, because RefreshReport works the part out again from the
// selection. That is why SetReportSel comes before it.
void CInfoWndView::SwitchBlock(int block_number, int index) {
  m_nBlock = block_number;
  BuildText();
  m_nBuiltBlock = m_nBlock;
  SetReportSel(index);
  // The text has just been built, so a second build is avoided; clearing the flag also lets
  // RefreshReport follow the entry in the source text.
  m_bRebuild = false;
  RefreshReport();
  update();
}

void CInfoWndView::OnPrevBlock() {
  if (m_nBlock <= 0) return;
  // BlockButtonEntry chooses which entry of the new part becomes current, under the pane's policy.
  SwitchBlock(m_nBlock - 1, BlockButtonEntry(m_nBlock - 1, ListedCount(), kReportPanePolicy));
}

void CInfoWndView::OnNextBlock() {
  if (m_nBlock >= LastReportBlock(ListedCount())) return;
  SwitchBlock(m_nBlock + 1, BlockButtonEntry(m_nBlock + 1, ListedCount(), kReportPanePolicy));
}

// Works on checking results only. The first suggestion, sugg[0], is converted from GBK for the
// clipboard, after the caret is set to the mark.
void CInfoWndView::OnCopySuggestion() {
  if (find_mode()) return;
  const MarkBlock* results = doc_.marks().results();
  if (!results || m_nEntry < 0 || m_nEntry >= results->count()) return;
  const MarkRecord& record = results->records[static_cast<size_t>(m_nEntry)];
  ++own_changes_;
  doc_.SetCaretOffset(record.FirstPos());
  --own_changes_;
  QApplication::clipboard()->setText(QString::fromStdString(gbk::ToUtf8(record.sugg[0])));
}

void CInfoWndView::SaveReport(bool rtf) {
  if (find_mode()) return;
  // Before the first refresh m_szDocPath is empty, and the document's own path is used.
  std::string path = DefaultReportPath(m_szDocPath.empty() ? doc_.path() : m_szDocPath, rtf ? ".rtf" : ".txt");
  const bool chosen = rtf ? CQuorvexDoc::PromptSaveAsRtfPath(prompter_, path) : CQuorvexDoc::PromptSaveAsTxtPath(prompter_, path);
  if (!chosen) return;
  const ReportRangeText range = PageRangeText(doc_.page_memory(), doc_.file_kind());
  // Fetched after the prompt has returned, so the report is written from the block as it is then.
  // The whole block is handed over, not just the listed part.
  const MarkBlock* results = doc_.marks().results();
  Status s = rtf ? WriteRtfReport(path, results, doc_.page_width(), doc_.page_height(), range)
                 : WriteTxtReport(path, results, doc_.page_width(), doc_.page_height(), range);
  // A report that could not be written is said so (the old file is left as it was).
  if (!s.ok()) prompter_.Message(s.message(), kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
}

ReportPrintOutcome CInfoWndView::OnPrint() {
  // A copy of the host's setup, completed with the pane's prompter when it has none. The rows
  // printed are those of the listed part.
  ReportPrintSetup setup = host_.PrintSetup();
  if (!setup.prompter) setup.prompter = &prompter_;
  return ReportPrintJob(this, listing_ ? &listing_->text : nullptr, m_szDocPath.empty() ? doc_.path() : m_szDocPath,
                        ReportPrintVariant::kPane, setup);
}

void CInfoWndView::OnSaveRtf() { SaveReport(true); }
void CInfoWndView::OnSaveText() { SaveReport(false); }

void CInfoWndView::GoToRelatedEntry() {
  if (find_mode()) return;
  const MarkBlock* block = ListedBlock();
  if (!block || m_nEntry < 0 || m_nEntry >= block->count()) return;
  const MarkRecord& r = block->records[static_cast<size_t>(m_nEntry)];
  std::optional<int> target;
  const int n = block->count();
  // A record with a link goes to the first record whose segStart equals it. If none matches, the
  // current entry is shown again, which scrolls it back into view.
  if (r.link > 0) {
    for (int i = 0; i < n && !target; ++i)
      if (block->records[static_cast<size_t>(i)].segStart == r.link) target = i;
    if (!target) target = m_nEntry;
  } else {
    // Without a link the next record with the same word is sought, wrapping round at the end: with
    // 5 records and entry 3 current, the order is 4, 0, 1, 2. The current record is not tested,
    // and without a match nothing moves.
    for (int k = 1; k < n && !target; ++k) {
      const int i = (m_nEntry + k) % n;
      if (SameWordIgnoringCase(block->records[static_cast<size_t>(i)].word, r.word)) target = i;
    }
    if (!target) return;
  }
  // A related record in another block of 500 is shown in its own block.
  ShowEntry(*target);
}

void CInfoWndView::OnStripCell(int cell) {
  if (cell < 0 || cell >= kStripCells) return;
  // While find hits are listed, cells from 4 up are ignored. Cells 2 and 3 pass this test but stop
  // in OnFirstEntry and OnLastEntry.
  if (find_mode() && cell > 3) return;
  switch (cell) {
    case 0: return OnPrevEntry();
    case 1: return OnNextEntry();
    case 2: return OnFirstEntry();
    case 3: return OnLastEntry();
    case 4: return OnCopySuggestion();
    case 5: return host_.PageCommand(cmd::kClearCurrentMark);
    case 6:
    case 7:
    case 8:
      host_.PageCommand(cell == 6 ? cmd::kClearPinkMarks : cell == 7 ? cmd::kClearRedMarks : cmd::kClearAllMarks);
      // The command may leave fewer records than the old index needs, so the pane's entry and band
      // go back to 0.
      m_nEntry = m_nBandEntry = 0;
      UpdateBand();
      update();
      return;
    case 9: return host_.PageCommand(cmd::kToggleMarkColor);
    case 10:
      if (const MarkBlock* results = doc_.marks().results();
          doc_.HasSourceText() && results && m_nEntry >= 0 && m_nEntry < results->count()) {
        // The menu gets a copy of the record, so it does not depend on the block staying
        // unchanged.
        const MarkRecord record = results->records[static_cast<size_t>(m_nEntry)];
        host_.ShowCorrectionMenu(record);
      }
      return;
    case 11: return GoToRelatedEntry();
  }
}

void CInfoWndView::SwitchMode(bool to_find) {
  // Compared with the mode the controls were laid out for, which is written at the end, once text
  // and layout both match the new mode.
  if (to_find == doc_.layout_find_marks()) return;
  ++own_changes_;
  // Must come first: RefreshReport and LayoutControls both read the mode from the document. The
  // selection goes to 0 because an index into one block means nothing in the other.
  doc_.SetFindMarksShown(to_find);
  doc_.marks().SetReportSel(0, to_find);
  --own_changes_;
  m_bRebuild = true;
  RefreshReport();
  LayoutControls();
  doc_.SetLayoutFindMarks(to_find);
}

// --- commands ---------------------------------------------------------------------------------

bool CInfoWndView::OnCommand(int id) {
  // True means the id belongs to the pane, even when the move had no effect, such as Home while
  // find hits are listed. False leaves the id to the caller.
  switch (id) {
    case cmd::kKeyUp:
    case cmd::kKeyLeft:
      OnPrevEntry();
      return true;
    case cmd::kKeyDown:
    case cmd::kKeyRight:
      OnNextEntry();
      return true;
    case cmd::kKeyHome:
    case cmd::kKeyCtrlHome:
      OnFirstEntry();
      return true;
    case cmd::kKeyEnd:
    case cmd::kKeyCtrlEnd:
      OnLastEntry();
      return true;
    case cmd::kKeyPageUp:
      OnPageUp();
      return true;
    case cmd::kKeyPageDown:
      OnPageDown();
      return true;
    default:
      return false;
  }
}

// Leaves the state as the caller set it.
void CInfoWndView::OnUpdateCommand(int id, CommandState& state) { (void)id, (void)state; }

// --- window events ----------------------------------------------------------------------------

void CInfoWndView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The scroll ranges are worked out from the list area that the layout has just set.
  LayoutControls();
  UpdateScrollRanges();
}

void CInfoWndView::closeEvent(QCloseEvent* event) {
  OnClose();
  // The close is refused, so the pane stays in place with its listing dropped.
  event->ignore();
}

void CInfoWndView::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  host_.SetWindowKindPane(1);
  const QPoint p = event->position().toPoint();
  if (Inside(layout_.list, p)) {
    if (!listing_) return;
    // The point is made relative to the list's top and shifted by the first visible row. Rows that
    // belong to no record give an empty result and the click is ignored.
    const std::optional<int> record = listing_->RecordAtRow(RowAtListPoint(p.y() - layout_.list.top, m_nFirstRow));
    const MarkBlock* block = ListedBlock();
    // The listing may be older than the block while a refresh is queued, so the index is checked
    // against the present count.
    if (!record || !block || *record >= block->count()) return;
    // Unlike ShowEntry this does not scroll, so the list stays still under the pointer.
    m_nEntry = m_nBandEntry = *record;
    SetReportSel(*record);
    ++own_changes_;
    doc_.SetCaretOffset(block->records[static_cast<size_t>(*record)].FirstPos());
    --own_changes_;
    UpdateBand();
    update();
    FollowCurrent(true, true);
  } else if (layout_.tools_shown && Inside(layout_.strip, p)) {
    // A press only marks the cell; the command runs in mouseReleaseEvent.
    m_nPressedCell = StripCellAt(p.x() - layout_.strip.left, layout_.strip.width());
    update(ToQRect(layout_.strip));
  } else if (Inside(layout_.tabs, p)) {
    const int dx = p.x() - layout_.tabs.left;
    // The left third shows the results and the rest the find hits: with tabs 300 wide, dx from 0
    // to 100 gives results and 101 onwards gives find.
    SwitchMode(!(dx >= 0 && dx <= layout_.tabs.width() / 3));
  }
}

void CInfoWndView::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  if (!layout_.tools_shown || !Inside(layout_.strip, p)) {
    if (m_nPressedCell != -1) update(ToQRect(layout_.strip));
    // Leaving the strip cancels the press and forgets the hovered cell, so coming back sets the
    // hint again. The hint text itself stays.
    m_nPressedCell = m_nHoverCell = -1;
    return;
  }
  const int cell = StripCellAt(p.x() - layout_.strip.left, layout_.strip.width());
  // Sliding to another cell cancels the press for good; returning to the first cell does not
  // restore it.
  if (cell != m_nPressedCell && m_nPressedCell != -1) {
    m_nPressedCell = -1;
    update(ToQRect(layout_.strip));
  }
  if (cell >= 0 && cell < kStripCells && cell != m_nHoverCell) {
    m_strHint = QString::fromUtf8(StripCellHint(cell));
    hint_->setText(m_strHint);
    m_nHoverCell = cell;
  }
}

void CInfoWndView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  m_nPressedCell = m_nHoverCell = -1;
  update(ToQRect(layout_.strip));
}

void CInfoWndView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Saved before the reset, for the comparison below.
  const int pressed = m_nPressedCell;
  m_nPressedCell = -1;
  update(ToQRect(layout_.strip));
  if (event->button() == Qt::LeftButton && layout_.tools_shown && Inside(layout_.strip, p)) {
    const int cell = StripCellAt(p.x() - layout_.strip.left, layout_.strip.width());
    // The command runs only when press and release hit the same cell. Values outside the strip,
    // such as -1 on both sides, are dropped by OnStripCell.
    if (cell == pressed) OnStripCell(cell);
  }
  QWidget::mouseReleaseEvent(event);
}

// --- drawing ----------------------------------------------------------------------------------

void CInfoWndView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (layout_.tools_shown) DrawButtonStrip(painter);
  DrawModeTabs(painter);
  DrawList(painter);
}

void CInfoWndView::DrawList(QPainter& painter) {
  // Drawn from the listing's own text, so the block may change without harm to a repaint before
  // the queued refresh.
  DrawReportList(painter, layout_.list, listing_ ? &listing_->text : nullptr, m_nFirstRow, m_nFirstColumn, band_row_,
                 EmptyListText(find_mode()));
}

void CInfoWndView::DrawButtonStrip(QPainter& painter) {
  const Rect& s = layout_.strip;
  DrawReportStrip(painter, QPoint(s.left, s.top), doc_.HasSourceText(), /*rewrite_built=*/true);
  if (m_nPressedCell >= 0) {
    painter.save();
    // Exclusive-or with white inverts the pressed cell: a channel value of 32 becomes 223. The
    // save and restore keep this mode from the tabs and the list, which are painted next.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(s.left + kStripCellWidth * m_nPressedCell, s.top + 1, kStripCellWidth, kStripCellHeight - 1),
                     Qt::white);
    painter.restore();
  }
}

void CInfoWndView::DrawModeTabs(QPainter& painter) {
  DrawReportModeTabs(painter, ToQRect(layout_.tabs), find_mode());
}

}  // namespace quorvex
