/*
 * Fills a list with the editor's font sizes, preselects the current one and hands back the user's
 * pick. The buttons merely end the dialog as accepted or rejected, so the caller runs it first and
 * then reads selected().
 */
#include "editor/ui/edit_font_size_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/editor_dialog_logic.h"

namespace quorvex {

CEditFontSizeDlg::CEditFontSizeDlg(int current, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("设定编辑窗字号"));
  m_listSizes = new QListWidget(this);
  const std::optional<int32_t> chosen = SelectedFontSize(current);
  for (int32_t size : EditorFontSizes()) {
    auto* item = new QListWidgetItem(QString::number(size), m_listSizes);
    if (chosen && *chosen == size) m_listSizes->setCurrentItem(item);
  }
  // With no matching size the list starts unselected, so selected() gives nullopt until the user
  // picks an entry.
  if (!chosen) m_listSizes->setCurrentRow(-1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("编辑窗字号"), this));
  layout->addWidget(m_listSizes);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<int> CEditFontSizeDlg::selected() const {
  const QList<QListWidgetItem*> items = m_listSizes->selectedItems();
  if (items.isEmpty()) return std::nullopt;
  // The item text is the bare decimal number the constructor wrote, so it converts straight back.
  return items.front()->text().toInt();
}

}  // namespace quorvex
