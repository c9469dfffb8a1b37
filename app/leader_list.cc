/*
 * Makes one entry per non-empty line, keeping file order and repeated names, with no position met
 * yet.
 */
#include "app/leader_list.h"

#include "platform/data_lines.h"

namespace quorvex {

std::vector<LeaderEntry> ParseLeaderList(std::string_view text) {
  std::vector<LeaderEntry> leaders;
  for (std::string_view line : SplitDataLines(text)) {
    if (line.empty()) continue;
    leaders.push_back(LeaderEntry{std::string(line), -1});
  }
  return leaders;
}

}  // namespace quorvex
