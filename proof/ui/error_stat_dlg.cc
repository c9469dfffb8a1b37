/*
 * Takes a snapshot of a document's mark and character counts and shows it in read-only fields. The
 * constructor does the counting and builds the fields; the document is not kept, so later changes
 * to it do not reach an open dialog. Fields are told apart by their controlId property, which
 * FieldText uses to read them back.
 */
#include "proof/ui/error_stat_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "document/quorvex_doc.h"
#include "page/text_reader.h"

namespace quorvex {

CErrorStatDlg::CErrorStatDlg(const CQuorvexDoc& doc, QWidget* parent) : QDialog(parent), m_strPath(doc.path()) {
  setObjectName("CErrorStatDlg");
  setWindowTitle(QString::fromUtf8("错误/字数统计"));
  const PageMemory& memory = doc.page_memory();
  // A document with an empty page table gets zero counts and the page reader is not called.
  // Otherwise the count is given the full size of the page data.
  const CharCounts chars = doc.page_table().empty()
                               ? CharCounts{}
                               : CPageTextReader::CountChars(memory, doc.file_kind(),
                                                             static_cast<int64_t>(memory.data_size()));
  stats_ = ComputeErrorStatistics(doc.marks().results(), chars);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QString::fromUtf8("当前文件:"), this), 0, 0);
  auto* path = new QTextEdit(this);
  path->setPlainText(QString::fromStdString(m_strPath));
  path->setEnabled(false);
  path->setFixedHeight(40);
  path->setProperty("controlId", kPath);
  grid->addWidget(path, 0, 1, 1, 3);
  struct Field {
    int id;
    const char* label;
    QString value;
  };
  const Field fields[] = {
      {kErrors, "标红次数(错误):", QString::number(stats_.errors)},
      {kSuspects, "标粉次数(可疑):", QString::number(stats_.suspects)},
      {kTotalMarks, "总标记次数:", QString::number(stats_.total_marks)},
      {kChineseChars, "中文字数:", QString::number(stats_.chinese_chars)},
      {kEnglishChars, "英文字数:", QString::number(stats_.english_chars)},
      {kTotalChars, "总字数:", QString::number(stats_.total_chars)},
      {kRatio, "错误比例:", QString::fromStdString(stats_.ratio)},
  };
  int i = 0;
  for (const Field& f : fields) {
    auto* edit = new QLineEdit(f.value, this);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setProperty("controlId", f.id);
    // Two fields to a row below the path: i = 0 goes to row 1, column 0; i = 1 to row 1, column 2;
    // i = 6 to row 4, column 0. The edit sits one column right of its label.
    const int row = 1 + i / 2, col = (i % 2) * 2;
    grid->addWidget(new QLabel(QString::fromUtf8(f.label), this), row, col);
    grid->addWidget(edit, row, col + 1);
    ++i;
  }
  auto* ok = new QPushButton(QString::fromUtf8("确定"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(ok, 5, 3);
}

// Looks at direct children only, so a field must have the dialog itself as its parent. Labels and
// the layout carry no controlId and are passed over; an unknown id gives an empty string.
QString CErrorStatDlg::FieldText(int control) const {
  for (QObject* child : children()) {
    if (child->property("controlId").toInt() != control) continue;
    if (auto* e = qobject_cast<QLineEdit*>(child)) return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(child)) return t->toPlainText();
  }
  return {};
}

}  // namespace quorvex
