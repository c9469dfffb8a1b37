/*
 * Shows one block of the check results as a scrolling text list and keeps a current record in it.
 * The moves and block buttons choose a record, rebuild the listing when the block changes, then
 * set the scroll position and write the record back to the document's marks. The listing exists
 * only while the window is in use: hiding frees it and the next show builds it again. Painting
 * reads the listing, the scroll position and the current record, so a change to these must be
 * followed by an update.
 */
#include "proof/ui/report_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "platform/gbk.h"
#include "platform/prompter.h"
#include "proof/report_file.h"
#include "proof/ui/report_list_painter.h"
#include "proof/ui/report_strip.h"

namespace quorvex {
namespace {

constexpr const ReportListPolicy& kPolicy = kReportWindowPolicy;
constexpr const char kEmptyText[] = "还没发现任何错误!";

// Without a slash, npos + 1 is 0 and the whole string is the name. Only the last extension goes:
// "/a/b.c.txt" gives "b.c". A leading dot is kept, so ".txt" stays whole.
std::string FileNameWithoutExtension(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// QRect::right() is one less than left plus width, so the outer edges are worked out from the
// size: left 5 and width 100 give right 105.
Rect ToRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

CReportDlg::CReportDlg(Prompter& prompter, const ReportPrintSetup& print, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), prompter_(prompter), print_(print) {
  setObjectName("CReportDlg");
  setMouseTracking(true);
  // The print job warns about unknown paper only through a prompter, so the window lends its own
  // when the setup has none.
  if (!print_.prompter) print_.prompter = &prompter_;
  auto make_button = [this](const char* text, int id) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setProperty("controlId", id);
    // A click on a button must not take the keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  QPushButton* exit = make_button("退出", kExit);
  QPushButton* print_button = make_button("打印", kPrint);
  QPushButton* save = make_button("保存", kSaveRtf);
  QPushButton* save_text = make_button("存为文本", kSaveText);
  prev_block_ = make_button("前部", kPrevBlock);
  next_block_ = make_button("后部", kNextBlock);
  file_label_ = new QLabel(this);
  file_label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  hint_ = new QLabel(this);
  hint_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  v_bar_ = new QScrollBar(Qt::Vertical, this);
  h_bar_ = new QScrollBar(Qt::Horizontal, this);
  // Without tracking, a dragged slider reports its value on release, so the list does not repaint
  // during the drag.
  v_bar_->setTracking(false);
  h_bar_->setTracking(false);
  exit->setGeometry(10, 10, 33, 18);
  print_button->setGeometry(46, 10, 33, 18);
  save->setGeometry(82, 10, 36, 18);
  save_text->setGeometry(139, 10, 54, 18);
  file_label_->setGeometry(199, 10, 98, 20);
  prev_block_->setGeometry(309, 13, 30, 18);
  next_block_->setGeometry(337, 13, 30, 18);
  connect(exit, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(print_button, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSaveRtf(); });
  connect(save_text, &QPushButton::clicked, this, [this] { OnSaveText(); });
  connect(prev_block_, &QPushButton::clicked, this, [this] { OnPrevBlock(); });
  connect(next_block_, &QPushButton::clicked, this, [this] { OnNextBlock(); });
  // This also runs when code calls setValue with a new value, so the bar and m_nFirstRow move
  // together.
  connect(v_bar_, &QScrollBar::valueChanged, this, [this](int v) {
    m_nFirstRow = v;
    update(list_);
  });
  connect(h_bar_, &QScrollBar::valueChanged, this, [this](int v) {
    m_nFirstColumn = v;
    update(list_);
  });
  prev_block_->hide();
  next_block_->hide();
  resize(900, 240);
  LayoutControls();
}

CReportDlg::~CReportDlg() = default;

// Looks a button up by the controlId property set at its making. Ids of controls that are not
// buttons, such as kList, give null.
QPushButton* CReportDlg::button(int id) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->property("controlId").toInt() == id) return b;
  return nullptr;
}

QString CReportDlg::file_label() const { return file_label_->text(); }
QString CReportDlg::hint_text() const { return hint_->text(); }
QRect CReportDlg::list_rect() const { return list_; }
QRect CReportDlg::strip_rect() const { return strip_; }

const MarkBlock* CReportDlg::Results() const { return m_pDoc ? m_pDoc->marks().results() : nullptr; }
// No document and no results both count as 0, so callers need not tell them apart.
int CReportDlg::Count() const {
  const MarkBlock* b = Results();
  return b ? b->count() : 0;
}

void CReportDlg::Beep() {
  ++beeps_;
  QApplication::beep();
}

void CReportDlg::Toggle(CQuorvexDoc& doc) {
  // A second toggle takes the same way out as the exit button, so the listing is freed here too.
  if (isVisible()) return OnOK();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    // On a screen 1080 high the window starts at 720 + 24 = 744 and is 360 - 48 = 312 high, which
    // leaves 24 pixels under it. Very low screens still get 120.
    setGeometry(0, 2 * s.height() / 3 + 24, s.width(), std::max(120, s.height() / 3 - 48));
  }
  show();
  LayoutControls();
  // ShowReport takes the current record from the marks, so the reset to the first one has to come
  // before it.
  doc.marks().SetReportSel(0, false);
  ShowReport(&doc, doc.path(), true);
}

