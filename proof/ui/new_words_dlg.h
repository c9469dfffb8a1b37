// CNewWordsDlg ("提取生词"): at the end of a new-word run it offers the collected words that
// reach the threshold, and the user moves those worth keeping into the user lexicon
// apr\user.lib.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "proof/new_word_scratch.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quorvex {

class NewWordsHost;
class Prompter;

// The start of the message when the scratch file could not take every word (the failure follows).
inline constexpr const char kNewWordsKeptInMemoryText[] = "生词临时文件写不下，其余的生词保存在内存中，都已列出：";

class CNewWordsDlg : public QDialog {
  Q_OBJECT

 public:
  // `collected`: what the new-word run collected (its scratch file is read and deleted when the
  // dialog opens; no file when the run collected nothing), with the words the file could not
  // take. `host` gives the threshold (m_nCheckDoor, set to 1 when it is 0 or less) and the
  // program folder. `prompter` (may be null) reports a scratch file that could not take every
  // word and a user lexicon that cannot be read or written. None of them is owned.
  CNewWordsDlg(NewWordsHost* host, CollectedNewWords collected, Prompter* prompter, QWidget* parent = nullptr);
  // The same for a scratch file alone ("" for none).
  CNewWordsDlg(NewWordsHost* host, std::string scratch_file, Prompter* prompter, QWidget* parent = nullptr);

  // Fills the candidate list from the collected words, deletes the scratch file and reports a
  // scratch file that could not take every word.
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
  CollectedNewWords collected_;
  Prompter* prompter_;
  bool initialised_ = false;
  QListWidget* candidates_;  // 1058
  QListWidget* user_words_;  // 1023
};

}  // namespace quorvex
