/*
 * Runs the dialog that sets up a batch find: the keyword-list file and what to do with the hits.
 * Its choices live in a Members object outside the dialog, which fills the widgets at opening and
 * takes them back on OK. The file chosen by browsing also goes into the find settings, from which
 * the next opening takes its path.
 */
#include "proof/ui/batch_find_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "platform/prompter.h"
#include "proof/find_texts.h"
#include "proof/run_texts.h"

namespace quorvex {

namespace {

// The folder a browse starts in: m_szFindDir itself when it is a folder, else its folder.
std::string FolderOf(const std::string& path) {
  // An empty path gives no start folder. The error_code form of is_directory returns false on
  // failure instead of throwing, and the parent folder is then used.
  if (path.empty()) return {};
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path;
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

// One static object for the whole process, so choices kept in it outlast the dialog.
CBatchFindDlg::Members& CBatchFindDlg::ProgramMembers() {
  static Members members;
  return members;
}

// Both references are kept, not copied, so the two objects must outlive the dialog. The widgets
// belong to their Qt parents and need no delete.
CBatchFindDlg::CBatchFindDlg(Members& members, FindSettings& find, Prompter& prompter, QWidget* parent)
    : QDialog(parent), members_(members), find_(find), prompter_(prompter) {
  setWindowTitle(QStringLiteral("成批查找"));
  auto* layout = new QVBoxLayout(this);

  auto* group = new QGroupBox(QStringLiteral("查找库文件"), this);
  auto* row = new QHBoxLayout(group);
  lib_path_ = new QLineEdit(group);
  lib_path_->setObjectName("lib_path");  // 1011
  lib_path_->setMinimumWidth(320);
  auto* browse = new QPushButton(QStringLiteral("浏览[&L]"), group);
  browse->setObjectName("browse");  // 1027
  row->addWidget(lib_path_);
  row->addWidget(browse);
  layout->addWidget(group);

  mark_ = new QCheckBox(QStringLiteral("在文件中标记查到的词"), this);
  mark_->setObjectName("mark");  // 1028
  pos_file_ = new QCheckBox(QStringLiteral("生成关键词位置文件"), this);
  pos_file_->setObjectName("pos_file");  // 1061
  real_page_ = new QCheckBox(QStringLiteral("使用实际页码"), this);
  real_page_->setObjectName("real_page");  // 1029
  pos_path_ = new QLabel(this);
  pos_path_->setObjectName("pos_path");  // 1056
  // Keeps Qt from reading markup into characters of a path.
  pos_path_->setTextFormat(Qt::PlainText);
  layout->addWidget(mark_);
  layout->addWidget(pos_file_);
  layout->addWidget(real_page_);
  layout->addWidget(pos_path_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* start = buttons->addButton(QStringLiteral("开始[&S]"), QDialogButtonBox::AcceptRole);
  start->setDefault(true);
  buttons->addButton(QStringLiteral("取消[&C]"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);

  connect(browse, &QPushButton::clicked, this, &CBatchFindDlg::OnBrowse);
  connect(pos_file_, &QCheckBox::clicked, this, &CBatchFindDlg::OnPositionFileClicked);
  // Goes to OnOK rather than straight to accept(), so that the check there can keep the dialog
  // open.
  connect(buttons, &QDialogButtonBox::accepted, this, &CBatchFindDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Must come last, since it writes to widgets made above.
  OnInitDialog();
}

void CBatchFindDlg::OnInitDialog() {
  // The path of the find settings replaces the one remembered in the members, even if that was
  // typed by hand.
  members_.m_strLibPath = find_.findDirPath;
  lib_path_->setText(QString::fromStdString(members_.m_strLibPath));
  mark_->setChecked(members_.m_bMark);
  pos_file_->setChecked(members_.m_bPosFile);
  real_page_->setChecked(members_.m_bRealPage);
  pos_path_->setText(QString::fromStdString(members_.m_strPosPath));
  // Set here as well because setChecked does not emit clicked, so OnPositionFileClicked does not
  // run at opening.
  real_page_->setEnabled(members_.m_bPosFile);
  pos_path_->setEnabled(members_.m_bPosFile);
}

// Stores the chosen file at once, so it stays in the find settings even when the dialog is then
// cancelled. Cancelling the file dialog changes nothing.
void CBatchFindDlg::OnBrowse() {
  FileDialogRequest request;
  request.start_folder = FolderOf(find_.findDirPath);
  request.filters = {{"所有文件(*.*)", "*"}};
  const std::optional<std::string> chosen = prompter_.GetOpenFileName(request);
  if (!chosen) return;
  members_.m_strLibPath = *chosen;
  lib_path_->setText(QString::fromStdString(*chosen));
  find_.findDir = *chosen;
  find_.findDirPath = *chosen;
}

// The real-page box and the path label matter only with a position file, so they follow this box.
void CBatchFindDlg::OnPositionFileClicked() {
  members_.m_bPosFile = pos_file_->isChecked();
  real_page_->setEnabled(members_.m_bPosFile);
  pos_path_->setEnabled(members_.m_bPosFile);
}

// A search that neither marks nor writes a file would leave no result, so at least one box is
// required. Otherwise the message is shown and the dialog stays open with nothing stored.
void CBatchFindDlg::OnOK() {
  const bool mark = mark_->isChecked(), pos_file = pos_file_->isChecked();
  if (!mark && !pos_file) {
    prompter_.Message(kBatchFindNoTaskText, kRunCaption, PromptButtons::kOk, PromptIcon::kNone);
    return;
  }
  members_.m_bMark = mark;
  members_.m_bPosFile = pos_file;
  members_.m_bRealPage = real_page_->isChecked();
  // Takes the edit field's text, which may have been typed and is not checked here for existence.
  members_.m_strLibPath = lib_path_->text().toStdString();
  accept();
}

}  // namespace quorvex
