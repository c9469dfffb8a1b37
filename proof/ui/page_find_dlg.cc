/*
 * Builds the modeless find window and leaves the searching to whoever receives its signals. It
 * deletes itself once closed, so a plain pointer to it goes stale.
 */
#include "proof/ui/page_find_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvex {

PageFindDialog::PageFindDialog(const QString& text, bool mark, QWidget* parent) : QDialog(parent) {
  setObjectName("PageFindDialog");
  setWindowTitle(QString::fromUtf8("查找(S2文件中)"));
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  auto* label = new QLabel(QString::fromUtf8("查找目标："), this);
  edit_ = new QLineEdit(text, this);
  label->setBuddy(edit_);
  mark_ = new QCheckBox(QString::fromUtf8("把查到的字符串标记成粉色"), this);
  mark_->setChecked(mark);
  find_next_ = new QPushButton(QString::fromUtf8("查找下一处"), this);
  find_next_->setDefault(true);
  cancel_ = new QPushButton(QString::fromUtf8("取   消"), this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(edit_, 0, 1);
  grid->addWidget(mark_, 1, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(find_next_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 2, 1);
  connect(find_next_, &QPushButton::clicked, this, &PageFindDialog::findNext);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Typing at once replaces the previous find text.
  edit_->selectAll();
}

// Cancel, Esc and the close box all arrive here through reject. The signal goes out before
// QDialog::done, while the dialog is still intact, and closed_ keeps it to one.
void PageFindDialog::done(int result) {
  if (!closed_) {
    closed_ = true;
    emit closing();
  }
  QDialog::done(result);
}

}  // namespace quorvex
