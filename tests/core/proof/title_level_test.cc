#include <gtest/gtest.h>

#include "proof/proof_checker.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using testing::Gbk;

TEST(TitleLevel, Examples) {
  struct Case {
    const char* text;
    int level;
  } cases[] = {
      {"第一篇 总论", 1},     {"第三章 方法", 2},       {"第十二章 方法", 2}, {"第二十一章 方法", 0},
      {"第二节 由来", 3},     {"第一部分 概要", 4},     {"1. 概述", 11},      {"1.2 概述", 12},
      {"10.1 概述", 12},      {"1.2.3 概述", 13},       {"1.x 概述", 11},     {"1.2 概述。", 0},
      {"1.2 概述：", 12},     {"1.2 概述   ", 12},      {"一、总则", 21},     {"十二、附则", 21},
      {"二十、附则", 21},     {"二十一、附则", 0},      {"1.2 about", 0},     {"概述", 0},
      {"1.2.0 概述", 0},      {"1.2.-3 概述", 0},       {"1.2.1000 概述", 0}, {"x1.2 概述", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CProofChecker::TitleLevel(Gbk(c.text)), c.level) << c.text;
}

TEST(ParsePageNumber, Examples) {
  struct Case {
    const char* text;
    int32_t page;
  } cases[] = {
      {" 12………", 12},
      {"………12", 0},          // digits after the leader are never reached
      {"（12）", 12},
      {" １２………", 12},
      {" 12页………", 0},       // a character right after the digits drops them
      {" 12页 34………", 34},
      {"(7)", 7},
      {"", 0},
      {" 123456789………", 123456789},
      {" 1234567890………", 0},  // more than 9 digits: no page
      {" 12.5………", 12},     // a dot ends the digits
  };
  for (const Case& c : cases) EXPECT_EQ(CProofChecker::ParsePageNumber(Gbk(c.text)), c.page) << c.text;
}

}  // namespace
}  // namespace quorvex
