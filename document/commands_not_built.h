// Commands whose dialogs or actions are not built yet. They stay in their menus, tool bars and
// palettes, shown disabled, so that a user sees them and is never answered by silence. An id
// leaves this list when its handler is built.
#pragma once

namespace quorvex {

bool IsCommandNotBuilt(int id);

}  // namespace quorvex
