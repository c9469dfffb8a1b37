/*
 * Builds a Qt menu from a list of entries in their order, calling itself for each submenu so that
 * commands at every depth reach the same callback.
 */
#include "platform/ui/qt_menu.h"

namespace quorvex {

void FillMenu(QMenu* menu, const std::vector<MenuEntry>& entries,
              const std::function<void(QAction* action, const MenuEntry& entry)>& each_command) {
  for (const MenuEntry& entry : entries) {
    switch (entry.kind) {
      case MenuEntry::Kind::kSeparator:
        menu->addSeparator();
        break;
      case MenuEntry::Kind::kSubmenu:
        FillMenu(menu->addMenu(QString::fromUtf8(entry.text.c_str())), entry.items, each_command);
        break;
      case MenuEntry::Kind::kCommand: {
        QAction* action = menu->addAction(QString::fromUtf8(entry.text.c_str()));
        action->setData(entry.id);
        const QString tip = QString::fromUtf8(entry.tip.c_str());
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // The callback may be empty. It runs last, so it can read or replace the text, id and tips
        // set above.
        if (each_command) each_command(action, entry);
        break;
      }
    }
  }
}

}  // namespace quorvex
