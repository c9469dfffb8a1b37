/*
 * Edits the application's list of user lexicons and the index of the one in use, with a snapshot
 * for undoing everything on Cancel. Row i of the list widget stands for m_userLibs[i], so each
 * change to one is matched in the other. Selecting a row puts that lexicon in use at once, which
 * is why code that alters the list widget blocks its signals first. OK needs no code here, since
 * the edits are already in the application.
 */
#include "app/ui/attach_user_lib_dlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lexicon_choice.h"
#include "app/quorvex_app.h"
#include "app/ui/add_user_lib_dlg.h"
#include "app/ui/yes_no_buttons.h"
#include "document/frame_title.h"
#include "platform/gbk.h"
#include "platform/prompter.h"

namespace quorvex {

namespace {
QString FromGbk(const std::string& gbk) { return QString::fromUtf8(gbk::ToUtf8(gbk).c_str()); }
QString Native(const std::string& path) { return QFile::decodeName(path.c_str()); }
constexpr const char kNoneInUse[] = "不使用";
}  // namespace

CAttachUserLibDlg::CAttachUserLibDlg(CQuorvexApp& app, Prompter& prompter, QWidget* parent)
    : QDialog(parent), app_(app), prompter_(prompter) {
  setWindowTitle(QString::fromUtf8("挂接用户库"));
  name_in_use_ = new QLabel(this);
  name_in_use_->setObjectName("name_1024");
  path_in_use_ = new QLabel(this);
  path_in_use_->setObjectName("path_1025");
  m_listLibs = new QListWidget(this);
  m_listLibs->setObjectName("libs_1022");
  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(name);
    // Enter should not press one of these side buttons, which act on the list immediately.
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* add = button("增加库", "add_40061");
  QPushButton* remove = button("删除库", "remove_40062");
  QPushButton* none = button("不选用", "none_40063");
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8("使用用户库："), this), 0, 0);
  grid->addWidget(name_in_use_, 0, 1);
  grid->addWidget(path_in_use_, 1, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("可选择的用户库："), this), 2, 0, 1, 2);
  grid->addWidget(m_listLibs, 3, 0, 4, 2);
  grid->addWidget(add, 3, 2);
  grid->addWidget(remove, 4, 2);
  grid->addWidget(none, 5, 2);
  QDialogButtonBox* buttons = YesNoButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  connect(add, &QPushButton::clicked, this, &CAttachUserLibDlg::OnAddLib);
  connect(remove, &QPushButton::clicked, this, &CAttachUserLibDlg::OnRemoveLib);
  connect(none, &QPushButton::clicked, this, &CAttachUserLibDlg::OnNoLib);
  connect(m_listLibs, &QListWidget::itemSelectionChanged, this, &CAttachUserLibDlg::OnSelchangeLibList);
  OnInitDialog();
}

// Takes the snapshot that reject() restores, so it has to run before any edit. A second call later
// would replace the snapshot with the edited state.
void CAttachUserLibDlg::OnInitDialog() {
  m_savedLibs = app_.m_userLibs;
  m_nSavedInUse = app_.m_nUserLibInUse;
  const QSignalBlocker quiet(m_listLibs);
  m_listLibs->clear();
  for (const UserLexiconEntry& e : app_.m_userLibs) m_listLibs->addItem(FromGbk(e.szName));
  ShowInUse();
}

void CAttachUserLibDlg::ShowInUse() {
  const int in_use = app_.m_nUserLibInUse;
  // An index of -1, or one past the end of the list, is shown as no lexicon in use.
  if (in_use < 0 || in_use >= static_cast<int>(app_.m_userLibs.size())) {
    name_in_use_->setText(QString::fromUtf8(kNoneInUse));
    path_in_use_->clear();
    return;
  }
  const UserLexiconEntry& e = app_.m_userLibs[static_cast<size_t>(in_use)];
  name_in_use_->setText(FromGbk(e.szName));
  path_in_use_->setText(Native(e.szPath));
}

bool CAttachUserLibDlg::IsPathListed(const std::string& path) const { return IsUserLibPathListed(app_.m_userLibs, path); }
bool CAttachUserLibDlg::IsNameListed(const std::string& name) const { return IsUserLibNameListed(app_.m_userLibs, name); }

// Nothing changes until the user has confirmed and both the path and the name have proved new to
// the list; each earlier return leaves the application untouched.
void CAttachUserLibDlg::OnAddLib() {
  CAddUserLibDlg add(prompter_, this);
  if (add.exec() != QDialog::Accepted) return;
  const std::string path = add.m_strLibPath, name = add.m_strLibName;
  if (prompter_.Message("文件 " + path + " 将被排序并整理，是否继续?", kProductCaption, PromptButtons::kYesNo,
                        PromptIcon::kQuestion) != PromptAnswer::kYes)
    return;
  if (IsPathListed(path)) {
    prompter_.Message("库文件 " + path + " 已添加!", kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  if (IsNameListed(name)) {
    prompter_.Message("文件 " + gbk::ToUtf8(name) + " 已存在!", kProductCaption, PromptButtons::kOk,
                      PromptIcon::kWarning);
    return;
  }
  app_.m_userLibs.push_back({name, path});
  // The new row goes last, as the entry did in m_userLibs. With signals blocked, adding it does
  // not change which lexicon is in use.
  const QSignalBlocker quiet(m_listLibs);
  m_listLibs->addItem(FromGbk(name));
}

void CAttachUserLibDlg::OnRemoveLib() {
  const int row = m_listLibs->currentRow();
  // The row test comes first because currentItem() is null when there is no current row. The
  // selection test matters since a row can stay current after clearSelection().
  if (row < 0 || row >= static_cast<int>(app_.m_userLibs.size()) || !m_listLibs->currentItem()->isSelected()) return;
  // The index is dropped whichever entry goes, because erasing shifts the later ones down. With
  // index 2 in use, removing row 0 would otherwise leave 2 pointing at the entry that used to be
  // 3.
  app_.m_nUserLibInUse = -1;
  app_.m_userLibs.erase(app_.m_userLibs.begin() + row);
  {
    // Taking the row out can move the selection to a neighbour, and OnSelchangeLibList would then
    // put that lexicon in use.
    const QSignalBlocker quiet(m_listLibs);
    // takeItem gives up ownership of the item, so it must be deleted here.
    delete m_listLibs->takeItem(row);
    m_listLibs->clearSelection();
  }
  ShowInUse();
}

void CAttachUserLibDlg::OnNoLib() {
  // Only the index is cleared; the attached entries stay in the list.
  app_.m_nUserLibInUse = -1;
  ShowInUse();
}

// The row is used directly as the index into m_userLibs. When the selection has been cleared, the
// lexicon in use stays as it was.
void CAttachUserLibDlg::OnSelchangeLibList() {
  const int row = m_listLibs->currentRow();
  if (row < 0 || row >= static_cast<int>(app_.m_userLibs.size()) || !m_listLibs->currentItem()->isSelected()) return;
  app_.m_nUserLibInUse = row;
  ShowInUse();
}

// QDialog also comes here for Esc and for the window's close button, so these undo the edits too.
// List and index are restored together because the index has meaning only for the list it was
// saved with.
void CAttachUserLibDlg::reject() {
  app_.m_nUserLibInUse = m_nSavedInUse;
  app_.m_userLibs = m_savedLibs;
  QDialog::reject();
}

}  // namespace quorvex
