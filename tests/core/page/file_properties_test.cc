/*
 * Checks the display texts made from a page file's facts, and the size and times read from a file
 * on disk. The first test passes plain values and touches no file; the second writes one into a
 * temporary folder.
 */
#include "page/file_properties.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/file_info.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

TEST(FileProperties, Texts) {
  // The modified time is shown as local time, so the zone is fixed before the first text is made.
  setenv("TZ", "UTC", 1);
  tzset();
  const time_t t = 1078477623;  // 2004-03-05 09:07:03 UTC
  const FilePropertiesTexts a = MakeFilePropertiesTexts("/books/a.s2", 0, 6132, 8672, 20, 123456, std::nullopt, t);
  EXPECT_EQ(a.kind, "北大方正书版 s2 结果");
  EXPECT_EQ(a.page_size, "21.0 X 29.7厘米");
  EXPECT_EQ(a.pages, "20页");
  EXPECT_EQ(a.path, "/books/a.s2");
  EXPECT_EQ(a.size, "123456字节");
  EXPECT_EQ(a.created, "—");
  EXPECT_EQ(a.modified, "2004年3月5日 9:7:3");
  EXPECT_EQ(MakeFilePropertiesTexts("x", kNotAPageFile, 0, 0, 0, 0, t, t).kind, "");
  EXPECT_EQ(MakeFilePropertiesTexts("x", 6, 0, 0, 0, 0, t, t).kind, "华光六型 s2 结果");
}

TEST(FileProperties, FileInfoOfAFile) {
  testing::TempDir dir;
  const std::string path = dir.Write("a.s2", std::string(1234, 'x'));
  FileInfo info;
  ASSERT_TRUE(ReadFileInfo(path, &info).ok());
  EXPECT_EQ(info.size, 1234);
  EXPECT_GT(info.modified, 0);
  // The creation time is optional, and one second of slack is allowed against the modified time.
  if (info.created) EXPECT_LE(*info.created, info.modified + 1);
  EXPECT_FALSE(ReadFileInfo(dir.File("missing"), &info).ok());
}

}  // namespace
}  // namespace quorvex
