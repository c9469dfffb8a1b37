// A pair of arrow buttons beside an edit field, standing for the up-down control of a dialog:
// each click tells its step, +1 for the up arrow and -1 for the down arrow. The dialog decides
// what a step does to its field.
#pragma once

#include <QWidget>

class QToolButton;

namespace quorvex {

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  explicit UpDownControl(QWidget* parent = nullptr);

  QToolButton* up_button() const { return up_; }
  QToolButton* down_button() const { return down_; }

 signals:
  void Stepped(int step);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace quorvex
