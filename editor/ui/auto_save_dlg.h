// CAutoSaveDlg: 设置自动存盘时间间隔, the auto-save interval of the source text. Its controls
// follow AutoSaveDialogState (editor/editor_dialog_logic.h).
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "editor/editor_dialog_logic.h"

namespace quorvex {

class Prompter;

class CAutoSaveDlg : public QDialog {
  Q_OBJECT

 public:
  // `prompter` shows the range message; it outlives the dialog.
  CAutoSaveDlg(int32_t minutes, bool enabled, Prompter& prompter, QWidget* parent = nullptr);

  int32_t m_nMinutes = 0;
  bool m_bEnabled = false;

  QCheckBox* check_box() const { return check_; }
  QLineEdit* minutes_edit() const { return edit_; }
  // The up-down control: +1 for the up arrow, -1 for the down arrow.
  void Spin(int step);

  void accept() override;

 private:
  // The controls from the state, without echoing their signals back.
  void Show();

  Prompter& prompter_;
  AutoSaveDialogState state_;
  QCheckBox* check_ = nullptr;
  QLineEdit* edit_ = nullptr;
  bool showing_ = false;
};

}  // namespace quorvex
