/*
 * Puts the program's own print fields on a tab of the Qt print dialog and turns an accepted dialog
 * into a PrintDialogChoice. PrintOptionsPanel fills itself from the request and gives its choices
 * back through Accepted, while QtPrintDialogRunner takes the range from the dialog and the copies
 * from the printer. DefaultPrintDialogRunner answers from one shared pointer, which
 * ScopedPrintDialogRunner swaps and later restores, and falls back to the Qt runner when the
 * pointer is null.
 */
#include "page/ui/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

namespace quorvex {
namespace {

// Three numbered sheets in a stack, drawn at (x, 0).
void DrawStack(QPainter& p, int x, const char* numbers) {
  // Drawn from back to front, so the white fill of each nearer sheet covers the ones behind it.
  // Only the front sheet, at i = 0, carries the number.
  for (int i = 2; i >= 0; --i) {
    const QRect sheet(x + 4 * i, 4 * i, 18, 22);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    if (i == 0) p.drawText(sheet, Qt::AlignCenter, QString::fromLatin1(numbers));
  }
}

// The two collate pictures: sets of sheets 1 2 3 / 1 2 3 when collating, 1 1 / 2 2 otherwise.
QPixmap CollatePicture(bool collated) {
  // Holds both stacks: the second starts at 32, and its rearmost sheet reaches about 32 + 8 + 18 =
  // 58 across and 8 + 22 = 30 down.
  QPixmap pixmap(64, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QFont font = p.font();
  font.setPixelSize(10);
  p.setFont(font);
  if (collated) {
    DrawStack(p, 0, "1");
    DrawStack(p, 32, "1");
  } else {
    DrawStack(p, 0, "1");
    DrawStack(p, 32, "2");
  }
  return pixmap;
}

}  // namespace

PrintOptionsPanel::PrintOptionsPanel(const PrintDialogRequest& request, QWidget* parent)
    : QWidget(parent), request_(request) {
  setObjectName("PrintOptionsPanel");
  setWindowTitle(QString::fromUtf8("打印设置"));
  auto* grid = new QGridLayout(this);
  color_ = new QCheckBox(QString::fromUtf8("使用彩色或灰度打印标记"), this);
  collate_ = new QCheckBox(QString::fromUtf8("分页(&O)"), this);
  picture_ = new QLabel(this);
  size_label_ = new QLabel(QString::fromUtf8("打印字号"), this);
  sizes_ = new QComboBox(this);
  scale_label_ = new QLabel(QString::fromUtf8("打印比例"), this);
  scales_ = new QComboBox(this);
  const std::pair<QWidget*, int> ids[] = {{color_, kColor},       {collate_, kCollate}, {picture_, kCollatePicture},
                                          {size_label_, kSizeLabel}, {sizes_, kSizeList}, {scale_label_, kScaleLabel},
                                          {scales_, kScaleList}};
  for (const auto& [w, id] : ids) w->setProperty("controlId", id);
  grid->addWidget(color_, 0, 0, 1, 2);
  grid->addWidget(collate_, 1, 0);
  grid->addWidget(picture_, 1, 1);
  grid->addWidget(size_label_, 2, 0);
  grid->addWidget(sizes_, 2, 1);
  grid->addWidget(scale_label_, 3, 0);
  grid->addWidget(scales_, 3, 1);
  grid->setRowStretch(4, 1);

  color_->setChecked(request.options.color);
  collate_->setChecked(false);
  // Called directly because the toggled signal is not yet connected, and unchecking a box that is
  // already unchecked would not send it.
  ShowCollatePicture(false);
  connect(collate_, &QCheckBox::toggled, this, [this](bool on) { ShowCollatePicture(on); });
  if (request.printing_pages) {
    sizes_->setEnabled(false);
    size_label_->setEnabled(false);
    for (const char* name : kPrintScaleNames) scales_->addItem(QString::fromUtf8(name));
    // A stored index outside the list selects nothing instead of some unrelated entry.
    scales_->setCurrentIndex(request.options.scale >= 0 && request.options.scale < kPrintScaleCount
                                 ? request.options.scale
                                 : -1);
  } else {
    for (const char* name : kPrintFontSizeNames) sizes_->addItem(QString::fromUtf8(name));
    sizes_->setCurrentIndex(request.options.font_size >= 0 && request.options.font_size < kPrintFontSizeCount
                                ? request.options.font_size
                                : -1);
    scales_->setEnabled(false);
    scale_label_->setEnabled(false);
  }
}

void PrintOptionsPanel::ShowCollatePicture(bool collated) {
  picture_->setPixmap(CollatePicture(collated));
  // Recorded beside the pixmap so that picture_collated can tell which picture is shown.
  picture_->setProperty("collated", collated);
}

bool PrintOptionsPanel::picture_collated() const { return picture_->property("collated").toBool(); }

PrintOptions PrintOptionsPanel::Accepted() const {
  // Starts from the request's options, so whatever has no field here passes through unchanged. The
  // list that was not filled would report -1, which must not replace the stored choice.
  PrintOptions out = request_.options;
  out.color = color_->isChecked();
  out.collate = collate_->isChecked();
  // Only the list the caller filled is read: the other one's choice belongs to the other kind of
  // printing and stays.
  if (request_.printing_pages) {
    out.scale = scales_->currentIndex();
  } else {
    out.font_size = sizes_->currentIndex();
  }
  return out;
}

bool QtPrintDialogRunner::Run(QWidget* owner, QPrinter& printer, const PrintDialogRequest& request,
                              PrintDialogChoice* choice) {
  QPrintDialog dialog(&printer, owner);
  dialog.setWindowTitle(QString::fromUtf8("打印设置"));
  auto* panel = new PrintOptionsPanel(request);
  // The dialog takes ownership of the panel, so the panel has to be read before the dialog goes
  // out of scope.
  dialog.setOptionTabs({panel});
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
  if (request.printing_pages) {
    options |= QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage;
  }
  options |= QAbstractPrintDialog::PrintShowPageSize;
  dialog.setOptions(options);
  dialog.setMinMax(request.min_page, request.max_page);
  dialog.setFromTo(request.min_page, request.max_page);
  printer.setCollateCopies(false);
  if (dialog.exec() != QDialog::Accepted) return false;
  // An accepted dialog can still leave no usable printer. That counts as a cancel, and the choice
  // is left untouched.
  if (!printer.isValid()) return false;
  choice->options = panel->Accepted();
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
      choice->range = PrintRangeKind::kPages;
      choice->from = dialog.fromPage();
      choice->to = dialog.toPage();
      break;
    case QAbstractPrintDialog::CurrentPage:
      // No page numbers are set here; PrintPagesJob asks its source for the current page.
      choice->range = PrintRangeKind::kCurrentPage;
      break;
    default:
      choice->range = PrintRangeKind::kAll;
      choice->from = request.min_page;
      choice->to = request.max_page;
      break;
  }
  choice->copies = printer.copyCount();
  // Collation follows the panel's box, overriding what the standard dialog may have set on the
  // printer.
  printer.setCollateCopies(choice->options.collate);
  return true;
}

namespace {
PrintDialogRunner* g_default_runner = nullptr;
}  // namespace

PrintDialogRunner& DefaultPrintDialogRunner() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A runner put in its place must itself outlive its use.
  static QtPrintDialogRunner runner;
  return g_default_runner ? *g_default_runner : runner;
}

// The old pointer is saved before it is replaced, so scopes can nest as long as they end in
// reverse order. A null runner brings the Qt dialog back for the scope.
ScopedPrintDialogRunner::ScopedPrintDialogRunner(PrintDialogRunner* runner) : previous_(g_default_runner) {
  g_default_runner = runner;
}

ScopedPrintDialogRunner::~ScopedPrintDialogRunner() { g_default_runner = previous_; }

}  // namespace quorvex