void CReportDlg::ShowReport(CQuorvexDoc* doc, const std::string& path, bool rebuild) {
  m_nFirstColumn = m_nFirstRow = 0;
  m_pDoc = doc;
  m_szDocPath = path;
  m_nEntry = doc ? doc->marks().report_sel : 0;
  m_nBlock = ReportBlockOf(m_nEntry);
  // The block alone is not enough to go by: OnOK frees the listing but leaves m_nBuiltBlock as it
  // was, so a missing listing forces a build as well.
  if (rebuild || m_nBlock != m_nBuiltBlock || !listing_) {
    BuildText();
    m_nBuiltBlock = m_nBlock;
  }
  OnInitDialog();
  update();
}

// Builds the text of m_nBlock only, so callers set the block first and note it in m_nBuiltBlock
// afterwards.
void CReportDlg::BuildText() {
  listing_ = BuildReportListing(Results(), m_pDoc ? m_pDoc->page_width() : 0, m_pDoc ? m_pDoc->page_height() : 0,
                                m_nBlock, /*numbered=*/true);
}

// Brings the controls in line with a fresh listing: label, block buttons, scroll ranges, then the
// current record and its scroll position. Callers must have set m_nBlock and m_nEntry and built
// the text before this.
void CReportDlg::OnInitDialog() {
  file_label_->setText(QString::fromUtf8("_" + FileNameWithoutExtension(m_szDocPath) + ".rtf"));
  m_nListCount = listing_ ? Count() : 0;
  const int last = LastReportBlock(m_nListCount);
  prev_block_->setVisible(m_nListCount > 0 && m_nBlock > 0);
  next_block_->setVisible(m_nListCount > 0 && m_nBlock < last);
  // The ranges come before the scroll position, because the position is capped by the bar's
  // maximum below.
  UpdateScrollRanges();
  if (!listing_) return;
  const int n = Count();
  // A record outside the results, for instance one kept from a longer list, becomes the last one.
  if (m_nEntry < 0 || m_nEntry >= n) m_nEntry = n - 1;
  const std::optional<int> shown = listing_->EntryOfRecord(m_nEntry);
  // A record with no entry in the listing falls back to its place within the block: with 500
  // records to a block, record 730 counts as entry 230.
  m_nFirstRow = FirstRowForEntry(shown.value_or(m_nEntry % kReportBlockRecords));
  v_bar_->setValue(std::min(m_nFirstRow, v_bar_->maximum()));
  if (m_pDoc) m_pDoc->marks().SetReportSel(m_nEntry, false);
}

// Places whatever depends on the window size, then refits the scroll ranges to the new list area.
// The top row of buttons keeps the fixed places given in the constructor.
void CReportDlg::LayoutControls() {
  const int W = width(), H = height();
  const int a = style()->pixelMetric(QStyle::PM_TitleBarHeight) < 19 ? kPolicy.top_margin_small
                                                                    : kPolicy.top_margin_large;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The list leaves 5 pixels at the left and 25 at the right for the vertical bar: a width of 900
  // gives 870. The max keeps a tiny window from making a negative size.
  list_ = QRect(5, a, std::max(0, W - 30), std::max(0, H - a - 24));
  v_bar_->setGeometry(W - 25, a, bar, std::max(0, H - a - 24));
  h_bar_->setGeometry(5, H - 24, std::max(0, W - 30), bar);
  // right() + 1 is the real outer edge. The next-block button spans 337 to 367, so the strip
  // starts at 383 and, being 224 wide, ends at 607; the hint then starts at 611.
  strip_ = QRect(next_block_->geometry().right() + 1 + 16, 10, kStripWidth, 16);
  hint_->setGeometry(strip_.right() + 1 + 4, 13, 261, 20);
  UpdateScrollRanges();
}

void CReportDlg::UpdateScrollRanges() {
  int rows = 0, longest = 0;
  if (listing_) {
    rows = listing_->rows();
    longest = listing_->LongestRow();
  }
  const ReportScrollRanges r = ComputeReportScrollRanges(rows, longest, list_.width(), list_.height());
  m_nVScrollMax = r.v_max;
  m_nHScrollMax = r.h_max;
  m_nVisibleRows = r.visible_rows;
  // Without a listing both ranges shrink to 0, so the bars cannot scroll an empty list.
  v_bar_->setRange(0, listing_ ? m_nVScrollMax : 0);
  h_bar_->setRange(0, listing_ ? m_nHScrollMax : 0);
}

void CReportDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

// --- moves -----------------------------------------------------------------------------------

void CReportDlg::SetEntry(int index) {
  // Common end of the record moves: stores the record here and in the marks, then brings it into
  // view. The caller makes sure the index is valid.
  m_nEntry = index;
  if (m_pDoc) m_pDoc->marks().SetReportSel(index, false);
  const int block = ReportBlockOf(index);
  // A record in another block needs that block's text first, and OnInitDialog then does the
  // scrolling. Within the same block scrolling is enough, and a record without an entry leaves the
  // list where it is.
  if (block != m_nBlock || !listing_) {
    m_nBlock = block;
    BuildText();
    m_nBuiltBlock = m_nBlock;
    OnInitDialog();
  } else if (const std::optional<int> shown = listing_->EntryOfRecord(index)) {
    m_nFirstRow = FirstRowForEntry(*shown);
    v_bar_->setValue(std::min(m_nFirstRow, v_bar_->maximum()));
  }
  update();
}

void CReportDlg::OnPrevEntry() {
  const MarkBlock* results = Results();
  if (!results || results->count() == 0) return;
  // No step found leaves the current record alone; a step past either end is reported as wrapped
  // and beeps before the move.
  if (const std::optional<EntryStep> s = StepEntry(*results, m_nEntry, EntryMove::kPrev)) {
    if (s->wrapped && kPolicy.beep_on_wrap) Beep();
    SetEntry(s->record);
  }
}

void CReportDlg::OnNextEntry() {
  const MarkBlock* results = Results();
  if (!results || results->count() == 0) return;
  if (const std::optional<EntryStep> s = StepEntry(*results, m_nEntry, EntryMove::kNext)) {
    if (s->wrapped && kPolicy.beep_on_wrap) Beep();
    SetEntry(s->record);
  }
}

void CReportDlg::OnFirstEntry() {
  const MarkBlock* results = Results();
  if (!results || results->count() == 0) return;
  // A jump to an end cannot wrap, so MoveEntry serves here and there is no beep.
  if (const std::optional<int> to = MoveEntry(*results, m_nEntry, EntryMove::kFirst)) SetEntry(*to);
}

void CReportDlg::OnLastEntry() {
  const MarkBlock* results = Results();
  if (!results || results->count() == 0) return;
  if (const std::optional<int> to = MoveEntry(*results, m_nEntry, EntryMove::kLast)) SetEntry(*to);
}

void CReportDlg::OnPrevBlock() {
  if (m_nBlock <= 0) return;
  m_nBlock -= 1;
  BuildText();
  m_nBuiltBlock = m_nBlock;
  // The new current record must be set before OnInitDialog, which scrolls to it and writes it to
  // the marks. Left at the old value, it would belong to the block just left.
  m_nEntry = BlockButtonEntry(m_nBlock, Count(), kPolicy);
  OnInitDialog();
  update();
}

void CReportDlg::OnNextBlock() {
  // LastReportBlock gives the highest block index, so the step stops there, even if the button is
  // called while hidden.
  if (m_nBlock >= LastReportBlock(Count())) return;
  m_nBlock += 1;
  BuildText();
  m_nBuiltBlock = m_nBlock;
  m_nEntry = BlockButtonEntry(m_nBlock, Count(), kPolicy);
  OnInitDialog();
  update();
}

void CReportDlg::OnCopySuggestion() {
  const MarkBlock* results = Results();
  // The index is checked again because it is used directly on the records, and m_nEntry may be out
  // of range when there are no results.
  if (!results || m_nEntry < 0 || m_nEntry >= results->count()) return;
  QApplication::clipboard()->setText(
      QString::fromStdString(gbk::ToUtf8(results->records[static_cast<size_t>(m_nEntry)].sugg[0])));
}

void CReportDlg::OnStripCell(int cell) {
  switch (cell) {
    case 0: OnPrevEntry(); break;
    case 1: OnNextEntry(); break;
    case 2: OnFirstEntry(); break;
    case 3: OnLastEntry(); break;
    case 4: OnCopySuggestion(); break;
    // The clearing and recolouring cells show their hints and act on nothing here; 6 to 8 go
    // back to the first entry, as they always have.
    case 6:
    case 7:
    case 8: m_nEntry = 0; break;
    default: break;
  }
}

// --- files and printing ----------------------------------------------------------------------

