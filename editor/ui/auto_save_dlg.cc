/*
 * Lets the user switch automatic saving on or off and set its interval in minutes. User input goes
 * into an AutoSaveDialogState, which applies the rules, and Show then copies the state back into
 * the controls. The public result members change only when OK is accepted, so after a cancel they
 * still hold the constructor's values.
 */
#include "editor/ui/auto_save_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/prompter.h"

namespace quorvex {

CAutoSaveDlg::CAutoSaveDlg(int32_t minutes, bool enabled, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_nMinutes(minutes), m_bEnabled(enabled), prompter_(prompter) {
  setWindowTitle(QString::fromUtf8("设置自动存盘时间间隔"));
  check_ = new QCheckBox(QString::fromUtf8("自动保存时间间隔"), this);
  edit_ = new QLineEdit(this);
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  arrows->addWidget(up);
  arrows->addWidget(down);
  auto* row = new QHBoxLayout;
  row->addWidget(check_);
  row->addWidget(edit_);
  row->addLayout(arrows);
  row->addWidget(new QLabel(QString::fromUtf8("分钟"), this));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAutoSaveDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAutoSaveDlg::reject);
  connect(up, &QToolButton::clicked, this, [this] { Spin(+1); });
  connect(down, &QToolButton::clicked, this, [this] { Spin(-1); });
  // clicked and textEdited fire for user actions only, so the setChecked and setText calls in Show
  // do not come back into these handlers.
  connect(check_, &QCheckBox::clicked, this, [this](bool checked) {
    state_.OnCheckClicked(checked);
    Show();
    if (checked) edit_->setFocus();
  });
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    state_.OnEditChanged(text.toStdString());
    Show();
  });
  state_ = AutoSaveDialogState::Init(minutes, enabled);
  Show();
}

void CAutoSaveDlg::Show() {
  showing_ = true;
  check_->setChecked(state_.checked);
  // Setting the text moves the cursor to the end, so it is replaced only when it differs, and
  // typing in the middle is not disturbed.
  if (edit_->text().toStdString() != state_.edit) edit_->setText(QString::fromStdString(state_.edit));
  showing_ = false;
}

void CAutoSaveDlg::Spin(int step) {
  state_.OnSpin(step);
  Show();
}

void CAutoSaveDlg::accept() {
  // Values set on the controls by code raise neither clicked nor textEdited, so the state is read
  // afresh before it is checked.
  state_.checked = check_->isChecked();
  state_.edit = edit_->text().toStdString();
  const std::optional<int32_t> minutes = state_.OnOk();
  if (!minutes) {
    prompter_.Message(std::string(kAutoSaveRangeText), "", PromptButtons::kOk, PromptIcon::kNone);
    edit_->setFocus();
    // Returning without QDialog::accept keeps the dialog open for a correction.
    return;
  }
  m_nMinutes = *minutes;
  m_bEnabled = state_.checked;
  QDialog::accept();
}

}  // namespace quorvex
