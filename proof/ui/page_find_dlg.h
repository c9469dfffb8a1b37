// The modeless find dialog of the page view, "查找(S2文件中)": a find text, "查找下一处",
// "取   消" and the check box "把查到的字符串标记成粉色". Find only, downwards; it tells its
// owner of each "查找下一处" and of its closing, and the owner does the finding.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace quorvex {

class PageFindDialog : public QDialog {
  Q_OBJECT

 public:
  // `text` (UTF-8) is the find text it starts with, `mark` the check box's first state.
  PageFindDialog(const QString& text, bool mark, QWidget* parent = nullptr);

  QString find_text() const { return edit_->text(); }
  bool mark_found() const { return mark_->isChecked(); }
  QLineEdit* find_edit() const { return edit_; }
  QCheckBox* mark_box() const { return mark_; }
  QPushButton* find_next_button() const { return find_next_; }
  QPushButton* cancel_button() const { return cancel_; }

 signals:
  // "查找下一处" (also Enter in the text).
  void findNext();
  // The dialog is closing ("取   消", Esc or its close box); it is deleted afterwards.
  void closing();

 protected:
  void done(int result) override;

 private:
  QLineEdit* edit_ = nullptr;
  QCheckBox* mark_ = nullptr;
  QPushButton* find_next_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool closed_ = false;
};

}  // namespace quorvex
