/*
 * Feeds ParseStartPage a table of texts: blanks around a number are accepted, while an empty text,
 * zero, a minus sign, letters or a value above 32767 give no page.
 */
#include "proof/start_page.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(StartPage, WholeNumbersThatTheHeaderHolds) {
  struct Case {
    const char* text;
    std::optional<int> page;
  } cases[] = {
      {"17", 17},   {" 1 ", 1},        {"32767", 32767}, {"32768", std::nullopt}, {"0", std::nullopt},
      {"", std::nullopt}, {"-3", std::nullopt}, {"abc", std::nullopt}, {"1a", std::nullopt},
      {"28927", std::nullopt},  // 0x70FF: "no printed number"
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStartPage(c.text), c.page) << c.text;
}

}  // namespace
}  // namespace quorvex
