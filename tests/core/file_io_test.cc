#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

TEST(FileIo, AtomicWriteReplacesAndFailureKeepsTheOldFile) {
  quorvex::testing::TempDir temp;
  const std::string& dir = temp.path();
  std::string path = dir + "/a.chk";
  ASSERT_TRUE(WriteFileAtomically(path, "old").ok());
  ASSERT_TRUE(WriteFileAtomically(path, std::string("new\0bytes", 9)).ok());
  std::string back;
  ASSERT_TRUE(ReadFileToString(path, &back).ok());
  EXPECT_EQ(back, std::string("new\0bytes", 9));

  std::string prefix;
  ASSERT_TRUE(ReadFilePrefix(path, 3, &prefix).ok());
  EXPECT_EQ(prefix, "new");

  // A folder that refuses new files: the write fails, names the file, and the old one stays.
  if (geteuid() != 0) {
    chmod(dir.c_str(), 0555);
    Status s = WriteFileAtomically(path, "lost?");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(path), std::string::npos);
    chmod(dir.c_str(), 0755);
    ASSERT_TRUE(ReadFileToString(path, &back).ok());
    EXPECT_EQ(back, std::string("new\0bytes", 9));
  }
  // Renaming over a folder fails whoever runs the test: reported, nothing left behind.
  mkdir((dir + "/sub").c_str(), 0755);
  ASSERT_TRUE(WriteFileAtomically(dir + "/sub/keep", "k").ok());
  EXPECT_FALSE(WriteFileAtomically(dir + "/sub", "x").ok());
  ASSERT_TRUE(ReadFileToString(dir + "/sub/keep", &back).ok());
  EXPECT_EQ(back, "k");
  Status missing = ReadFileToString(dir + "/none", &back);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("/none"), std::string::npos);
}

}  // namespace
}  // namespace quorvex
