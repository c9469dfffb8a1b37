/*
 * Builds the find dialog's widgets and passes its events to the owner through two callbacks. No
 * searching happens here: the find-next button calls the owner's function, and the accessors give
 * it the text and options as they stand then. Cancel goes through reject(), which ends in done(),
 * where the owner hears of the closing.
 */
#include "editor/ui/source_find_dlg.h"

#include <QGridLayout>
#include <QLabel>

namespace quorvex {

CSourceFindDlg::CSourceFindDlg(const QString& text, std::function<void()> find_next, std::function<void()> closed,
                               QWidget* parent)
    : QDialog(parent), closed_(std::move(closed)) {
  setWindowTitle(QStringLiteral("查找(小样中)"));
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("查找内容(&N):"), this), 0, 0);
  edit_ = new QLineEdit(text, this);
  edit_->setProperty("controlId", kFindWhat);
  grid->addWidget(edit_, 0, 1);
  whole_word_ = new QCheckBox(QStringLiteral("全字匹配(&W)"), this);
  whole_word_->setProperty("controlId", kWholeWord);
  grid->addWidget(whole_word_, 1, 0, 1, 2);
  match_case_ = new QCheckBox(QStringLiteral("区分大小写(&C)"), this);
  match_case_->setProperty("controlId", kMatchCase);
  grid->addWidget(match_case_, 2, 0, 1, 2);
  find_next_button_ = new QPushButton(QStringLiteral("查找下一处"), this);
  find_next_button_->setDefault(true);
  grid->addWidget(find_next_button_, 0, 2);
  auto* cancel = new QPushButton(QStringLiteral("取   消"), this);
  grid->addWidget(cancel, 1, 2);
  connect(find_next_button_, &QPushButton::clicked, this, [find_next = std::move(find_next)] { find_next(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  edit_->selectAll();
}

void CSourceFindDlg::done(int result) {
  QDialog::done(result);
  if (closed_) {
    // Emptied before the call, so a second done() finds no callback. Running it last from a local
    // means no member is touched afterwards.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    closed();
  }
}

}  // namespace quorvex
