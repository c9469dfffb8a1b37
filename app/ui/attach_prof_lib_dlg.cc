/*
 * Lets the user pick a professional lexicon from one list that holds the built-in subjects first
 * and the add-on files after them. A row number is the link between the list and a lexicon type,
 * converted by ProfLibIndex on the way in and ProfTypeOfIndex on the way out. The application's
 * setting changes only in accept().
 */
#include "app/ui/attach_prof_lib_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/quorvex_app.h"
#include "app/status_panes.h"
#include "app/ui/yes_no_buttons.h"

namespace quorvex {

CAttachProfLibDlg::CAttachProfLibDlg(CQuorvexApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QString::fromUtf8("挂接专业库"));
  m_staticCurrent = new QLabel(this);
  m_staticCurrent->setObjectName("current_1060");
  m_listLibs = new QListWidget(this);
  m_listLibs->setObjectName("libs_1022");
  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel(QString::fromUtf8("当前选择库为"), this));
  current->addWidget(m_staticCurrent, 1);
  QDialogButtonBox* buttons = YesNoButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(current);
  layout->addWidget(m_listLibs);
  layout->addWidget(buttons);
  connect(m_listLibs, &QListWidget::itemSelectionChanged, this, &CAttachProfLibDlg::OnSelChangeList);
  OnInitDialog();
}

void CAttachProfLibDlg::OnInitDialog() {
  // Filling the list and setting the row would fire itemSelectionChanged; signals are held back
  // and the label is updated once at the end.
  const QSignalBlocker quiet(m_listLibs);
  m_listLibs->clear();
  for (int i = 0; i < kProfTypeCount; ++i) m_listLibs->addItem(QString::fromUtf8(ProfTypeName(i)));
  // add_libs must keep the order of the rows added below: with 20 subjects, row 20 is add_libs[0].
  add_libs = AddLibFiles(FolderFileNames(app_.DataPath("addlib")));
  for (const AddLibFile& lib : add_libs) m_listLibs->addItem(QString::fromUtf8(lib.display_name.c_str()));
  if (std::optional<int> index = ProfLibIndex(app_.m_nProfType, add_libs)) m_listLibs->setCurrentRow(*index);
  OnSelChangeList();
}

void CAttachProfLibDlg::OnSelChangeList() {
  QListWidgetItem* item = m_listLibs->currentItem();
  // An item can be current without being selected, so both are tested; otherwise the label is
  // blank.
  m_staticCurrent->setText(item && item->isSelected() ? item->text() : QString());
}

void CAttachProfLibDlg::accept() {
  // The selection is read before the dialog closes.
  QListWidgetItem* item = m_listLibs->currentItem();
  // With nothing selected the application keeps its previous type, though the dialog still closes
  // as accepted.
  if (item && item->isSelected()) app_.m_nProfType = ProfTypeOfIndex(m_listLibs->row(item), add_libs);
  QDialog::accept();
}

}  // namespace quorvex
