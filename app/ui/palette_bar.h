// CPaletteBar: a bar of command buttons that stand in columns (two by default), docked on
// the left of the main window beside the other palettes. Its buttons are the actions given,
// laid out in a grid by the wrap rule of document/command_bars.h.
#pragma once

#include <QToolBar>
#include <vector>

class QAction;
class QGridLayout;
class QToolButton;

namespace quorvex {

class CPaletteBar : public QToolBar {
  Q_OBJECT

 public:
  CPaletteBar(const QString& title, QWidget* parent = nullptr);

  // Appends a button for `action` (not owned).
  void AddButton(QAction* action);
  // Lays the buttons out in `n` columns: button i ends a row when (i + 1) is a multiple of n.
  void SetColumns(int n);
  int columns() const { return m_nColumns; }
  const std::vector<QAction*>& buttons() const { return actions_; }
  // The (row, column) of button `i` in the grid.
  QPoint ButtonCell(int i) const;

 private:
  int m_nColumns = 2;
  QWidget* grid_host_;
  QGridLayout* grid_;
  std::vector<QAction*> actions_;
  std::vector<QToolButton*> buttons_;
};

}  // namespace quorvex
