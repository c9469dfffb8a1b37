// A test's UTF-8 text as the GBK bytes the program holds. A text without a GBK form fails the
// calling test (and gives what did convert), so a typo in a fixture cannot pass unnoticed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/gbk.h"

namespace quorvex::testing {

inline std::string Gbk(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(gbk::FromUtf8(utf8, &out).ok()) << utf8;
  return out;
}

}  // namespace quorvex::testing
