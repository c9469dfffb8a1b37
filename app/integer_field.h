// An integer edit field as the dialogs take it in: the text read as a decimal integer and
// checked against a range, with the two messages the user sees when it fails.
#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// The text is no integer.
inline constexpr const char kTypeAnIntegerText[] = "请键入一个整数。";
// The integer lies outside lo .. hi: "“请填入一个在<lo>和<hi>之间的整数。”".
std::string IntegerRangeText(int lo, int hi);

struct IntegerFieldValue {
  bool ok = false;
  int value = 0;        // when ok
  std::string message;  // when not: kTypeAnIntegerText or IntegerRangeText
};

// Blanks around it, one sign and decimal digits; anything else (also a number beyond int) is
// no integer.
IntegerFieldValue ReadIntegerField(std::string_view text, int lo, int hi);

}  // namespace quorvex
