// CStartPageDlg ("输入书稿实际起始页码"): asks for the book's first page number. "确定" takes
// a whole number from 1 to 32767 (other than 0x70FF) and closes; anything else is refused
// with "请键入一个整数值!" and the dialog stays open. "关闭" cancels.
#pragma once

#include <QDialog>

class QLineEdit;

namespace quorvex {

class Prompter;

class CStartPageDlg : public QDialog {
  Q_OBJECT

 public:
  enum Control : int { kStartPage = 1020 };
  explicit CStartPageDlg(Prompter& prompter, QWidget* parent = nullptr);

  int m_nStartPage = 1;
  QLineEdit* edit() const { return edit_; }
  // "确定".
  void OnOK();

 private:
  Prompter& prompter_;
  QLineEdit* edit_ = nullptr;
};

}  // namespace quorvex
