// Qt menus made from menu entries (platform/menu_entry.h).
#pragma once

#include <QAction>
#include <QMenu>

#include <functional>
#include <vector>

#include "platform/menu_entry.h"

namespace quorvex {

// Appends `entries` to `menu`: for each command an action with its text, its id as the
// action's data and its tip as tool tip and status tip, then `each_command` (connects it, sets
// its state or binds its keys); separators; submenus with their own entries.
void FillMenu(QMenu* menu, const std::vector<MenuEntry>& entries,
              const std::function<void(QAction* action, const MenuEntry& entry)>& each_command);

}  // namespace quorvex
