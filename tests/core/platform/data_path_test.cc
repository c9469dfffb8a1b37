#include "platform/data_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

class DataPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    dir_.Write("cz/kbase.def", "x");
    dir_.Write("_usr_add.", "y");
    dir_.Write("apr/user.lib", "z");
  }
  quorvex::testing::TempDir dir_;
  std::string root_;
};

TEST_F(DataPathTest, MatchesNamesWithoutCase) {
  EXPECT_EQ(ResolveDataPath(root_, "CZ\\KBASE.DEF"), root_ + "/cz/kbase.def");
  EXPECT_EQ(ResolveDataPath(root_ + "/", "cz/kbase.def"), root_ + "/cz/kbase.def");
  EXPECT_EQ(ResolveDataPath(root_, "_usr_add."), root_ + "/_usr_add.");
  // A name that matches nothing keeps its spelling: the path where it would be created.
  EXPECT_EQ(ResolveDataPath(root_, "APR\\New.lib"), root_ + "/apr/New.lib");
}

TEST_F(DataPathTest, StoredWindowsPathsFindTheProgramFolder) {
  EXPECT_EQ(ResolveStoredPath(root_, "c:\\vlqt2000\\APR\\user.lib"), root_ + "/apr/user.lib");
  EXPECT_EQ(ResolveStoredPath(root_, "/home/u/x.lib"), "/home/u/x.lib");
}

TEST_F(DataPathTest, ProgramFolderNeedsFontAndApr) {
  EXPECT_EQ(ChooseProgramFolder(root_, "/fallback"), "/fallback");
  mkdir((root_ + "/FONT").c_str(), 0755);
  EXPECT_EQ(ChooseProgramFolder(root_, "/fallback"), root_);
}

TEST(FileNames, ExtensionsAndStems) {
  EXPECT_EQ(FileExtension("a/b.S72"), ".S72");
  EXPECT_EQ(FileExtension("a.d/b"), "");
  EXPECT_EQ(StripExtension("a/b.s2"), "a/b");
  EXPECT_EQ(AsciiLower("AbC.S2"), "abc.s2");
}

}  // namespace
}  // namespace quorvex
