// The leader table, read from apr\leader.str: one leader's name per line of GBK text, in the
// order in which the leaders are expected to appear.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct LeaderEntry {
  std::string szName;      // GBK name, one line of the file
  int32_t nFirstPos = -1;  // byte offset in page memory where the current run first met it, -1 none

  bool operator==(const LeaderEntry&) const = default;
};

// The entries of a whole file: empty lines are skipped; a line of blanks is a name.
std::vector<LeaderEntry> ParseLeaderList(std::string_view text);

}  // namespace quorvex