void CReportDlg::OnSaveRtf() {
  if (m_pDoc) {
    std::string path = DefaultReportPath(m_szDocPath, ".rtf");
    if (CQuorvexDoc::PromptSaveAsRtfPath(prompter_, path)) {
      const Status s = WriteRtfReport(path, Results(), m_pDoc->page_width(), m_pDoc->page_height(),
                                      PageRangeText(m_pDoc->page_memory(), m_pDoc->file_kind()));
      if (!s.ok()) prompter_.Message(s.message(), kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
    }
  }
  // Reached on every path: after a save, a failed write, a cancelled prompt or without a document.
  // Saving as text leaves the window open instead.
  OnOK();
}

void CReportDlg::OnSaveText() {
  if (!m_pDoc) return;
  std::string path = DefaultReportPath(m_szDocPath, ".txt");
  if (!CQuorvexDoc::PromptSaveAsTxtPath(prompter_, path)) return;
  const Status s = WriteTxtReport(path, Results(), m_pDoc->page_width(), m_pDoc->page_height(),
                                  PageRangeText(m_pDoc->page_memory(), m_pDoc->file_kind()));
  if (!s.ok()) prompter_.Message(s.message(), kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
}

ReportPrintOutcome CReportDlg::OnPrint() {
  // Prints the listing as built, which is the current block and not the whole results. With no
  // listing the job gets null and reports that there is nothing to print.
  return ReportPrintJob(this, listing_ ? &listing_->text : nullptr, m_szDocPath, ReportPrintVariant::kWindow, print_);
}

void CReportDlg::OnOK() {
  // The document pointer and the block numbers stay; only the text goes, and ShowReport builds it
  // anew.
  listing_.reset();
  hide();
}

void CReportDlg::closeEvent(QCloseEvent* event) {
  // Refusing the close and hiding instead keeps the widget alive for the next toggle.
  event->ignore();
  OnOK();
}

// --- drawing and the mouse -------------------------------------------------------------------

void CReportDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.save();
  painter.setClipRect(strip_);
  DrawReportStrip(painter, strip_.topLeft(), /*has_source_text=*/true, /*rewrite_built=*/true);
  if (m_nPressedCell >= 0) {
    // XOR with white inverts the pressed cell: a grey of 192 becomes 63. The save and restore
    // around it keep this mode and the clip away from the list.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(strip_.left() + kStripCellWidth * m_nPressedCell, strip_.top() + 1, kStripCellWidth,
                           kStripCellHeight - 1),
                     Qt::white);
  }
  painter.restore();
  std::optional<int> band;
  // The band is given as a text row, so the entry number is multiplied by the rows per entry. A
  // current record missing from the listing gets no band.
  if (listing_)
    if (const std::optional<int> e = listing_->EntryOfRecord(m_nEntry)) band = kReportRowsPerEntry * *e;
  DrawReportList(painter, ToRect(list_), listing_ ? &listing_->text : nullptr, m_nFirstRow, m_nFirstColumn, band,
                 kEmptyText);
}

void CReportDlg::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (list_.contains(p) && listing_) {
    const int row = RowAtListPoint(p.y() - list_.top(), m_nFirstRow);
    if (const std::optional<int> record = listing_->RecordAtRow(row)) {
      // Sets the record without SetEntry, which would scroll the list and move the clicked row
      // from under the pointer.
      m_nEntry = *record;
      if (m_pDoc) m_pDoc->marks().SetReportSel(m_nEntry, false);
      update();
    }
  } else if (strip_.contains(p)) {
    m_nPressedCell = StripCellAt(p.x() - strip_.left(), strip_.width(), kPolicy.strip_cells);
    update(strip_);
  }
  QWidget::mousePressEvent(event);
}

void CReportDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (strip_.contains(p)) {
    const int cell = StripCellAt(p.x() - strip_.left(), strip_.width(), kPolicy.strip_cells);
    // Leaving the pressed cell ends its highlight, and coming back does not restore it.
    if (cell != m_nPressedCell && m_nPressedCell >= 0) {
      m_nPressedCell = -1;
      repaint(strip_);
    }
    // The hint is set only on entering a new cell, not at each pixel of movement.
    if (cell >= 0 && cell != m_nHoverCell) {
      hint_->setText(QString::fromUtf8(StripCellHint(cell)));
      m_nHoverCell = cell;
    }
  } else {
    if (m_nPressedCell >= 0) {
      m_nPressedCell = -1;
      repaint(strip_);
    }
    // Forgetting the cell lets the hint appear again when the pointer returns to the same one.
    m_nHoverCell = -1;
    hint_->clear();
  }
  QWidget::mouseMoveEvent(event);
}

void CReportDlg::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The cell under the pointer at release is the one that acts, whichever was pressed: press on 0,
  // release on 3, and the last entry is chosen.
  if (strip_.contains(p)) OnStripCell(StripCellAt(p.x() - strip_.left(), strip_.width(), kPolicy.strip_cells));
  m_nPressedCell = -1;
  update(strip_);
  QWidget::mouseReleaseEvent(event);
}

}  // namespace quorvex
