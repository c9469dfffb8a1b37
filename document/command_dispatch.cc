#include "document/command_dispatch.h"

namespace quorvex {

bool DispatchCommand(const PaneTargets& panes, Pane focus, int id) {
  const CommandRoute route = RouteCommand(focus, id);
  if (route.kind != CommandRoute::kPane) return false;
  CommandTarget* target = panes[static_cast<size_t>(route.pane)];
  if (!target) return false;
  target->OnCommand(id);
  return true;
}

CommandState DispatchUpdate(const PaneTargets& panes, Pane focus, int id) {
  CommandState state;
  const UpdateRoute route = RouteUpdate(focus, id);
  switch (route.kind) {
    case UpdateRoute::kAskPane:
      if (CommandTarget* target = panes[static_cast<size_t>(route.pane)]) target->OnUpdateCommand(id, state);
      break;
    case UpdateRoute::kDisabled:
      state.enabled = false;
      break;
    case UpdateRoute::kEnabled:
    case UpdateRoute::kPassedOn:
      // A pane's own command without an update handler is always available; the document's,
      // the frame's and the application's are decided where they are handled.
      break;
  }
  return state;
}

}  // namespace quorvex
