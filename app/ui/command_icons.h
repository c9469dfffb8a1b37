// The images of the command buttons: icons of the Adwaita icon theme (installed by
// scripts/setup), looked up by name, for the commands that have a common one (open, save,
// print, zoom, paging, find, clipboard), and for the rest a small image drawn here: one
// character of the command on a colour of its group.
#pragma once

#include <QIcon>

namespace quorvex {

// The 16 x 16 image of command `id`.
QIcon CommandIcon(int id);

}  // namespace quorvex
