// CSuggestDlg: the suggestion popup "修改建议", a modeless window without parent that shows the
// mark at the page caret (its word, colour name and suggestions) and walks the marks. Its
// buttons reach the owner only as queued calls bound to the owner (the owner's previous and
// next mark, the end of a walk), so a press never runs inside the popup's own handler and a
// call to an owner that is gone is dropped.
//
// The word and suggestion fields hold at most 63 GBK bytes (cut on a character boundary); text
// typed there that has no GBK form is refused with a message. Plain characters ("+", "-", "=")
// typed into the fields are text: the popup is a window of its own, so no key of a document
// window takes them.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "proof/mark_record.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvex {

class Prompter;

// What the popup asks of its owner, the page view's mark navigation.
class SuggestOwner {
 public:
  virtual ~SuggestOwner() = default;
  virtual QObject* owner_object() = 0;  // the queued calls are bound to it
  virtual void OnPopupPrevMark() = 0;   // WM_POPUPPREVMARK
  virtual void OnPopupNextMark() = 0;   // WM_POPUPNEXTMARK
  virtual void OnCheckFinished() = 0;   // WM_CHECKFINISHED
  virtual bool WalkActive() const = 0;  // only forward steps during a walk
  virtual bool HasSourceText() const = 0;
  virtual void OnWordAddedToUserLib(const std::string& gbk_word) = 0;
  virtual void ShowSuggestionForCaret(bool from_command) = 0;
  // "改写小样": the page view's rewrite of the source text with `gbk_suggestion`.
  virtual void ApplySuggestionToSource(const std::string& gbk_suggestion) { (void)gbk_suggestion; }
  // The popup moved: the owner repaints its leader line.
  virtual void OnPopupMoved() = 0;
  // apr\user.lib and apr\qslsug.usr of the program folder.
  virtual std::string UserLibPath() const = 0;
  virtual std::string SuggestionLibPath() const = 0;
  virtual Prompter& prompter() = 0;
};

class CSuggestDlg : public QDialog {
  Q_OBJECT

 public:
  enum Control : int {
    kWord = 1020, kSuggestion = 1012, kList = 1022, kColourName = 1024,
    kPrev = 40061, kNext = 40062, kSaveWord = 40063, kStop = 40064, kRewrite = 40065, kSaveSuggestion = 40066,
  };
  explicit CSuggestDlg(SuggestOwner& owner);

  // Fills the popup from `record`: word, "红色" or "粉红色", the non-empty suggestions (the
  // first selected and in the suggestion field); the buttons' enabling is evaluated again.
  void ShowMark(const MarkRecord& record);
  // Enables "上一处" unless a walk runs, "改写小样" when the document has a source text.
  void UpdateEnabling();

  // The fields as GBK (at most 63 bytes each); false, with a message, when a field holds text
  // without a GBK form.
  bool WordField(std::string* gbk);
  bool SuggestionField(std::string* gbk);

  QPushButton* button(int id) const;
  QLineEdit* word_edit() const { return word_; }
  QLineEdit* suggestion_edit() const { return suggestion_; }
  QListWidget* list() const { return list_; }
  QString colour_name() const;

  // The button actions, as a press does them.
  void OnPrev();
  void OnNext();
  void OnStop();
  void OnSaveWord();
  void OnSaveSuggestion();
  void OnRewrite();

 protected:
  void reject() override;  // Esc and the close box: the stop
  void moveEvent(QMoveEvent* event) override;

 private:
  void Post(void (SuggestOwner::*call)());
  bool Field(QLineEdit* edit, std::string* gbk);

  SuggestOwner& owner_;
  QLineEdit* word_ = nullptr;
  QLineEdit* suggestion_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* colour_ = nullptr;
  QPushButton* prev_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* save_word_ = nullptr;
  QPushButton* rewrite_ = nullptr;
  QPushButton* save_suggestion_ = nullptr;
  QPushButton* stop_ = nullptr;
};

}  // namespace quorvex
