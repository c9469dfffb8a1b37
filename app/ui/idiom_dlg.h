// CIdiomDlg: "成语查询", the idioms of cz\cy.lib beside their keys (app/idiom_list.h). Entry i of
// one list belongs to entry i of the other. "复 制[&Y]" copies the selected idiom to the clipboard
// and closes, or, with none selected, selects the first key that begins with the typed letters.
#pragma once

#include <QDialog>

#include <vector>

#include "app/idiom_list.h"

class QLineEdit;
class QListWidget;

namespace quorvex {

class CQuorvexApp;

class CIdiomDlg : public QDialog {
  Q_OBJECT

 public:
  // Fills both lists (OnInitDialog). `app` (the program folder) outlives the dialog.
  explicit CIdiomDlg(CQuorvexApp& app, QWidget* parent = nullptr);

  // m_comboKeys (1064, its edit field turns letters to upper case) and m_comboIdioms (1022).
  QLineEdit* key_edit() const { return key_edit_; }
  QListWidget* key_list() const { return key_list_; }
  QLineEdit* idiom_edit() const { return idiom_edit_; }
  QListWidget* idiom_list() const { return idiom_list_; }
  const std::vector<IdiomEntry>& idioms() const { return idioms_; }

  void OnInitDialog();
  void accept() override;  // "复 制[&Y]"
  void OnSelChangeIdiom();
  void OnSelEndOkKey();
  void OnEditChangeKey();

 private:
  // Selects entry `row` in both lists.
  void SelectBoth(int row);

  CQuorvexApp& app_;
  std::vector<IdiomEntry> idioms_;
  QLineEdit* key_edit_;
  QListWidget* key_list_;
  QLineEdit* idiom_edit_;
  QListWidget* idiom_list_;
  bool selecting_ = false;
};

}  // namespace quorvex
