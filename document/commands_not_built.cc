#include "document/commands_not_built.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "platform/command_ids.h"

namespace quorvex {

namespace {

// The commands whose dialogs are not built yet; each stands disabled.
constexpr std::initializer_list<int> kNotBuilt = {};

}  // namespace

bool IsCommandNotBuilt(int id) { return std::find(std::begin(kNotBuilt), std::end(kNotBuilt), id) != std::end(kNotBuilt); }

}  // namespace quorvex
