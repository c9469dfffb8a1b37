/*
 * Builds a frameless tool window with a button and a wrapped text, both owned by the dialog as
 * their Qt parent. PlaceOnScreen sets the layout, and the button closes the panel through accept.
 */
#include "page/ui/bottom_text_panel.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace quorvex {

CBottomTextPanel::CBottomTextPanel(std::function<void()> restore_main_window, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), restore_(std::move(restore_main_window)) {
  exit_ = new QPushButton(QString::fromUtf8("退出"), this);
  exit_->move(5, 4);
  text_ = new QLabel(QString::fromUtf8("修改小样"), this);
  text_->setObjectName("1020");
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setWordWrap(true);
  connect(exit_, &QPushButton::clicked, this, &CBottomTextPanel::accept);
}

void CBottomTextPanel::PlaceOnScreen(const QRect& screen) {
  const int w = screen.width(), h = screen.height();
  // On a 1920 x 1080 screen the panel starts 744 below the top and is 312 high. The label is sized
  // afterwards because it reads the new width() and height().
  setGeometry(screen.left(), screen.top() + 2 * h / 3 + 24, w, std::max(1, h / 3 - 48));
  text_->setGeometry(5, 30, std::max(1, width() - 20), std::max(1, height() - 56));
}

void CBottomTextPanel::accept() {
  if (restore_) restore_();
  QDialog::accept();
}

}  // namespace quorvex
