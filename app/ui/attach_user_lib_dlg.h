// CAttachUserLibDlg: "挂接用户库", the list of attached user lexicons and the one in use. It edits
// the application's m_userLibs and m_nUserLibInUse in place from its first action on; Cancel
// puts back the list and the lexicon in use it found.
#pragma once

#include <QDialog>

#include <cstdint>

#include "app/user_lib_list.h"

class QLabel;
class QListWidget;

namespace quorvex {

class CQuorvexApp;
class Prompter;

class CAttachUserLibDlg : public QDialog {
  Q_OBJECT

 public:
  // Copies the list (OnInitDialog). `app` and `prompter` outlive the dialog.
  CAttachUserLibDlg(CQuorvexApp& app, Prompter& prompter, QWidget* parent = nullptr);

  int32_t m_nSavedInUse = -1;
  CUserLibArray m_savedLibs;
  QListWidget* m_listLibs;  // 1022, in list order

  QLabel* name_in_use() const { return name_in_use_; }  // 1024
  QLabel* path_in_use() const { return path_in_use_; }  // 1025

  void OnInitDialog();
  bool IsPathListed(const std::string& path) const;
  bool IsNameListed(const std::string& name) const;
  // 40061 "增加库": CAddUserLibDlg, the confirmation, then the entry appended.
  void OnAddLib();
  // 40062 "删除库": the selected entry removed, none in use.
  void OnRemoveLib();
  // 40063 "不选用": none in use.
  void OnNoLib();
  void OnSelchangeLibList();
  // Cancel: the list and the lexicon in use as they were.
  void reject() override;

 private:
  void ShowInUse();

  CQuorvexApp& app_;
  Prompter& prompter_;
  QLabel* name_in_use_;
  QLabel* path_in_use_;
};

}  // namespace quorvex
