// CFilePropertiesDlg: "属性", the file properties of the page document: path, size, creation and
// modification times, the kind, the page size and the page count.
#pragma once

#include <QDialog>

#include "page/file_properties.h"

class QLabel;

namespace quorvex {

class CQuorvexDoc;

class CFilePropertiesDlg : public QDialog {
  Q_OBJECT

 public:
  // `doc` (m_pDoc) outlives the dialog.
  explicit CFilePropertiesDlg(const CQuorvexDoc& doc, QWidget* parent = nullptr);

  // The value fields by their control ids (1060, 1061, 1062, 1064, 1024, 1025, 1026).
  QLabel* Field(int id) const;
  const FilePropertiesTexts& texts() const { return texts_; }

 private:
  FilePropertiesTexts texts_;
};

// The texts of the document's page file.
FilePropertiesTexts FilePropertiesOf(const CQuorvexDoc& doc);

}  // namespace quorvex
