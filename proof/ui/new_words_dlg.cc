/*
 * Offers a run's collected words in a candidate list, lets the user move them into a second list,
 * and appends that second list to the user lexicon. The first show reads the words, filters them
 * by the host's threshold and removes the scratch file. Each item carries its word as GBK bytes
 * beside the displayed text, and sorting, moving and saving read those bytes. The lexicon is
 * touched only on saving, so cancelling discards the choice, and the scratch file is already gone
 * by then.
 */
#include "proof/ui/new_words_dlg.h"

#include <QByteArray>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/gbk.h"
#include "platform/prompter.h"
#include "proof/new_word_scratch.h"
#include "proof/new_words_host.h"
#include "proof/new_words.h"

namespace quorvex {

namespace {

// Reads the stored GBK bytes rather than the displayed text, so a word is saved as it was
// collected, with no conversion back from Unicode.
std::string ItemWord(const QListWidgetItem* item) {
  const QByteArray bytes = item->data(Qt::UserRole).toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Push buttons in a QDialog are auto-default, so Enter would press whichever has the focus. With
  // this off, Enter goes to the save button, which the constructor makes the default.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CNewWordsDlg::CNewWordsDlg(NewWordsHost* host, std::string scratch_file, Prompter* prompter, QWidget* parent)
    : CNewWordsDlg(host, CollectedNewWords{std::move(scratch_file), {}, Status::Ok()}, prompter, parent) {}

CNewWordsDlg::CNewWordsDlg(NewWordsHost* host, CollectedNewWords collected, Prompter* prompter, QWidget* parent)
    : QDialog(parent), host_(host), collected_(std::move(collected)), prompter_(prompter) {
  setWindowTitle(QString::fromUtf8("提取生词"));
  candidates_ = new QListWidget(this);
  candidates_->setObjectName("candidates_1058");
  user_words_ = new QListWidget(this);
  user_words_->setObjectName("user_words_1023");

  QPushButton* add_one = Button("[&I]加  入->", "add_one_1059", this);
  QPushButton* add_all = Button("[&A]全加入=》", "add_all_1060", this);
  QPushButton* remove_one = Button("<-去  除[&D]", "remove_one_40065", this);
  QPushButton* remove_all = Button("《=全去除[&R]", "remove_all_1026", this);
  QPushButton* ok = Button("[&Y]保存", "ok", this);
  QPushButton* cancel = Button("[&N]取消", "cancel", this);
  ok->setDefault(true);

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton* b : {add_one, add_all, remove_one, remove_all}) moves->addWidget(b);
  moves->addStretch();
  moves->addWidget(ok);
  moves->addWidget(cancel);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QString::fromUtf8("处理词条："), this), 0, 0);
  grid->addWidget(new QLabel(QString::fromUtf8("用户词条："), this), 0, 2);
  grid->addWidget(candidates_, 1, 0);
  grid->addLayout(moves, 1, 1);
  grid->addWidget(user_words_, 1, 2);

  connect(add_one, &QPushButton::clicked, this, &CNewWordsDlg::OnAddOne);
  connect(add_all, &QPushButton::clicked, this, &CNewWordsDlg::OnAddAll);
  connect(remove_one, &QPushButton::clicked, this, &CNewWordsDlg::OnRemoveOne);
  connect(remove_all, &QPushButton::clicked, this, &CNewWordsDlg::OnRemoveAll);
  connect(ok, &QPushButton::clicked, this, &CNewWordsDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &CNewWordsDlg::OnCancel);
  // The mouse press has already made the item current, so the slots that act on the current row
  // move the item that was double-clicked.
  connect(candidates_, &QListWidget::itemDoubleClicked, this, [this] { OnAddOne(); });
  connect(user_words_, &QListWidget::itemDoubleClicked, this, [this] { OnRemoveOne(); });
}

void CNewWordsDlg::showEvent(QShowEvent* event) {
  if (!initialised_) OnInitDialog();
  QDialog::showEvent(event);
}

