/*
 * Lays out flat tool buttons for given actions in a grid inside a toolbar that cannot be moved.
 * actions_ and buttons_ grow in step, so one index serves both, and each added button triggers a
 * new layout of the whole grid.
 */
#include "app/ui/palette_bar.h"

#include <QAction>
#include <QGridLayout>
#include <QToolButton>

#include "document/command_bars.h"

namespace quorvex {

CPaletteBar::CPaletteBar(const QString& title, QWidget* parent)
    : QToolBar(title, parent), grid_host_(new QWidget(this)), grid_(new QGridLayout(grid_host_)) {
  grid_->setContentsMargins(1, 1, 1, 1);
  grid_->setSpacing(0);
  addWidget(grid_host_);
  // Fixed in its place beside the other palettes: no gripper.
  setMovable(false);
  setFloatable(false);
}

void CPaletteBar::AddButton(QAction* action) {
  auto* button = new QToolButton(grid_host_);
  button->setDefaultAction(action);
  button->setAutoRaise(true);  // flat
  button->setFixedSize(23, 22);
  button->setIconSize(QSize(16, 16));
  actions_.push_back(action);
  buttons_.push_back(button);
  SetColumns(m_nColumns);
}

void CPaletteBar::SetColumns(int n) {
  m_nColumns = n;
  // Five buttons in two columns get the cells (0,0), (0,1), (1,0), (1,1) and (2,0).
  const std::vector<quorvex::ButtonCell> cells = PaletteCells(PaletteWrapFlags(static_cast<int>(buttons_.size()), n));
  // Old cells are cleared before any button is placed anew; removeWidget() takes a button out of
  // the layout without deleting it.
  for (QToolButton* b : buttons_) grid_->removeWidget(b);
  for (size_t i = 0; i < buttons_.size(); ++i) grid_->addWidget(buttons_[i], cells[i].row, cells[i].column);
  grid_host_->adjustSize();
  update();
}

QPoint CPaletteBar::ButtonCell(int i) const {
  int row = 0, column = 0, span_r = 0, span_c = 0;
  const int index = grid_->indexOf(buttons_.at(static_cast<size_t>(i)));
  grid_->getItemPosition(index, &row, &column, &span_r, &span_c);
  // x carries the row and y the column, not screen coordinates.
  return {row, column};
}

}  // namespace quorvex
