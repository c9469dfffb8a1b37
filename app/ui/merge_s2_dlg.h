// CMergeS2Dlg: "S2文件合并", the page files to join in their order and the name of the
// merged file; OK writes it (page/page_merge.h). A failure is shown and the dialog stays open,
// so that the list or the name can be mended.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "platform/prompter.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvex {

// The filters of the dialog's two file dialogs, in order; the first is selected.
std::vector<FileFilter> MergeFileFilters();

class CMergeS2Dlg : public QDialog {
  Q_OBJECT

 public:
  // `prompter` (file dialogs, messages) outlives the dialog.
  explicit CMergeS2Dlg(Prompter& prompter, QWidget* parent = nullptr);

  QPushButton* m_btnMoveUp;    // 1080 "上移"
  QPushButton* m_btnBrowse;    // 1078 "浏览"
  QListWidget* m_lbFiles;      // 1079, the merge order (native paths shown as text)
  QPushButton* m_btnMoveDown;  // 40067 "下移"
  QPushButton* m_btnDelete;    // 40066 "删除"
  QPushButton* m_btnAdd;       // 40065 "增加"
  std::string m_strMergedName;  // edit 1077, a native path, at most 512 characters

  // The listed files, in order.
  std::vector<std::string> Files() const;
  QLineEdit* name_edit() const { return name_; }

  void OnAdd();
  void OnDelete();
  void OnMoveUp();
  void OnMoveDown();
  void OnBrowse();
  // Writes the merged file `name` from the list: true when written ("合并文件 <name> 已经生成!"
  // shown), false with the failure shown.
  bool MergePageFiles(const std::string& name);
  void accept() override;  // OK

 private:
  void Swap(int row, int other);

  Prompter& prompter_;
  QLineEdit* name_;
};

}  // namespace quorvex
