/*
 * Shows one mark's word and suggestions in a modeless popup and turns button presses into requests
 * to a SuggestOwner. ShowMark fills the fields, which the user may then edit; the save and rewrite
 * actions read them back through Field as GBK. Moving between marks and stopping go through Post
 * and run in a later event-loop turn, while saving and rewriting call the owner directly. The
 * owner also supplies the library paths, the prompter and the state that UpdateEnabling reads.
 */
#include "proof/ui/suggest_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPushButton>
#include <QTimer>

#include "document/frame_title.h"
#include "platform/gbk.h"
#include "platform/prompter.h"
#include "proof/new_words.h"

namespace quorvex {

namespace {

// A template rectangle in dialog units of the popup's 9-point face (1.5 pixels a unit).
QRect Template(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2); }

QString FromGbk(const std::string& gbk) { return QString::fromStdString(gbk::ToUtf8(gbk)); }

// The message for a lexicon file that did not take a line, or "" when it did.
std::string AppendFailure(const std::string& path, const std::string& line) {
  // Only the failed case needs the status text, so it leaves the switch for the common return
  // below; the two other cases return at once.
  Status status;
  switch (AppendToUserLib(path, {line}, &status)) {
    case UserLibAppend::Appended:
      return "";
    case UserLibAppend::Missing:
      return "找不到词库文件 " + path + "，没有保存。";
    case UserLibAppend::Failed:
      break;
  }
  return "不能写入词库文件 " + path + "：" + status.message();
}

}  // namespace

CSuggestDlg::CSuggestDlg(SuggestOwner& owner) : QDialog(nullptr), owner_(owner) {
  setWindowTitle(QString::fromUtf8("修改建议"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(false);
  // Closing does not delete the popup, so its holder can show it again and must free it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(168 * 3 / 2, 125 * 3 / 2);
  auto* word_label = new QLabel(QString::fromUtf8("错词："), this);
  word_label->setGeometry(Template(3, 8, 25, 9).adjusted(0, -3, 0, 3));
  word_ = new QLineEdit(this);
  word_->setGeometry(Template(29, 4, 80, 18));
  auto* sugg_label = new QLabel(QString::fromUtf8("建议："), this);
  sugg_label->setGeometry(Template(3, 30, 24, 10).adjusted(0, -3, 0, 3));
  suggestion_ = new QLineEdit(this);
  suggestion_->setGeometry(Template(29, 26, 80, 18));
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setGeometry(Template(5, 50, 105, 71));
  colour_ = new QLabel(this);
  colour_->setAlignment(Qt::AlignCenter);
  colour_->setGeometry(Template(116, 4, 47, 13));
  auto make = [this](const char* text, int id, int y) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setGeometry(Template(116, y, 48, 15));
    b->setProperty("controlId", id);
    // Without this, QDialog would let Enter press whichever button has the focus; now Enter goes
    // to the default one, the next mark.
    b->setAutoDefault(false);
    return b;
  };
  prev_ = make("上一处[&P]", kPrev, 22);
  next_ = make("下一处[&N]", kNext, 39);
  next_->setDefault(true);
  save_word_ = make("存  词[&S]", kSaveWord, 56);
  rewrite_ = make("改写小样[&W]", kRewrite, 73);
  save_suggestion_ = make("保存建议[&U]", kSaveSuggestion, 90);
  stop_ = make("终  止[&C]", kStop, 107);
  connect(prev_, &QPushButton::clicked, this, &CSuggestDlg::OnPrev);
  connect(next_, &QPushButton::clicked, this, &CSuggestDlg::OnNext);
  connect(stop_, &QPushButton::clicked, this, &CSuggestDlg::OnStop);
  connect(save_word_, &QPushButton::clicked, this, &CSuggestDlg::OnSaveWord);
  connect(save_suggestion_, &QPushButton::clicked, this, &CSuggestDlg::OnSaveSuggestion);
  connect(rewrite_, &QPushButton::clicked, this, &CSuggestDlg::OnRewrite);
  // Choosing a list line copies it to the suggestion field. The signal carries an empty text when
  // no line is current, and that leaves the field alone.
  connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) suggestion_->setText(text);
  });
  UpdateEnabling();
}

// Looks up by the id stored in the controlId property; an id that belongs to no button gives null.
QPushButton* CSuggestDlg::button(int id) const {
  for (QPushButton* b : {prev_, next_, save_word_, rewrite_, save_suggestion_, stop_})
    if (b->property("controlId").toInt() == id) return b;
  return nullptr;
}

QString CSuggestDlg::colour_name() const { return colour_->text(); }

void CSuggestDlg::UpdateEnabling() {
  prev_->setEnabled(!owner_.WalkActive());
  rewrite_->setEnabled(owner_.HasSourceText());
}

