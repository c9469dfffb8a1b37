/*
 * Collects a display name and a file path for a lexicon and closes as accepted only once both pass
 * the checks. Browsing merely fills the path field; accept() copies the fields into the public
 * members through TakeFields and then hands those members to CheckNewUserLib. The caller reads the
 * two members after exec() returns Accepted.
 */
#include "app/ui/add_user_lib_dlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lexicon_choice.h"
#include "app/ui/yes_no_buttons.h"
#include "document/frame_title.h"
#include "platform/gbk.h"
#include "platform/prompter.h"

namespace quorvex {

CAddUserLibDlg::CAddUserLibDlg(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
  setWindowTitle(QString::fromUtf8("增加用户库"));
  name_ = new QLineEdit(this);
  name_->setObjectName("name_1020");
  path_ = new QLineEdit(this);
  path_->setObjectName("path_1012");
  auto* browse = new QPushButton(QString::fromUtf8("浏览[&B]"), this);
  browse->setObjectName("browse_40061");
  // Push buttons in a QDialog are auto-default, so without this Enter could open the file dialog
  // instead of confirming.
  browse->setAutoDefault(false);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8("名称："), this), 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("位置："), this), 1, 0);
  grid->addWidget(path_, 1, 1);
  grid->addWidget(browse, 1, 2);
  QDialogButtonBox* buttons = YesNoButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  connect(browse, &QPushButton::clicked, this, &CAddUserLibDlg::OnBrowse);
}

void CAddUserLibDlg::OnBrowse() {
  FileDialogRequest request;
  request.filters = {{"所有文件(*.*)", "*.*"}};
  request.confirm_overwrite = true;
  std::optional<std::string> path = prompter_.GetOpenFileName(request);
  if (!path) return;
  m_strLibPath = *path;
  path_->setText(QFile::decodeName(m_strLibPath.c_str()));
}

// The path becomes native file-name bytes and the name GBK, so the two members differ in encoding.
// The path is stored first: when the name fails to convert, m_strLibPath is already updated while
// m_strLibName keeps its earlier value.
bool CAddUserLibDlg::TakeFields() {
  m_strLibPath = QFile::encodeName(path_->text()).toStdString();
  std::string name;
  if (Status s = gbk::FromUtf8(name_->text().toStdString(), &name); !s.ok()) {
    prompter_.Message("库文件的使用名称不能写成GBK文字：" + s.message(), kProductCaption, PromptButtons::kOk,
                      PromptIcon::kWarning);
    name_->setFocus();
    return false;
  }
  m_strLibName = name;
  return true;
}

void CAddUserLibDlg::accept() {
  if (!TakeFields()) return;
  const NewUserLibCheck check = CheckNewUserLib(m_strLibPath, m_strLibName);
  if (check == NewUserLibCheck::kOk) {
    QDialog::accept();
    return;
  }
  prompter_.Message(NewUserLibCheckText(check), kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
  if (check == NewUserLibCheck::kNoName) {
    // The path as a name the user may accept or change.
    name_->setText(path_->text());
    name_->setFocus();
    // With the whole proposal selected, typing replaces it; the next OK runs every check again.
    name_->selectAll();
  }
}

}  // namespace quorvex
