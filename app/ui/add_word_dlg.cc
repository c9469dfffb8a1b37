/*
 * Offers candidate words in a list, lets the user edit the chosen one and appends it to a lexicon
 * file picked by the mode. The list only feeds the edit field, and accept() reads nothing but that
 * field. The caller must set m_szWord before the first show, because the candidates are computed
 * then and not in the constructor.
 */
#include "app/ui/add_word_dlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/add_word.h"
#include "app/lexicon_text.h"
#include "app/quorvex_app.h"
#include "platform/gbk.h"
#include "platform/prompter.h"

namespace quorvex {

namespace {
QString FromGbk(const std::string& gbk) { return QString::fromUtf8(gbk::ToUtf8(gbk).c_str()); }
}  // namespace

CAddWordDlg::CAddWordDlg(int16_t mode, CQuorvexApp& app, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_nMode(mode), app_(app), prompter_(prompter) {
  setWindowTitle(QString::fromUtf8("添加新词"));
  edit_ = new QLineEdit(this);
  edit_->setObjectName("word_1031");
  list_ = new QListWidget(this);
  list_->setObjectName("words_1031");
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8("添加[&Y]"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(QString::fromUtf8("关闭[&N]"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAddWordDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAddWordDlg::reject);
  // Choosing an entry of the list puts it into the edit field, as a simple combo box does.
  connect(list_, &QListWidget::currentTextChanged, edit_, &QLineEdit::setText);
  connect(list_, &QListWidget::itemDoubleClicked, this, &CAddWordDlg::accept);
}

void CAddWordDlg::showEvent(QShowEvent* event) {
  // The flag keeps a later show, after the dialog was hidden, from rebuilding the list and wiping
  // what the user typed.
  if (!initialised_) OnInitDialog();
  QDialog::showEvent(event);
}

void CAddWordDlg::OnInitDialog() {
  initialised_ = true;
  setWindowTitle(QString::fromUtf8(m_nMode != 0 ? "定义错词" : "添加新词"));
  std::vector<std::string> words = AddWordCandidates(m_szWord);
  // The order is that of the raw GBK bytes, since the words are converted to Unicode only when
  // they are added to the list.
  std::sort(words.begin(), words.end());
  list_->clear();
  for (const std::string& w : words) list_->addItem(FromGbk(w));
  // Making row 0 current emits currentTextChanged, which copies the first candidate into the edit
  // field; selectAll below then lets typing replace it. With no candidates the field is left
  // alone.
  if (list_->count() > 0) list_->setCurrentRow(0);
  edit_->setFocus();
  edit_->selectAll();
  m_szResult.clear();
}

void CAddWordDlg::accept() {
  std::string word;
  if (Status s = gbk::FromUtf8(edit_->text().toStdString(), &word); !s.ok()) {
    prompter_.Message("这个词不能写入词库：" + s.message(), "", PromptButtons::kOk, PromptIcon::kWarning);
    edit_->setFocus();
    return;
  }
  // The size is measured after conversion, in GBK bytes, where a Chinese character takes two: a
  // word of four such characters counts as 8.
  if (word.size() > kMaxAddWordBytes) {
    prompter_.Message("这个词太长，最多" + std::to_string(kMaxAddWordBytes) + "个字节。", "", PromptButtons::kOk,
                      PromptIcon::kWarning);
    edit_->setFocus();
    return;
  }
  if (!word.empty()) {
    const std::string path = app_.DataPath(AddWordFile(m_nMode));
    if (Status s = AppendLexiconLine(path, word); !s.ok()) {
      prompter_.Message("不能写入词库文件 " + path + "\n" + s.message(), "", PromptButtons::kOk, PromptIcon::kError);
      return;
    }
    // Reached only after the append succeeded, so a failed write does not report this word as
    // added.
    m_szResult = word;
  }
  QDialog::accept();
}

}  // namespace quorvex
