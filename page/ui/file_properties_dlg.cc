/*
 * Takes a snapshot of the document's file data as ready-made strings and shows them as rows of
 * label and value. The strings are made once, while the dialog is constructed, so later changes to
 * the file do not appear in an open dialog. Each value label is named after its numeric id, and
 * Field relies on that name.
 */
#include "page/ui/file_properties_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "document/quorvex_doc.h"
#include "platform/file_info.h"

namespace quorvex {

FilePropertiesTexts FilePropertiesOf(const CQuorvexDoc& doc) {
  FileInfo info;
  const bool known = ReadFileInfo(doc.path(), &info).ok();
  // When the file cannot be read, the size goes in as -1 and both times as nullopt; the document's
  // own values are passed either way.
  return MakeFilePropertiesTexts(doc.path(), doc.file_kind(), doc.page_width(), doc.page_height(), doc.page_count(),
                                 known ? info.size : -1, known ? info.created : std::nullopt,
                                 known ? std::optional<time_t>(info.modified) : std::nullopt);
}

CFilePropertiesDlg::CFilePropertiesDlg(const CQuorvexDoc& doc, QWidget* parent)
    : QDialog(parent), texts_(FilePropertiesOf(doc)) {
  setWindowTitle(QString::fromUtf8("属性"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Array order is row order. The pointers refer to texts_, which is filled before this body runs.
  const struct {
    const char* label;
    int id;
    const std::string* value;
  } rows[] = {
      {"文件名:", 1060, &texts_.path},      {"大小:", 1061, &texts_.size},     {"创建时间:", 1062, &texts_.created},
      {"修改时间:", 1064, &texts_.modified}, {"版本：", 1024, &texts_.kind},     {"版面：", 1025, &texts_.page_size},
      {"页数：", 1026, &texts_.pages},
  };
  int r = 0;
  for (const auto& row : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(row.label), this), r, 0);
    auto* value = new QLabel(QString::fromStdString(*row.value), this);
    value->setObjectName(QString::number(row.id));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, r, 1);
    ++r;
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("确 定"), this);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Gives null for an id that no row carries.
QLabel* CFilePropertiesDlg::Field(int id) const { return findChild<QLabel*>(QString::number(id)); }

}  // namespace quorvex
