/*
 * Shows keys and idioms in two parallel lists, where one row number addresses both lists and the
 * loaded entries. Choosing a row in either list selects the same row in the other and fills both
 * fields. Typing a key drops the idiom selection, which decides whether the accept button copies
 * or searches. A shared flag silences the selection handlers while the code itself changes the
 * selection.
 */
#include "app/ui/idiom_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/quorvex_app.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {

namespace {
QString FromGbk(const std::string& gbk) { return QString::fromUtf8(gbk::ToUtf8(gbk).c_str()); }
}  // namespace

CIdiomDlg::CIdiomDlg(CQuorvexApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QString::fromUtf8("成语查询"));
  key_edit_ = new QLineEdit(this);
  key_edit_->setObjectName("key_1064");
  key_list_ = new QListWidget(this);
  key_list_->setObjectName("keys_1064");
  idiom_edit_ = new QLineEdit(this);
  idiom_edit_->setObjectName("idiom_1022");
  idiom_list_ = new QListWidget(this);
  idiom_list_->setObjectName("idioms_1022");
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QString::fromUtf8("拼音："), this), 0, 0);
  grid->addWidget(new QLabel(QString::fromUtf8("成语："), this), 0, 1);
  grid->addWidget(key_edit_, 1, 0);
  grid->addWidget(idiom_edit_, 1, 1);
  grid->addWidget(key_list_, 2, 0);
  grid->addWidget(idiom_list_, 2, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8("复 制[&Y]"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(QString::fromUtf8("取 消[&N]"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CIdiomDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CIdiomDlg::reject);
  connect(idiom_list_, &QListWidget::itemSelectionChanged, this, &CIdiomDlg::OnSelChangeIdiom);
  connect(key_list_, &QListWidget::itemSelectionChanged, this, &CIdiomDlg::OnSelEndOkKey);
  // textEdited fires for the user's typing but not for setText, so neither the upper-casing here
  // nor SelectBoth runs this handler again.
  connect(key_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The key field turns letters to upper case as they are typed.
    const int at = key_edit_->cursorPosition();
    // setText puts the cursor at the end; without restoring the position, typing in the middle of
    // the key would jump there.
    key_edit_->setText(text.toUpper());
    key_edit_->setCursorPosition(at);
    OnEditChangeKey();
  });
  // Comes last because it fills the lists created above.
  OnInitDialog();
}

void CIdiomDlg::OnInitDialog() {
  std::string bytes;
  const std::string path = app_.DataPath("cz\\cy.lib");
  idioms_.clear();
  // A missing or unreadable file leaves both lists empty, without a message.
  if (FileExists(path) && ReadFileToString(path, &bytes).ok()) idioms_ = LoadIdioms(bytes);
  // Both lists stay silent until the function returns, so clearing a selected row on a reload does
  // not run the handlers on half-filled lists.
  const QSignalBlocker quiet_keys(key_list_), quiet_idioms(idiom_list_);
  key_list_->clear();
  idiom_list_->clear();
  // Each entry adds one row to both lists, so row i is idioms_[i]. SelectBoth and accept rely on
  // this; sorting or filtering one list would break it.
  for (const IdiomEntry& e : idioms_) {
    key_list_->addItem(FromGbk(e.key));
    idiom_list_->addItem(FromGbk(e.idiom));
  }
}

void CIdiomDlg::SelectBoth(int row) {
  // setCurrentRow emits itemSelectionChanged, which would call back into this method through the
  // two handlers.
  selecting_ = true;
  key_list_->setCurrentRow(row);
  idiom_list_->setCurrentRow(row);
  if (row >= 0) {
    key_edit_->setText(key_list_->item(row)->text());
    idiom_edit_->setText(idiom_list_->item(row)->text());
  }
  selecting_ = false;
}

void CIdiomDlg::OnSelChangeIdiom() {
  if (selecting_) return;
  QListWidgetItem* item = idiom_list_->currentItem();
  // An item can stay current after its selection is cleared, so both are checked.
  if (item && item->isSelected()) SelectBoth(idiom_list_->row(item));
}

void CIdiomDlg::OnSelEndOkKey() {
  if (selecting_) return;
  QListWidgetItem* item = key_list_->currentItem();
  if (item && item->isSelected()) SelectBoth(key_list_->row(item));
}

// Without this, the accept button would copy the previously selected idiom instead of searching
// for the newly typed key.
void CIdiomDlg::OnEditChangeKey() {
  selecting_ = true;
  idiom_list_->clearSelection();
  idiom_list_->setCurrentRow(-1);
  idiom_edit_->clear();
  selecting_ = false;
}

void CIdiomDlg::accept() {
  QListWidgetItem* item = idiom_list_->currentItem();
  if (item && item->isSelected()) {
    const int row = idiom_list_->row(item);
    // Taken from the loaded entry, so text typed into the idiom field has no effect on what is
    // copied.
    QApplication::clipboard()->setText(FromGbk(idioms_[static_cast<size_t>(row)].idiom));
    QDialog::accept();
    return;
  }
  std::string typed;
  if (!gbk::FromUtf8(key_edit_->text().toStdString(), &typed).ok()) return;
  // The dialog stays open after a search: if the typed letters match row 7, this press selects it
  // and the next one copies its idiom. No match, or text that GBK cannot hold, changes nothing.
  if (std::optional<size_t> row = FindIdiomKey(idioms_, typed)) SelectBoth(static_cast<int>(*row));
}

}  // namespace quorvex