void CSuggestDlg::ShowMark(const MarkRecord& record) {
  word_->setText(FromGbk(record.word));
  colour_->setText(QString::fromUtf8(record.IsError() ? "红色" : "粉红色"));
  list_->clear();
  for (const std::string& s : record.sugg)
    if (!s.empty()) list_->addItem(FromGbk(s));
  if (list_->count() > 0) list_->setCurrentRow(0);
  suggestion_->setText(FromGbk(record.sugg[0]));
  UpdateEnabling();
}

// On failure the output string is left untouched and the user has already been told, so callers
// just return. Text that converts but is too long is cut, not refused.
bool CSuggestDlg::Field(QLineEdit* edit, std::string* gbk) {
  std::string bytes;
  if (!gbk::FromUtf8(edit->text().toStdString(), &bytes).ok()) {
    owner_.prompter().Message("“" + edit->text().toStdString() + "”中有不能用GB码表示的字符。", kProductCaption,
                              PromptButtons::kOk, PromptIcon::kWarning);
    return false;
  }
  *gbk = FitField(bytes, MarkRecord::kWordBytes);
  return true;
}

bool CSuggestDlg::WordField(std::string* gbk) { return Field(word_, gbk); }
bool CSuggestDlg::SuggestionField(std::string* gbk) { return Field(suggestion_, gbk); }

// The lambda holds the owner's pointer rather than this, so the queued call does not depend on the
// popup. The context object makes Qt drop the call if it is destroyed first.
void CSuggestDlg::Post(void (SuggestOwner::*call)()) {
  SuggestOwner* owner = &owner_;
  QTimer::singleShot(0, owner_.owner_object(), [owner, call] { (owner->*call)(); });
}

void CSuggestDlg::OnPrev() {
  // The state is read afresh, since a walk may have started after the button was last enabled, and
  // this method can also be called without a press.
  UpdateEnabling();
  if (!prev_->isEnabled()) return;
  Post(&SuggestOwner::OnPopupPrevMark);
}

// Unlike the step back, this one has no enabled test: going forward is allowed during a walk.
void CSuggestDlg::OnNext() {
  UpdateEnabling();
  Post(&SuggestOwner::OnPopupNextMark);
}

void CSuggestDlg::OnStop() {
  Post(&SuggestOwner::OnCheckFinished);
  // The cast gives null when the owner's object is not a widget, and then the focus stays where it
  // is.
  if (QWidget* view = qobject_cast<QWidget*>(owner_.owner_object())) view->setFocus();
}

// QDialog's own reject is not called, so Esc does not hide the popup by itself; it asks the owner
// to finish, as the stop button does.
void CSuggestDlg::reject() { OnStop(); }

void CSuggestDlg::OnSaveWord() {
  std::string word;
  // An empty word ends the action without a question or message.
  if (!WordField(&word) || word.empty()) return;
  const std::string question = "是否把词条 “" + gbk::ToUtf8(word) + "” 存入用户库?";
  if (owner_.prompter().Message(question, kProductCaption, PromptButtons::kYesNo, PromptIcon::kQuestion) !=
      PromptAnswer::kYes)
    return;
  const std::string failure = AppendFailure(owner_.UserLibPath(), word);
  if (!failure.empty()) {
    owner_.prompter().Message(failure, kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
    return;
  }
  // Reached only after the line was appended: the owner first learns of the word, then looks up
  // the suggestion at the caret again.
  owner_.OnWordAddedToUserLib(word);
  owner_.ShowSuggestionForCaret(false);
}

void CSuggestDlg::OnSaveSuggestion() {
  std::string word, suggestion;
  if (!WordField(&word) || !SuggestionField(&suggestion)) return;
  const std::string question =
      "是否把建议词条 “" + gbk::ToUtf8(word) + " " + gbk::ToUtf8(suggestion) + "” 存入建议库?";
  if (owner_.prompter().Message(question, kProductCaption, PromptButtons::kYesNo, PromptIcon::kQuestion) !=
      PromptAnswer::kYes)
    return;
  // One library line is the word, a space and the suggestion, both as GBK.
  const std::string failure = AppendFailure(owner_.SuggestionLibPath(), word + " " + suggestion);
  if (!failure.empty()) owner_.prompter().Message(failure, kProductCaption, PromptButtons::kOk, PromptIcon::kWarning);
}

void CSuggestDlg::OnRewrite() {
  UpdateEnabling();
  if (!rewrite_->isEnabled()) return;
  std::string suggestion;
  if (!SuggestionField(&suggestion)) return;
  owner_.ApplySuggestionToSource(suggestion);
}

void CSuggestDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  owner_.OnPopupMoved();
}

}  // namespace quorvex
