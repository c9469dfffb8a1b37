// CBottomTextPanel: the bottom text panel ("修改小样"), a window without a caption across the
// lower third of the screen, with the button "退出" and a static text. While it shows, the main
// window keeps the upper two thirds of the screen.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace quorvex {

class CBottomTextPanel : public QDialog {
  Q_OBJECT

 public:
  // `restore_main_window`: called by "退出" before the panel closes (the main window back to the
  // whole screen).
  explicit CBottomTextPanel(std::function<void()> restore_main_window, QWidget* parent = nullptr);

  // Moves the panel to (0, 2 H / 3 + 24) with the size W x (H / 3 - 48) of a W x H screen, and
  // fits its text to (5, 30, width - 20, height - 56).
  void PlaceOnScreen(const QRect& screen);

  QLabel* text() const { return text_; }
  QPushButton* exit_button() const { return exit_; }

  // "退出".
  void accept() override;

 private:
  std::function<void()> restore_;
  QLabel* text_;
  QPushButton* exit_;
};

}  // namespace quorvex
