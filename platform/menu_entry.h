// A menu as data: commands (by id, with their text, keys and tip), separators and submenus.
// The command table's menus are made of these (document/command_menus.h) and
// platform/ui/qt_menu.h turns them into Qt menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

struct MenuEntry {
  enum class Kind : uint8_t { kCommand, kSeparator, kSubmenu };
  Kind kind = Kind::kSeparator;
  int id = 0;                     // kCommand: the command id
  std::string text;               // UTF-8: the command's menu text, or the submenu's caption
  std::string tip;                // kCommand: its tool tip and status prompt
  std::vector<std::string> keys;  // kCommand: its key sequences in portable form ("Ctrl+O")
  std::vector<MenuEntry> items;   // kSubmenu: its entries
};

}  // namespace quorvex
