// The 确定[&Y] / 取消[&N] buttons of the lexicon dialogs, named "ok" and "cancel", accepting
// and rejecting the dialog.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>

namespace quorvex {

QDialogButtonBox* YesNoButtons(QDialog* dialog);

}  // namespace quorvex
