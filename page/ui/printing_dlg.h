// "正在打印": the dialog a print job shows while it runs, with its one button "取消打印". It
// stays on top and keeps input from the program's other windows for the job's length (so no
// document is closed or changed under the job), while paint, timers and its own button keep
// working: the job lets waiting events through between its steps (Cancelled), and a press of
// the button is seen at the next step.
#pragma once

#include <QDialog>

class QPushButton;

namespace quorvex {

class PrintingDlg : public QDialog {
  Q_OBJECT

 public:
  // Shows the dialog over `owner` (may be null) at once.
  explicit PrintingDlg(QWidget* owner);
  ~PrintingDlg() override;

  // Lets the events that wait through, then tells whether the job was cancelled.
  bool Cancelled();
  bool cancelled() const { return cancelled_; }
  QPushButton* cancel_button() const { return cancel_; }

 protected:
  void reject() override;
  void closeEvent(class QCloseEvent* event) override;

 private:
  QPushButton* cancel_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace quorvex