void CNewWordsDlg::OnInitDialog() {
  if (initialised_) return;
  // Set before the message below, so a second call made while that message is open returns at once
  // instead of filling the list twice.
  initialised_ = true;
  // The words must be read before either Remove call, because the scratch file may hold them.
  const std::vector<std::string> collected = collected_.Words();
  if (!collected_.failure.ok() && prompter_) {
    prompter_->Message(kNewWordsKeptInMemoryText + collected_.failure.message(), "", PromptButtons::kOk,
                       PromptIcon::kWarning);
  }
  if (collected.empty()) {
    NewWordScratch::Remove(collected_.file);
    return;
  }
  // The host hands out a reference, so a threshold such as 0 or -3 is also corrected to 1 in the
  // host's own setting. Without a host it is 1.
  int threshold = host_ ? host_->NewWordThreshold() : 1;
  if (threshold <= 0) {
    threshold = 1;
    if (host_) host_->NewWordThreshold() = 1;
  }
  // Words that differ only in case count as one: whichever spelling comes first in the selection
  // is listed and the later ones are skipped.
  for (const std::string& w : SelectNewWordCandidates(collected, threshold)) {
    if (!IsListed(w)) InsertSorted(candidates_, w);
  }
  NewWordScratch::Remove(collected_.file);
}

// Stops at the first word that is not smaller: inserting "b" into "a", "c" passes row 0 and lands
// at row 1. std::string compares bytes as unsigned, so GBK lead bytes sort after ASCII.
void CNewWordsDlg::InsertSorted(QListWidget* list, const std::string& word) {
  // Sorted by the GBK bytes, as the lists have always shown their words.
  int row = 0;
  while (row < list->count() && ItemWord(list->item(row)) < word) ++row;
  auto* item = new QListWidgetItem(QString::fromUtf8(gbk::ToUtf8(word).c_str()));
  item->setData(Qt::UserRole, QByteArray(word.data(), static_cast<int>(word.size())));
  list->insertItem(row, item);
}

// A row of -1, which currentRow gives when nothing is current, does nothing. takeItem passes
// ownership to the caller, so the old item is freed here and InsertSorted builds a new one.
void CNewWordsDlg::Move(QListWidget* from, QListWidget* to, int row) {
  if (row < 0 || row >= from->count()) return;
  std::unique_ptr<QListWidgetItem> item(from->takeItem(row));
  InsertSorted(to, ItemWord(item.get()));
}

void CNewWordsDlg::OnAddOne() { Move(candidates_, user_words_, candidates_->currentRow()); }

void CNewWordsDlg::OnAddAll() {
  // Runs from the last row up, because each move shortens the list. Counting upwards with three
  // rows, taking row 0 would shift the others and the next step would skip one.
  for (int row = candidates_->count() - 1; row >= 0; --row) Move(candidates_, user_words_, row);
}

void CNewWordsDlg::OnRemoveOne() { Move(user_words_, candidates_, user_words_->currentRow()); }

void CNewWordsDlg::OnRemoveAll() {
  for (int row = user_words_->count() - 1; row >= 0; --row) Move(user_words_, candidates_, row);
}

void CNewWordsDlg::OnOK() {
  if (!host_) return;
  const std::string path = host_->DataPath(kUserLibFile);
  Status status;
  // Only a completed append closes the dialog. The other results leave both lists as they are, so
  // the user can try again or cancel.
  switch (AppendToUserLib(path, UserWords(), &status)) {
    case UserLibAppend::Appended:
      accept();
      return;
    case UserLibAppend::Missing:
      return;  // nothing written, the dialog stays open
    case UserLibAppend::Failed:
      if (prompter_) {
        prompter_->Message("用户词库不能保存：" + status.message(), "", PromptButtons::kOk, PromptIcon::kWarning);
      }
      return;
  }
}

void CNewWordsDlg::OnCancel() { reject(); }

bool CNewWordsDlg::IsListed(const std::string& word) const { return ListHoldsWord(Candidates(), word); }

std::vector<std::string> CNewWordsDlg::Words(const QListWidget* list) {
  std::vector<std::string> out;
  for (int row = 0; row < list->count(); ++row) out.push_back(ItemWord(list->item(row)));
  return out;
}

std::vector<std::string> CNewWordsDlg::Candidates() const { return Words(candidates_); }
std::vector<std::string> CNewWordsDlg::UserWords() const { return Words(user_words_); }

}  // namespace quorvex
