// CLexiconEditDlg: "词库编辑", one of the six lexicon files (app/lexicon_text.h) in a plain-text
// editor. OnInitDialog loads the file, and refuses one whose bytes the editor could not give back
// unchanged; "保 存[&Y]" writes it back line by line and closes, or says why it could not and
// stays open.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QPlainTextEdit;

namespace quorvex {

class CQuorvexApp;
class Prompter;

class CLexiconEditDlg : public QDialog {
  Q_OBJECT

 public:
  // `kind` 0 .. 5; `app` (the program folder) and `prompter` outlive the dialog.
  CLexiconEditDlg(int16_t kind, CQuorvexApp& app, Prompter& prompter, QWidget* parent = nullptr);

  int16_t m_nKind = 0;
  std::string m_strFile;         // the mode's file, relative to the program folder
  QPlainTextEdit* m_richEdit;    // 1064
  std::string m_strFormatHint;   // static 1032, UTF-8

  // Caption, hint and the file's text; the last 8 lines in sight and the caret at the start of
  // the last line. A missing file gives an empty text. False, after a message saying why, when
  // the file cannot be read or edited without a change: the dialog must not be shown then.
  bool OnInitDialog();
  // Button 1057: the text into the file and OK; on a failure a message and the dialog stays.
  void OnSave();
  // The file's full path.
  std::string FilePath() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The last lines in sight, once the editor knows its height.
  void ScrollToEnd();

  CQuorvexApp& app_;
  Prompter& prompter_;
  QLabel* hint_;
};

}  // namespace quorvex
