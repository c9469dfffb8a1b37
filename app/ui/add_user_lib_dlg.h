// CAddUserLibDlg: "增加用户库", the name and the file of a user lexicon to attach. OK checks the
// file and the name (app/lexicon_choice.h) and stays open with a message when they fail.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace quorvex {

class Prompter;

class CAddUserLibDlg : public QDialog {
  Q_OBJECT

 public:
  // `prompter` (the file dialog, messages) outlives the dialog.
  explicit CAddUserLibDlg(Prompter& prompter, QWidget* parent = nullptr);

  std::string m_strLibName;  // edit 1020, GBK
  std::string m_strLibPath;  // edit 1012, a native path

  QLineEdit* name_edit() const { return name_; }
  QLineEdit* path_edit() const { return path_; }

  // 40061 "浏览[&B]": the open-file dialog for the location.
  void OnBrowse();
  // Both fields from the controls; false (after a message) when the name has no GBK form.
  bool TakeFields();
  void accept() override;

 private:
  Prompter& prompter_;
  QLineEdit* name_;
  QLineEdit* path_;
};

}  // namespace quorvex
