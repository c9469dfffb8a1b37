/*
 * Builds the errata text of a document's results in the constructor and shows it part by part.
 * BuildText turns part m_nBlock into m_hReportText, and OnInitDialog then sets the title, the part
 * buttons and the scroll ranges from it, so a change of part calls the two in that order. The list
 * widget draws from m_hReportText, m_nFirstRow and m_nFirstColumn, which the scroll bars' signals
 * keep up to date. Saving goes back to the document's results block, while printing uses the text
 * of the part in view.
 */
#include "proof/ui/brief_errata_dlg.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "proof/checker_page_table.h"
#include "proof/report_file.h"
#include "proof/ui/report_list_painter.h"
#include "proof/ui/start_page_dlg.h"

namespace quorvex {
namespace {

// "/job/book.a.s2" gives "book.a": the last dot alone is cut. Without a slash, find_last_of gives
// npos and npos + 1 wraps to 0, so the whole path is the name. A leading dot stays, so ".s2" is
// returned unchanged.
std::string FileNameWithoutExtension(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// The list area: the report rows drawn as the report pane draws them, without a band.
class ErrataList final : public QWidget {
 public:
  using Painter = std::function<void(QPainter&, const Rect&)>;
  // Drawing goes through a callback that reads the dialog's members at paint time. The widget
  // holds no report of its own, so update() is enough after the text or the scroll position
  // changes.
  ErrataList(QWidget* parent, Painter paint) : QWidget(parent), paint_(std::move(paint)) {
    setProperty("controlId", CBriefErrataDlg::kList);
    setMinimumSize(400, 200);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter, Rect{1, 1, width(), height()});
  }

 private:
  Painter paint_;
};

}  // namespace

// Without a results block the path and the text stay empty, the mark count stays 0 and no start
// page is asked for; the dialog still opens with an empty list.
CBriefErrataDlg::CBriefErrataDlg(CQuorvexDoc& doc, Prompter& prompter, Launcher& launcher,
                                 const ReportPrintSetup& print, QWidget* parent, StartPageQuestion ask_start_page)
    : QDialog(parent), doc_(doc), prompter_(prompter), launcher_(launcher), print_(print) {
  setObjectName("CBriefErrataDlg");
  // print_ is the dialog's own copy of the setup, so filling in a missing prompter leaves the
  // caller's setup unchanged.
  if (!print_.prompter) print_.prompter = &prompter_;
  const MarkBlock* results = doc_.marks().results();
  if (results) {
    m_strPath = doc_.path();
    const CheckerPageTable pages = CheckerPageTable::Build(doc_.page_memory(), doc_.file_kind());
    start_page_ = 1;
    // The question is put only when page 0 has no printed number. A cancelled question leaves
    // answer empty, and numbering then starts at 1.
    if (pages.PrintedPageOf(0) == kNoPrintedPage) {
      asked_ = true;
      std::optional<int> answer;
      if (ask_start_page) {
        answer = ask_start_page();
      } else {
        CStartPageDlg question(prompter_, parent);
        if (question.exec() == QDialog::Accepted) answer = question.m_nStartPage;
      }
      start_page_ = answer.value_or(1);
    }
    // Kept in the block (and saved with its .chk file); a block a run fills is left alone.
    if (MarkBlock* block = doc_.marks().EditResults()) block->header.startPage = static_cast<uint16_t>(start_page_);
    m_nListCount = results->count();
    BuildText();
  }

  auto* grid = new QGridLayout(this);
  list_ = new ErrataList(this, [this](QPainter& painter, const Rect& area) {
    DrawReportList(painter, area, m_hReportText ? &*m_hReportText : nullptr, m_nFirstRow, m_nFirstColumn,
                   std::nullopt, nullptr);
  });
  v_bar_ = new QScrollBar(Qt::Vertical, this);
  h_bar_ = new QScrollBar(Qt::Horizontal, this);
  v_bar_->setProperty("controlId", kVScroll);
  h_bar_->setProperty("controlId", kHScroll);
  grid->addWidget(list_, 0, 0);
  grid->addWidget(v_bar_, 0, 1);
  grid->addWidget(h_bar_, 1, 0);
  auto* row = new QHBoxLayout;
  auto make_button = [this, row](const char* text, int id) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setProperty("controlId", id);
    // An auto-default button becomes the default when it takes the focus. Turning that off keeps
    // Enter with the close button, which is made the default below.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  QPushButton* print_button = make_button("打印", kPrint);
  QPushButton* save_text = make_button("另存文本", kSaveText);
  QPushButton* save_rtf = make_button("存盘结束", kSaveRtfAndClose);
  QPushButton* edit = make_button("编辑修改", kEdit);
  QPushButton* ok = make_button("结束", kOk);
  ok->setDefault(true);
  auto* group = new QGroupBox(this);
  auto* group_row = new QHBoxLayout(group);
  prev_block_ = new QPushButton(QString::fromUtf8("前一部分"), group);
  next_block_ = new QPushButton(QString::fromUtf8("后一部分"), group);
  prev_block_->setProperty("controlId", kPrevBlock);
  next_block_->setProperty("controlId", kNextBlock);
  prev_block_->setAutoDefault(false);
  next_block_->setAutoDefault(false);
  group_row->addWidget(prev_block_);
  group_row->addWidget(next_block_);
  row->addWidget(group);
  grid->addLayout(row, 2, 0, 1, 2);

  connect(print_button, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(save_text, &QPushButton::clicked, this, [this] { OnSaveText(); });
  connect(save_rtf, &QPushButton::clicked, this, [this] { OnSaveRtfAndClose(); });
  connect(edit, &QPushButton::clicked, this, [this] { OnEditInWordPad(); });
  connect(ok, &QPushButton::clicked, this, [this] {
    FreeText();
    accept();
  });
  connect(prev_block_, &QPushButton::clicked, this, [this] { OnPrevBlock(); });
  connect(next_block_, &QPushButton::clicked, this, [this] { OnNextBlock(); });
  connect(v_bar_, &QScrollBar::valueChanged, this, [this](int v) {
    m_nFirstRow = v;
    list_->update();
  });
  connect(h_bar_, &QScrollBar::valueChanged, this, [this](int v) {
    m_nFirstColumn = v;
    list_->update();
  });
  resize(860, 460);
  OnInitDialog();
}

CBriefErrataDlg::~CBriefErrataDlg() = default;

// findChildren searches the whole tree, which is needed because the two part buttons are children
// of the group box and not of the dialog. An unknown id gives nullptr.
QPushButton* CBriefErrataDlg::button(int id) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->property("controlId").toInt() == id) return b;
  return nullptr;
}

