/*
 * Asks for one search string and converts it between the GBK bytes the program keeps and the UTF-8
 * text the edit shows. The constructor fills the widgets from m_strText and m_bMark, and OnOK
 * writes them back before accepting, so a caller reads both members after an accepted exec.
 */
#include "proof/ui/find_all_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gbk.h"
#include "platform/prompter.h"
#include "proof/run_texts.h"

namespace quorvex {

CFindAllDlg::CFindAllDlg(const std::string& find_all_text, bool find_all_mark, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_strText(find_all_text), m_bMark(find_all_mark), prompter_(prompter) {
  setWindowTitle(QStringLiteral("查找所有（S2和小样中）"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("查找字符串："), this);
  text_ = new QLineEdit(this);
  text_->setObjectName("text");  // 1020
  text_->setMinimumWidth(280);
  text_->setText(QString::fromStdString(gbk::ToUtf8(m_strText)));
  label->setBuddy(text_);
  row->addWidget(label);
  row->addWidget(text_);
  layout->addLayout(row);
  mark_ = new QCheckBox(QStringLiteral("标记查到的字符串"), this);
  mark_->setObjectName("mark");  // 1069
  // The box is hidden and disabled, so the user cannot change it; OnOK reads back the value set
  // here.
  mark_->setChecked(m_bMark);
  mark_->setEnabled(false);
  mark_->setVisible(false);
  layout->addWidget(mark_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  // Connected to OnOK and not to accept(), so a failed conversion can keep the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &CFindAllDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CFindAllDlg::OnOK() {
  // The conversion goes into a local first, so m_strText keeps its former value when the text has
  // no GBK form.
  std::string bytes;
  if (!gbk::FromUtf8(text_->text().toStdString(), &bytes).ok()) {
    prompter_.Message("“" + text_->text().toStdString() + "”中有不能用GB码表示的字符。", kRunCaption,
                      PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  m_strText = std::move(bytes);
  m_bMark = mark_->isChecked();
  accept();
}

}  // namespace quorvex
