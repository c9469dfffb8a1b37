/*
 * Turns the text of an edit field into a checked integer or a message for the user. Syntax is
 * tested before the range, so a result carries one message at most.
 */
#include "app/integer_field.h"

#include <charconv>

namespace quorvex {

std::string IntegerRangeText(int lo, int hi) {
  return "“请填入一个在" + std::to_string(lo) + "和" + std::to_string(hi) + "之间的整数。”";
}

IntegerFieldValue ReadIntegerField(std::string_view text, int lo, int hi) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus sign, so a plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  IntegerFieldValue result;
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "12a" stops before its end, and a number too large for int sets `ec`; both are refused.
  if (text.empty() || ec != std::errc() || ptr != end || text.front() == '+') {
    result.message = kTypeAnIntegerText;
    return result;
  }
  // Both bounds are allowed values.
  if (value < lo || value > hi) {
    result.message = IntegerRangeText(lo, hi);
    return result;
  }
  result.ok = true;
  result.value = value;
  return result;
}

}  // namespace quorvex
