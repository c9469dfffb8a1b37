/*
 * Builds a button box owned by the dialog; the caller still has to place it in a layout.
 */
#include "app/ui/yes_no_buttons.h"

#include <QPushButton>

namespace quorvex {

QDialogButtonBox* YesNoButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  buttons->addButton(QString::fromUtf8("确定[&Y]"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(QString::fromUtf8("取消[&N]"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  // accept is virtual, so a dialog's own override runs its checks first.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace quorvex
