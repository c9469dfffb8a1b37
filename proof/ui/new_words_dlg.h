// CNewWordsDlg ("提取生词"): at the end of a new-word run it offers the collected words that
// reach the threshold, and the user moves those worth keeping into the user lexicon
// apr\user.lib.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quorvex {

class NewWordsHost;
class Prompter;

class CNewWordsDlg : public QDialog {
  Q_OBJECT

 public:
  // `scratch_file`: the run's new-word scratch file (read and deleted when the dialog opens;
  // "" when the run collected nothing). `host` gives the threshold (m_nCheckDoor, set to 1 when
  // it is 0 or less) and the program folder. `prompter` (may be null) reports a user lexicon
  // that cannot be read or written. None of them is owned.
  CNewWordsDlg(NewWordsHost* host, std::string scratch_file, Prompter* prompter, QWidget* parent = nullptr);

  // Fills the candidate list from the scratch file and deletes the file.
  void OnInitDialog();
  void OnAddOne();
  void OnAddAll();
  void OnRemoveOne();
  void OnRemoveAll();
  // "[&Y]保存": appends the user-word list to apr\user.lib and closes; without that file the
  // dialog stays open and nothing is written.
  void OnOK();
  void OnCancel();
  // Whether the candidate list holds the word (GBK), without regard to case.
  bool IsListed(const std::string& word) const;

  // The lists' words (GBK) in list order.
  std::vector<std::string> Candidates() const;
  std::vector<std::string> UserWords() const;
  QListWidget* candidate_list() const { return candidates_; }
  QListWidget* user_list() const { return user_words_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static std::vector<std::string> Words(const QListWidget* list);
  static void InsertSorted(QListWidget* list, const std::string& word);
  static void Move(QListWidget* from, QListWidget* to, int row);

  NewWordsHost* host_;
  std::string scratch_file_;
  Prompter* prompter_;
  bool initialised_ = false;
  QListWidget* candidates_;  // 1058
  QListWidget* user_words_;  // 1023
};

}  // namespace quorvex
