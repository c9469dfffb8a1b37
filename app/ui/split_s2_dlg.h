// CSplitS2Dlg: "S2文件拆分", how the open page file is split: evenly into a number of parts
// (2 to 100, with an up-down control that wraps) or after the pages of a list. OK checks the
// entries (page/page_split.h) and keeps the dialog open with a message when they fail.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QRadioButton;

namespace quorvex {

class Prompter;
class UpDownControl;

class CSplitS2Dlg : public QDialog {
  Q_OBJECT

 public:
  // `prompter` shows the check's messages and outlives the dialog.
  CSplitS2Dlg(int total_pages, Prompter& prompter, QWidget* parent = nullptr);

  int m_nTotalPages = 0;
  std::string m_strPages;  // edit 1081, UTF-8, at most 1024 characters
  int m_nParts = 2;        // edit 1082, 2 .. 100
  int m_nMode = 0;         // radio group 1033: 0 even, 1 manual

  // The up-down control 1011: +1 the up arrow, -1 the down arrow. Steps m_nParts (wrapping),
  // shows it and selects even mode.
  void Spin(int step);
  // The fields into the controls.
  void ShowFields();

  QRadioButton* even_button() const { return even_; }
  QRadioButton* manual_button() const { return manual_; }
  QLineEdit* parts_edit() const { return parts_; }
  QLineEdit* pages_edit() const { return pages_; }
  UpDownControl* spin() const { return spin_; }

  void accept() override;

 private:
  Prompter& prompter_;
  QRadioButton* even_;
  QRadioButton* manual_;
  QLineEdit* parts_;
  QLineEdit* pages_;
  UpDownControl* spin_;
  bool showing_ = false;
};

}  // namespace quorvex
