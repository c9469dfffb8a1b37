/*
 * Stacks two small arrow buttons and turns their clicks into Stepped, keeping no value of its own.
 */
#include "app/ui/up_down_control.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace quorvex {

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(16, 11);
    // A button held down goes on clicking, so Stepped repeats until it is released.
    b->setAutoRepeat(true);
    // Keeps the keyboard focus in the edit field while the arrows are clicked.
    b->setFocusPolicy(Qt::NoFocus);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
  connect(up_, &QToolButton::clicked, this, [this] { emit Stepped(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { emit Stepped(-1); });
}

}  // namespace quorvex
