// Reads outside bytes as each list that a run reads line by line: a keyword-list file, the
// measurement symbols of cz\find.lib and the leader names, all through the one data-line reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/leader_list.h"
#include "platform/data_lines.h"
#include "proof/find_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  size_t total = 0;
  for (std::string_view line : SplitDataLines(bytes)) {
    if (line.find('\n') != std::string_view::npos) __builtin_trap();
    if (!line.empty() && line.back() == '\r') __builtin_trap();
    total += line.size();
  }
  if (total > size) __builtin_trap();

  for (const std::string& k : ParseKeywordList(bytes)) {
    if (k.empty() || k.size() > kMaxKeywordBytes || k.find('\n') != std::string::npos) __builtin_trap();
  }
  for (const std::string& s : ParseMeasurementSymbols(bytes)) {
    if (s.empty() || s.size() > size || s.find('\0') != std::string::npos) __builtin_trap();
  }
  for (const LeaderEntry& e : ParseLeaderList(bytes)) {
    if (e.szName.empty() || e.szName.back() == '\r') __builtin_trap();
  }
  return 0;
}
