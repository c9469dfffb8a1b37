/*
 * Runs a print job's cancel dialog. The button, Escape and the window's close box all set one flag
 * that is never cleared, and the dialog only hides, so the job can still ask it afterwards.
 */
#include "page/ui/printing_dlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvex {

PrintingDlg::PrintingDlg(QWidget* owner) : QDialog(owner ? owner->window() : nullptr) {
  setObjectName("PrintingDlg");
  setWindowTitle(QString::fromUtf8("正在打印"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  cancel_ = new QPushButton(QString::fromUtf8("取消打印"), this);
  cancel_->setProperty("controlId", 1);
  layout->addWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  show();
  cancel_->setFocus();
  // Paints the dialog now, before the job keeps the thread busy.
  QCoreApplication::processEvents();
}

PrintingDlg::~PrintingDlg() = default;

bool PrintingDlg::Cancelled() {
  // Once cancelled, no more events are let through.
  if (!cancelled_) QCoreApplication::processEvents();
  return cancelled_;
}

void PrintingDlg::reject() {
  cancelled_ = true;
  hide();
}

void PrintingDlg::closeEvent(QCloseEvent* event) {
  cancelled_ = true;
  event->accept();
}

}  // namespace quorvex
