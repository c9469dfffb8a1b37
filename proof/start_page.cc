/*
 * Turns typed text into a start page number, or into nullopt when it is not usable.
 */
#include "proof/start_page.h"

#include "proof/mark_block.h"

namespace quorvex {

std::optional<int> ParseStartPage(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Six digits at most keep the sum below within 999999, so it cannot overflow before the range
  // test.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxStartPage || value == kNoPrintedPage) return std::nullopt;
  return value;
}

}  // namespace quorvex
