// The sample books of the build's program folder: every kind loads as its kind, with the
// whole book, and its source text beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/page_file_loader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex {
namespace {

TEST(SampleBooks, EveryKindLoadsWithItsSourceText) {
  struct Case {
    const char* file;
    const char* source;
    PageFileKind kind;
  };
  const std::vector<Case> cases = {
      {"sample.s2", "sample.fbd", 0},        {"sample_k1.s2", "sample_k1.fbd", 1},
      {"sample_k2.s72", "sample_k2.fbd", 2}, {"sample_k3.ps2", "sample_k3.fbd", 3},
      {"sample_k4.s92", "sample_k4.fbd", 4}, {"sample_k5.s2", "sample_k5.fbd", 5},
      {"sample_k6.s2", "sample_k6.fbd", 6},  {"sample_k7.mps", "sample_k7.fbd", 7},
  };
  const std::string dir = std::string(QUORVEX_DATA_DIR) + "/samples/";
  // The kind 0 case must stay first in the list: its page count becomes the yardstick for every
  // later kind. Placed later, the cases before it would be compared with 0.
  int pages_of_kind0 = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileKind(dir + c.file), c.kind) << c.file;
    LoadedPageFile file;
    ASSERT_TRUE(LoadPageFile(dir + c.file, &file).ok()) << c.file;
    EXPECT_EQ(file.kind, c.kind) << c.file;
    EXPECT_EQ(file.page_width, 3800) << c.file;
    EXPECT_EQ(file.page_height, 5400) << c.file;
    if (c.kind == 0) pages_of_kind0 = file.page_count();
    EXPECT_EQ(file.page_count(), pages_of_kind0) << c.file;
    for (int p = 0; p < file.page_count(); ++p) {
      // Printed numbers count from 1 without gaps, so table entry 0 carries page 1.
      EXPECT_EQ(file.page_table[static_cast<size_t>(p)].printed_page, p + 1) << c.file;
    }
    std::string source;
    ASSERT_TRUE(ReadFileToString(dir + c.source, &source).ok()) << c.source;
    std::string utf8 = gbk::ToUtf8(source);
    EXPECT_NE(utf8.find("第一章　河与镇\r\n"), std::string::npos) << c.source;
    // These three bytes are U+FFFD in UTF-8, the replacement character.
    EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << c.source;  // all GBK
    // The first line feed must directly follow the first carriage return. With no line break at
    // all, npos + 1 wraps to 0 and the comparison still fails.
    EXPECT_EQ(utf8.find("\n"), utf8.find("\r\n") + 1) << c.source;
  }
  // Without this floor, eight books of zero pages would agree with each other and pass.
  EXPECT_GE(pages_of_kind0, 20);
}

}  // namespace
}  // namespace quorvex