// The old text is dropped first, so when the results block is gone the list is left empty and does
// not keep showing outdated rows.
void CBriefErrataDlg::BuildText() {
  FreeText();
  const MarkBlock* results = doc_.marks().results();
  if (!results) return;
  // The text reads the start page from the block: a copy, so that a block a run owns is read
  // as the dialog numbers it.
  MarkBlock block = *results;
  block.header.startPage = static_cast<uint16_t>(start_page_);
  m_hReportText = BuildReportText(&block, doc_.page_width(), doc_.page_height(), m_nBlock, true, true);
}

// Run after each BuildText and on a resize; it scrolls back to the top left corner. The horizontal
// range comes from the longest row, measured in bytes.
void CBriefErrataDlg::OnInitDialog() {
  setWindowTitle(QString::fromUtf8("生成简略勘误表  _") + QString::fromStdString(FileNameWithoutExtension(m_strPath)) +
                 QStringLiteral(".rtf"));
  const int last = LastReportBlock(m_nListCount);
  prev_block_->setEnabled(m_nBlock > 0);
  next_block_->setEnabled(m_nBlock < last);
  m_nFirstColumn = m_nFirstRow = 0;
  int rows = 0, longest = 0;
  if (m_hReportText) {
    rows = static_cast<int>(m_hReportText->rows.size());
    for (const ReportRow& r : m_hReportText->rows) longest = std::max(longest, static_cast<int>(r.bytes()));
  }
  const ReportScrollRanges ranges = ComputeReportScrollRanges(rows, longest, list_->width(), list_->height());
  v_bar_->setRange(0, m_hReportText ? ranges.v_max : 0);
  h_bar_->setRange(0, m_hReportText ? ranges.h_max : 0);
  // Narrowing the range can move a bar and send its old, clamped value into m_nFirstRow or
  // m_nFirstColumn. Setting 0 afterwards brings the bar and the member together again.
  v_bar_->setValue(0);
  h_bar_->setValue(0);
  list_->update();
}

void CBriefErrataDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // OnInitDialog zeroes both positions, so they are saved before it and put back through the bars.
  // setValue clamps to the new range: row 30 with a new maximum of 20 becomes 20, and the
  // valueChanged slot stores that in m_nFirstRow.
  const int row = m_nFirstRow, column = m_nFirstColumn;
  OnInitDialog();
  v_bar_->setValue(row);
  h_bar_->setValue(column);
}

void CBriefErrataDlg::OnPrevBlock() {
  if (m_nBlock <= 0) return;
  --m_nBlock;
  BuildText();
  OnInitDialog();
}

void CBriefErrataDlg::OnNextBlock() {
  if (m_nBlock >= LastReportBlock(m_nListCount)) return;
  ++m_nBlock;
  BuildText();
  OnInitDialog();
}

// Hands over the whole results block, not just part m_nBlock. The block is the document's own, so
// its numbering is the start page stored there, not the one in BuildText's copy. A failed write is
// told here and not returned, so callers carry on either way.
void CBriefErrataDlg::SaveReport(const std::string& path, bool rtf) {
  const ReportRangeText range = PageRangeText(doc_.page_memory(), doc_.file_kind());
  const MarkBlock* results = doc_.marks().results();
  const Status s = rtf ? WriteRtfReport(path, results, doc_.page_width(), doc_.page_height(), range)
                       : WriteTxtReport(path, results, doc_.page_width(), doc_.page_height(), range);
  if (!s.ok()) prompter_.Message(s.message(), kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
}

// The dialog closes whether the path prompt is confirmed or cancelled; cancelling just skips the
// write. OnSaveText differs in leaving the dialog open.
void CBriefErrataDlg::OnSaveRtfAndClose() {
  std::string path = DefaultReportPath(m_strPath, ".rtf");
  if (CQuorvexDoc::PromptSaveAsRtfPath(prompter_, path)) SaveReport(path, true);
  FreeText();
  accept();
}

void CBriefErrataDlg::OnSaveText() {
  std::string path = DefaultReportPath(m_strPath, ".txt");
  if (CQuorvexDoc::PromptSaveAsTxtPath(prompter_, path)) SaveReport(path, false);
}

// Prints the rows of the part now listed; to print another part the user switches to it first.
ReportPrintOutcome CBriefErrataDlg::OnPrint() {
  return ReportPrintJob(this, m_hReportText ? &*m_hReportText : nullptr, m_strPath, ReportPrintVariant::kPane, print_);
}

void CBriefErrataDlg::OnEditInWordPad() {
  const std::string path = DefaultReportPath(m_strPath, ".rtf");
  // Three ways through: no file yet means write it and open it; a file and "yes" means replace it
  // and open it; a file and "no" means open it as it stands. With no document path nothing is
  // written or opened.
  bool write = true;
  if (!m_strPath.empty() && QFileInfo::exists(QString::fromStdString(path))) {
    // The file may hold the user's edits of an earlier table: replaced only when asked to.
    write = prompter_.Message("文件 " + path + " 已经存在，覆盖吗?", kProductCaption, PromptButtons::kYesNo,
                              PromptIcon::kQuestion) == PromptAnswer::kYes;
  }
  if (write && !m_strPath.empty()) SaveReport(path, true);
  FreeText();
  // accept() hides the dialog without destroying it at once, so prompter_ and launcher_ can still
  // be used below.
  accept();
  // Checked again after the write, since a failed SaveReport may have left nothing to open.
  if (m_strPath.empty() || !QFileInfo::exists(QString::fromStdString(path))) return;
  const Status s = launcher_.OpenWithDesktop(path);
  if (!s.ok()) prompter_.Message(s.message(), kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
}

// Covers closing by the window frame. Freeing twice does no harm, because resetting an empty
// optional has no effect.
void CBriefErrataDlg::closeEvent(QCloseEvent* event) {
  FreeText();
  QDialog::closeEvent(event);
}

}  // namespace quorvex
