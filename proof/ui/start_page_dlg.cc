/*
 * Asks for a start page in a small dialog: the caller runs it and, once it is accepted, reads the
 * number from m_nStartPage.
 */
#include "proof/ui/start_page_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/frame_title.h"
#include "platform/prompter.h"
#include "proof/start_page.h"

namespace quorvex {

CStartPageDlg::CStartPageDlg(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
  setObjectName("CStartPageDlg");
  setWindowTitle(QString::fromUtf8("输入书稿实际起始页码"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("请输入书稿实际起始页码"), this));
  // The field is filled once, from the member's initial 1; setting m_nStartPage after construction
  // does not change the text shown.
  edit_ = new QLineEdit(QString::number(m_nStartPage), this);
  edit_->setProperty("controlId", kStartPage);
  layout->addWidget(edit_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("确定"), this);
  auto* close = new QPushButton(QString::fromUtf8("关闭"), this);
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The member changes only when the text parses, so after a refused entry or a cancel it still
// holds its earlier value.
void CStartPageDlg::OnOK() {
  if (const std::optional<int> page = ParseStartPage(edit_->text().toStdString())) {
    m_nStartPage = *page;
    accept();
    return;
  }
  prompter_.Message("请键入一个整数值!", kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
}

}  // namespace quorvex
