// CBatchFindDlg ("成批查找"): the choices of a batch find. The user picks the keyword-list
// file and what to do with the hits: mark them in the file, write the keyword-position file,
// and whether that file lists printed page numbers.
//
// The dialog's members belong to the program, not to one showing of the dialog
// (ProgramMembers): what the user chose last is offered again until the program ends.
#pragma once

#include <QDialog>
#include <string>

#include "proof/run_links.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quorvex {

class Prompter;

class CBatchFindDlg : public QDialog {
  Q_OBJECT

 public:
  struct Members {
    bool m_bMark = true;       // 1028 "在文件中标记查到的词"
    bool m_bPosFile = false;   // 1061 "生成关键词位置文件"
    bool m_bRealPage = false;  // 1029 "使用实际页码"
    std::string m_strPosPath;  // shown in 1056: the keyword-position file (a path of this system)
    std::string m_strLibPath;  // edit 1011: the keyword-list file (a path of this system)
  };
  // The members of the program's one batch-find dialog.
  static Members& ProgramMembers();

  // `members` and `find` (m_szFindDir: the keyword-list file the dialog starts from, which the
  // browse button sets) outlive the dialog; `prompter` shows its message and the file dialog.
  CBatchFindDlg(Members& members, FindSettings& find, Prompter& prompter, QWidget* parent = nullptr);

  // The keyword-list file from m_szFindDir, the boxes from the members; 1029 and 1056 enabled
  // only while 1061 is ticked.
  void OnInitDialog();
  // 1027 "浏览[&L]": an open-file dialog in the folder of m_szFindDir; the file chosen becomes
  // the keyword-list file and m_szFindDir.
  void OnBrowse();
  // 1061: m_bPosFile follows the box, and 1029 and 1056 with it.
  void OnPositionFileClicked();
  // "开始[&S]": the boxes into the members; with neither 1028 nor 1061 ticked the dialog says
  // "至少应选择一项功能!" and stays open.
  void OnOK();

  Members& members() { return members_; }
  QLineEdit* lib_path_edit() const { return lib_path_; }
  QCheckBox* mark_box() const { return mark_; }
  QCheckBox* pos_file_box() const { return pos_file_; }
  QCheckBox* real_page_box() const { return real_page_; }
  QLabel* pos_path_label() const { return pos_path_; }

 private:
  Members& members_;
  FindSettings& find_;
  Prompter& prompter_;
  QLineEdit* lib_path_ = nullptr;
  QCheckBox* mark_ = nullptr;
  QCheckBox* pos_file_ = nullptr;
  QCheckBox* real_page_ = nullptr;
  QLabel* pos_path_ = nullptr;
};

}  // namespace quorvex
