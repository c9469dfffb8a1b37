// CAttachProfLibDlg: "挂接专业库", the professional lexicon: one of the 20 built-in subjects or an
// add-on lexicon file of addlib\ (numbered 20 or more). OK sets m_nProfType from the selection.
#pragma once

#include <QDialog>

#include <vector>

#include "app/lexicon_choice.h"

class QLabel;
class QListWidget;

namespace quorvex {

class CQuorvexApp;

class CAttachProfLibDlg : public QDialog {
  Q_OBJECT

 public:
  // Fills the list (OnInitDialog). `app` outlives the dialog.
  explicit CAttachProfLibDlg(CQuorvexApp& app, QWidget* parent = nullptr);

  QLabel* m_staticCurrent;  // 1060
  QListWidget* m_listLibs;  // 1022, unsorted: the subjects, then the add-on lexicons
  // AddLibNumbers and AddLibCount: the add-on lexicons behind the 20 subjects, in list order.
  std::vector<AddLibFile> add_libs;

  void OnInitDialog();
  void OnSelChangeList();
  void accept() override;

 private:
  CQuorvexApp& app_;
};

}  // namespace quorvex
