/*
 * Finds the page file in one pass over the arguments; empty arguments are skipped, and a lone "-"
 * counts as an option.
 */
#include "app/command_line.h"

namespace quorvex {

std::optional<std::string> PageFileArgument(const std::vector<std::string>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--") {
      // A closing "--" names no file.
      if (i + 1 < arguments.size()) return arguments[i + 1];
      return std::nullopt;
    }
    if (!a.empty() && a[0] != '-') return a;
  }
  return std::nullopt;
}

}  // namespace quorvex
