/*
 * Asks for a page number and a check box choice, which travel through the two public fields. exec
 * copies the fields into the widgets, and accept copies the widgets back only when the text is an
 * integer, so a cancelled dialog leaves the fields as the caller set them.
 */
#include "page/ui/goto_page_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvex {

CGotoPageDlg::CGotoPageDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("定位到指定页"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8("请输入指定的页:"), this));
  edit_ = new QLineEdit(this);
  edit_->setObjectName("1020");
  row->addWidget(edit_);
  layout->addLayout(row);
  true_page_ = new QCheckBox(QString::fromUtf8("实际页码"), this);
  true_page_->setObjectName("1070");
  layout->addWidget(true_page_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QString::fromUtf8("定位"), this);
  ok_->setDefault(true);
  auto* close = new QPushButton(QString::fromUtf8("关闭"), this);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &CGotoPageDlg::accept);
  connect(close, &QPushButton::clicked, this, &CGotoPageDlg::reject);
}

int CGotoPageDlg::exec() {
  // Refilled on every run; with the text selected, typing replaces the old number.
  edit_->setText(QString::number(m_nPage));
  edit_->selectAll();
  true_page_->setChecked(m_bTruePage);
  return QDialog::exec();
}

void CGotoPageDlg::accept() {
  bool ok = false;
  const int page = edit_->text().trimmed().toInt(&ok);
  if (!ok) {
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8(kNotAnIntegerText));
    edit_->setFocus();
    return;
  }
  // Entries of 0 or -5 become 1. A number that is too large passes through for the caller to
  // resolve.
  m_nPage = std::max(page, 1);
  m_bTruePage = true_page_->isChecked();
  QDialog::accept();
}

}  // namespace quorvex
