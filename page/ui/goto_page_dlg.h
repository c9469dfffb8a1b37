// CGotoPageDlg: "定位到指定页", the go-to-page dialog: the number of a page and whether it is the
// printed page number ("实际页码").
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvex {

class CGotoPageDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CGotoPageDlg(QWidget* parent = nullptr);

  // Fields: the entry (edit 1020) and "实际页码" (check box 1070). Set before exec, read after OK.
  int m_nPage = 0;
  bool m_bTruePage = false;

  QLineEdit* page_edit() const { return edit_; }
  QCheckBox* true_page_box() const { return true_page_; }
  QPushButton* ok_button() const { return ok_; }

  int exec() override;
  // "定位": takes the entries (a number below 1 counts as 1). An entry that is no integer gets a
  // message and the dialog stays open.
  void accept() override;

 private:
  QLineEdit* edit_;
  QCheckBox* true_page_;
  QPushButton* ok_;
};

// The message of an entry that is no integer.
inline constexpr const char kNotAnIntegerText[] = "请输入一个整数。";

}  // namespace quorvex
