// CAddWordDlg: "添加新词" (mode 0) appends a word to apr\user.lib, "定义错词" (any other mode)
// to apr\user.cuo. The caller fills m_szWord with the text at the page caret before the dialog
// shows, and reads m_szResult after OK: the word written, empty when none was.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLineEdit;
class QListWidget;

namespace quorvex {

class CQuorvexApp;
class Prompter;

class CAddWordDlg : public QDialog {
  Q_OBJECT

 public:
  // `app` (the program folder) and `prompter` outlive the dialog.
  CAddWordDlg(int16_t mode, CQuorvexApp& app, Prompter& prompter, QWidget* parent = nullptr);

  int16_t m_nMode = 0;
  std::string m_szWord;    // GBK: the text at the page caret
  std::string m_szResult;  // GBK: the word written, empty when none

  // The caption and the candidates of m_szWord; the first entry selected. Done when the
  // dialog first shows.
  void OnInitDialog();
  // The combo box 1031: its edit field and its always-open, sorted list.
  QLineEdit* word_edit() const { return edit_; }
  QListWidget* word_list() const { return list_; }

  // OK "添加[&Y]": appends the edited word with CR LF to the mode's file and closes. An empty
  // word closes without writing. A word with no GBK form or longer than its field, and a file
  // that cannot be written, are refused with a message, and the dialog stays open.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CQuorvexApp& app_;
  Prompter& prompter_;
  QLineEdit* edit_;
  QListWidget* list_;
  bool initialised_ = false;
};

}  // namespace quorvex
