/*
 * Collects an ordered list of page files and a target name, then joins them on OK. The list widget
 * is itself the model: its item texts hold the paths, its row order is the merge order, and
 * Files() reads both back when the merge runs. The target name sits in the line edit and in
 * m_strMergedName; adding a first file or browsing sets both, while typed text reaches the member
 * only in accept(). The dialog closes with success only after the merge reports that it was
 * written.
 */
#include "app/ui/merge_s2_dlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/frame_title.h"
#include "page/page_merge.h"

namespace quorvex {

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Paths are byte strings in the file system's encoding. This makes display text of them, and
// encodeName() in Files() and accept() turns it back.
QString Native(const std::string& path) { return QFile::decodeName(path.c_str()); }
constexpr int kMergedNameChars = 512;
}  // namespace

std::vector<FileFilter> MergeFileFilters() {
  return {
      {"所有大样(*.s2;*.s72;*.ps2;*.s92;*.s2a;*.s2k;*.mps)", "*.s2;*.s72;*.ps2;*.s92;*.s2a;*.s2k;*.mps"},
      {"S2文件", "*.s2"},
      {"S72文件", "*.s72"},
      {"S92文件", "*.s92"},
      {"PS2文件", "*.ps2"},
      {"MPS文件", "*.mps"},
      {"所有文件 (*.*)", "*.*"},
  };
}

CMergeS2Dlg::CMergeS2Dlg(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
  setWindowTitle(U("S2文件合并"));
  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(U(text), this);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter could press one of these instead of OK.
    b->setAutoDefault(false);
    return b;
  };
  name_ = new QLineEdit(this);
  name_->setObjectName("name_1077");
  // The limit counts UTF-16 units, not encoded bytes, and holds for setText() as well as for
  // typing.
  name_->setMaxLength(kMergedNameChars);
  m_btnBrowse = button("浏览", "browse_1078");
  m_lbFiles = new QListWidget(this);
  m_lbFiles->setObjectName("files_1079");
  m_btnAdd = button("增加", "add_40065");
  m_btnDelete = button("删除", "delete_40066");
  m_btnMoveUp = button("上移", "up_1080");
  m_btnMoveDown = button("下移", "down_40067");

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(U("合并后文件名"), this), 0, 0, 1, 2);
  top->addWidget(name_, 1, 0);
  top->addWidget(m_btnBrowse, 1, 1);
  auto* order = new QGroupBox(U("文件顺序"), this);
  auto* order_layout = new QGridLayout(order);
  order_layout->addWidget(m_lbFiles, 0, 0, 5, 1);
  order_layout->addWidget(m_btnAdd, 0, 1);
  order_layout->addWidget(m_btnDelete, 1, 1);
  order_layout->addWidget(m_btnMoveUp, 2, 1);
  order_layout->addWidget(m_btnMoveDown, 3, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(U("确定"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(U("取消"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(order);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CMergeS2Dlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CMergeS2Dlg::reject);
  connect(m_btnAdd, &QPushButton::clicked, this, &CMergeS2Dlg::OnAdd);
  connect(m_btnDelete, &QPushButton::clicked, this, &CMergeS2Dlg::OnDelete);
  connect(m_btnMoveUp, &QPushButton::clicked, this, &CMergeS2Dlg::OnMoveUp);
  connect(m_btnMoveDown, &QPushButton::clicked, this, &CMergeS2Dlg::OnMoveDown);
  connect(m_btnBrowse, &QPushButton::clicked, this, &CMergeS2Dlg::OnBrowse);
}

std::vector<std::string> CMergeS2Dlg::Files() const {
  std::vector<std::string> files;
  for (int i = 0; i < m_lbFiles->count(); ++i)
    files.push_back(QFile::encodeName(m_lbFiles->item(i)->text()).toStdString());
  return files;
}

void CMergeS2Dlg::OnAdd() {
  FileDialogRequest request;
  request.filters = MergeFileFilters();
  request.default_suffix = "s2";
  request.confirm_overwrite = false;
  std::optional<std::string> path = prompter_.GetOpenFileName(request);
  if (!path) return;
  m_lbFiles->addItem(Native(*path));
  // A name is proposed only when the list goes from empty to one file, so later additions keep
  // what the user typed. Duplicates are not filtered: a file picked twice is listed twice.
  if (m_lbFiles->count() == 1) {
    m_strMergedName = MergedFileName(*path);
    name_->setText(Native(m_strMergedName));
  }
}

void CMergeS2Dlg::OnDelete() {
  const int row = m_lbFiles->currentRow();
  // currentItem() is null when there is no current row, so the row test has to come first. A row
  // can be current without being selected, and then nothing is deleted.
  if (row < 0 || !m_lbFiles->currentItem()->isSelected()) return;
  // takeItem() hands ownership to the caller, so the item has to be deleted here.
  delete m_lbFiles->takeItem(row);
}

// Takes the item out and inserts it at `other`, which for neighbouring rows equals an exchange:
// with A, B, C, Swap(0, 1) leaves B, C and then B, A, C. Callers check the range. The moved item
// becomes current again, so repeated clicks carry it further.
void CMergeS2Dlg::Swap(int row, int other) {
  QListWidgetItem* item = m_lbFiles->takeItem(row);
  m_lbFiles->insertItem(other, item);
  m_lbFiles->setCurrentRow(other);
}

void CMergeS2Dlg::OnMoveUp() {
  const int row = m_lbFiles->currentRow();
  if (row <= 0 || !m_lbFiles->currentItem()->isSelected()) return;
  Swap(row, row - 1);
}

void CMergeS2Dlg::OnMoveDown() {
  const int row = m_lbFiles->currentRow();
  // The last row cannot go down: with three files, row 2 gives 2 + 1 >= 3 and returns.
  if (row < 0 || row + 1 >= m_lbFiles->count() || !m_lbFiles->currentItem()->isSelected()) return;
  Swap(row, row + 1);
}

void CMergeS2Dlg::OnBrowse() {
  FileDialogRequest request;
  request.filters = MergeFileFilters();
  request.default_suffix = "s2";
  request.confirm_overwrite = true;
  request.initial_name = m_strMergedName;
  std::optional<std::string> path = prompter_.GetSaveFileName(request);
  if (!path) return;
  m_strMergedName = *path;
  name_->setText(Native(m_strMergedName));
}

bool CMergeS2Dlg::MergePageFiles(const std::string& name) {
  // The qualifier is needed: the member of the same name would hide the free function.
  if (Status s = quorvex::MergePageFiles(Files(), name); !s.ok()) {
    prompter_.Message(s.message(), kProductCaption, PromptButtons::kOk, PromptIcon::kError);
    return false;
  }
  prompter_.Message(MergeDoneText(name), kProductCaption, PromptButtons::kOk, PromptIcon::kInformation);
  return true;
}

void CMergeS2Dlg::accept() {
  // The field is read again here, so typed changes win over the name stored by OnAdd() or
  // OnBrowse().
  m_strMergedName = QFile::encodeName(name_->text()).toStdString();
  if (m_strMergedName.empty()) {
    prompter_.Message("请输入合并后生成的文件名!", kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  if (MergePageFiles(m_strMergedName)) QDialog::accept();
}

}  // namespace quorvex
