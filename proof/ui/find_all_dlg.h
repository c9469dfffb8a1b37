// CFindAllDlg ("查找所有（S2和小样中）"): the one string a find-all looks for in the page file and
// then in the source text. Its box "标记查到的字符串" is made hidden and disabled: the hits are
// marked as the application's m_bFindAllMark says.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

namespace quorvex {

class Prompter;

class CFindAllDlg : public QDialog {
  Q_OBJECT

 public:
  // From m_szFindAllText (GBK) and m_bFindAllMark. `prompter` (not owned) tells a string that
  // has no GBK form.
  CFindAllDlg(const std::string& find_all_text, bool find_all_mark, Prompter& prompter, QWidget* parent = nullptr);

  // "确定": the edit's text into m_strText (GBK) and closes; a text without a GBK form is told
  // and the dialog stays open.
  void OnOK();

  std::string m_strText;  // GBK
  bool m_bMark = true;

  QLineEdit* text_edit() const { return text_; }
  QCheckBox* mark_box() const { return mark_; }

 private:
  Prompter& prompter_;
  QLineEdit* text_ = nullptr;
  QCheckBox* mark_ = nullptr;
};

}  // namespace quorvex
