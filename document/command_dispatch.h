// The one place where a document window hands a command, or the question of its menu state, to
// a pane: the command table (document/command_table.h) names the pane, and the pane's own
// handler does the rest. A pane never hands a command to another pane, so no command can go
// round in a circle, and the forwarding pane does nothing before or after its owner.
#pragma once

#include <array>

#include "document/command_table.h"

namespace quorvex {

// The three panes of one window by Pane; a null entry is a pane the window does not have.
using PaneTargets = std::array<CommandTarget*, kPaneCount>;

// Carries out `id` chosen while `focus` has the focus: the routed pane's handler runs once.
// False when no pane takes it (the document, the frame and the application decide then) or the
// routed pane is missing.
bool DispatchCommand(const PaneTargets& panes, Pane focus, int id);

// The enabled and checked state and the text of `id`'s menu item and button while `focus` has
// the focus: the owner's update handler where the table passes it on, else enabled (or
// disabled where the focus pane's own handler disables it).
CommandState DispatchUpdate(const PaneTargets& panes, Pane focus, int id);

}  // namespace quorvex
