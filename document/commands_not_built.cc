#include "document/commands_not_built.h"

#include <algorithm>
#include <iterator>

#include "platform/command_ids.h"

namespace quorvex {

namespace {

constexpr int kNotBuilt[] = {
    // printing of page files
    cmd::kPrintPages,
    // the page view's dialogs: statistics, errata table
    cmd::kStatistics, cmd::kBriefErrata,
};

}  // namespace

bool IsCommandNotBuilt(int id) { return std::find(std::begin(kNotBuilt), std::end(kNotBuilt), id) != std::end(kNotBuilt); }

}  // namespace quorvex
