// CSourceFindDlg: the source view's modeless find dialog "查找(小样中)" (find only, downwards):
// the find-what field (1152), "查找下一处" (the default button), "全字匹配(&W)" (1040),
// "区分大小写(&C)" (1041) and "取   消". It tells its owner of a find-next and of its closing.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace quorvex {

class CSourceFindDlg : public QDialog {
  Q_OBJECT

 public:
  enum Control : int { kFindWhat = 1152, kWholeWord = 1040, kMatchCase = 1041 };
  // `find_next` runs for "查找下一处" (and Enter), `closed` once when the dialog closes.
  CSourceFindDlg(const QString& text, std::function<void()> find_next, std::function<void()> closed,
                 QWidget* parent = nullptr);

  QString text() const { return edit_->text(); }
  bool match_case() const { return match_case_->isChecked(); }
  bool whole_word() const { return whole_word_->isChecked(); }
  QLineEdit* edit() const { return edit_; }
  QCheckBox* match_case_box() const { return match_case_; }
  QCheckBox* whole_word_box() const { return whole_word_; }
  QPushButton* find_next_button() const { return find_next_button_; }

 protected:
  void done(int result) override;

 private:
  QLineEdit* edit_ = nullptr;
  QCheckBox* whole_word_ = nullptr;
  QCheckBox* match_case_ = nullptr;
  QPushButton* find_next_button_ = nullptr;
  std::function<void()> closed_;
};

}  // namespace quorvex
