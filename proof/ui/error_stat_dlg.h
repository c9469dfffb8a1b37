// CErrorStatDlg ("错误/字数统计"): the mark counts of a document's results block, the
// characters of its page text and their ratio, computed when the dialog is made. Its only
// button "确定" closes it.
#pragma once

#include <QDialog>

#include "proof/error_statistics.h"

class QLineEdit;
class QTextEdit;

namespace quorvex {

class CQuorvexDoc;

class CErrorStatDlg : public QDialog {
  Q_OBJECT

 public:
  enum Control : int {
    kPath = 1020, kErrors = 1012, kSuspects = 1013, kTotalMarks = 1014,
    kChineseChars = 1015, kEnglishChars = 1016, kTotalChars = 1017, kRatio = 1018,
  };
  CErrorStatDlg(const CQuorvexDoc& doc, QWidget* parent = nullptr);

  const ErrorStatistics& statistics() const { return stats_; }
  // The text a field shows.
  QString FieldText(int control) const;

 private:
  ErrorStatistics stats_;
  std::string m_strPath;
};

}  // namespace quorvex
