// CEditFontSizeDlg: 设定编辑窗字号, the editor font's height from the list 12, 14, ... 38.
#pragma once

#include <QDialog>
#include <QListWidget>

#include <optional>

namespace quorvex {

class CEditFontSizeDlg : public QDialog {
  Q_OBJECT

 public:
  // The entry holding `current` is selected (none above 38).
  explicit CEditFontSizeDlg(int current, QWidget* parent = nullptr);

  QListWidget* list() const { return m_listSizes; }
  // The selected size; nullopt when no entry is selected.
  std::optional<int> selected() const;

 private:
  QListWidget* m_listSizes = nullptr;
};

}  // namespace quorvex
