// The check commands of the page view: which kind of run each starts, and which of them the
// page view disables while its run or walk is under way.
#pragma once

#include <optional>

#include "proof/check_kind.h"

namespace quorvex {

// The kind a check command starts; nullopt for any other command. Kinds 7 and 9 have no
// command: they follow kinds 6 and 8.
std::optional<CheckKind> CheckKindOfCommand(int id);

// The commands with the update handler CQuorvexView::OnUpdateCheckCommand (enabled exactly
// while no run or walk of the view is under way). 32810, 32812 and 32859 have none.
bool HasCheckUpdateHandler(int id);

}  // namespace quorvex
