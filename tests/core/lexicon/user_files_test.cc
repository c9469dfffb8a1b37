// The user's lexicon files are read again whenever they change, also while checks run
// back to back (when no file query is made as long as their folders stay quiet).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "lexicon/user_files.h"
#include "tests/support/gbk_text.h"
#include "tests/support/temp_dir.h"

namespace quorvex::lexicon {
namespace {

using testing::Gbk;

TEST(LexiconUserFiles, EveryKindOfChangeIsSeenAtTheNextRefresh) {
  testing::TempDir dir;
  testing::TempDir elsewhere;
  const std::string folder = dir.path();
  dir.Write("apr/user.lib", Gbk("甲甲\r\n"));
  const std::string attached = elsewhere.Write("mine.txt", Gbk("丙丙\r\n"));
  UserFiles files;
  auto accepted = [&](const char* utf8) {
    for (int i = 0; i < 3; ++i) files.Refresh(folder, attached, 0);  // quiet after the first rounds
    return files.lexicons().accepted.Contains(Gbk(utf8));
  };
  ASSERT_TRUE(accepted("甲甲"));
  ASSERT_TRUE(accepted("丙丙"));

  struct Step {
    const char* what;
    std::function<void()> change;
    const char* present;  // nullptr: none
    const char* absent;
  } steps[] = {
      {"written in place", [&] { dir.Write("apr/user.lib", Gbk("乙乙\r\n")); }, "乙乙", "甲甲"},
      {"replaced by a rename",
       [&] {
         dir.Write("apr/new.tmp", Gbk("丁丁\r\n"));
         std::rename(dir.File("apr/new.tmp").c_str(), dir.File("apr/user.lib").c_str());
       },
       "丁丁", "乙乙"},
      {"its folder removed", [&] { std::filesystem::remove_all(dir.File("apr")); }, nullptr, "丁丁"},
      {"its folder made again", [&] { dir.Write("apr/user.lib", Gbk("戊戊\r\n")); }, "戊戊", "丁丁"},
      {"the attached lexicon changed", [&] { elsewhere.Write("mine.txt", Gbk("己己\r\n")); }, "己己", "丙丙"},
  };
  for (const Step& s : steps) {
    const uint64_t generation = files.generation();
    EXPECT_EQ((accepted(s.absent), files.generation()), generation) << "unchanged before: " << s.what;
    s.change();
    if (s.present) {
      EXPECT_TRUE(accepted(s.present)) << s.what;
    }
    EXPECT_FALSE(accepted(s.absent)) << s.what;
    // Findings made before the change can be told from those made after it.
    EXPECT_GT(files.generation(), generation) << s.what;
  }
}

}  // namespace
}  // namespace quorvex::lexicon
