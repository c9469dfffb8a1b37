/*
 * Exercises an INI-backed settings store against real files in temporary folders. Values are
 * queued through write calls, pushed to disk by Flush, and then checked through a second store or
 * by looking at the file itself. Reads return an optional, so a missing key or unusable value
 * differs from a stored one.
 */
#include "platform/settings_ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/file_io.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

TEST(IniSettingsStore, TextAndIntegersReadBackAsWritten) {
  testing::TempDir dir;
  const std::string path = dir.File("cfg/ZAZedez/Quorvex.ini");  // folders made on flush
  // These texts strain INI syntax: an empty value, backslashes, a comma, QSettings' own leading @
  // marker, raw bytes and outer blanks. Each must survive unchanged.
  const std::string texts[] = {
      "",
      "c:\\vlqt2000\\apr\\user.xxx",
      "/home/用户/书稿, 第二卷",
      "@ByteArray(x)",
      std::string("\xB0\xA1\xFF\x80 gbk", 8),  // not UTF-8: kept byte for byte
      " padded ",
  };
  {
    // The writer's scope closes before the second store opens, so the values read back come from
    // disk rather than from a live writer.
    IniSettingsStore store(path);
    for (size_t i = 0; i < std::size(texts); ++i) store.WriteString("EnvDescription", "T" + std::to_string(i), texts[i]);
    store.WriteInt("EnvDescription", "Neg", -1);
    store.WriteInt("EnvDescription", "Big", 2147483647);
    store.WriteInt("Other", "Gone", 3);
    // Removing a key written just before, ahead of any flush, must leave no trace of the 3 in the
    // file.
    store.Remove("Other", "Gone");
    ASSERT_TRUE(store.Flush().ok());
  }
  IniSettingsStore reread(path);
  ASSERT_TRUE(reread.readable());
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(reread.ReadString("EnvDescription", "T" + std::to_string(i)), texts[i]) << i;
  }
  EXPECT_EQ(reread.ReadInt("EnvDescription", "Neg"), -1);
  EXPECT_EQ(reread.ReadInt("EnvDescription", "Big"), 2147483647);
  EXPECT_FALSE(reread.ReadInt("Other", "Gone").has_value());
  EXPECT_FALSE(reread.ReadString("EnvDescription", "Missing").has_value());
}

TEST(IniSettingsStore, ValuesThatAreNoIntegerReadAsMissing) {
  testing::TempDir dir;
  const std::string path =
      dir.Write("q.ini", "[EnvDescription]\nA=abc\nB=12x\nC=99999999999\nD= 7 \nE=\nF=-3\n");
  IniSettingsStore store(path);
  EXPECT_FALSE(store.ReadInt("EnvDescription", "A").has_value());
  EXPECT_FALSE(store.ReadInt("EnvDescription", "B").has_value());
  // 99999999999 exceeds the 32-bit maximum of 2147483647, so it counts as missing instead of being
  // truncated.
  EXPECT_FALSE(store.ReadInt("EnvDescription", "C").has_value());
  EXPECT_EQ(store.ReadInt("EnvDescription", "D"), 7);
  EXPECT_FALSE(store.ReadInt("EnvDescription", "E").has_value());
  // A stored -3 wins over the fallback 0; the fallback applies below, where Z is absent.
  EXPECT_EQ(store.ReadInt("EnvDescription", "F", 0), -3);
  EXPECT_EQ(store.ReadInt("EnvDescription", "Z", 42), 42);
}

TEST(IniSettingsStore, AFileThatCannotBeReadIsNeverWrittenOver) {
  testing::TempDir dir;
  // A malformed file (an unclosed section header) and a folder in the file's place.
  const std::string broken_bytes = "[EnvDescription\nCheckMode=0\n\"odd\n";
  const std::string broken = dir.Write("broken.ini", broken_bytes);
  const std::string folder = dir.MakeDir("folder.ini");
  for (const std::string& path : {broken, folder}) {
    IniSettingsStore store(path);
    EXPECT_FALSE(store.readable()) << path;
    EXPECT_FALSE(store.ReadInt("EnvDescription", "CheckMode").has_value()) << path;
    // The write itself reports nothing; the refusal surfaces in the status of Flush, which must
    // name the path.
    store.WriteInt("EnvDescription", "CheckMode", 1);
    Status s = store.Flush();
    EXPECT_FALSE(s.ok()) << path;
    EXPECT_NE(s.message().find(path), std::string::npos) << s.message();
  }
  // Comparing the bytes on disk shows that the failed flush changed nothing.
  std::string after;
  ASSERT_TRUE(ReadFileToString(broken, &after).ok());
  EXPECT_EQ(after, broken_bytes);
  EXPECT_TRUE(IsDirectory(folder));
}

TEST(IniSettingsStore, TheUsersStoreLivesInTheConfigurationFolder) {
  testing::TempDir dir;
  // Before any store of the process locates the folder: QSettings keeps the first answer.
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  std::unique_ptr<IniSettingsStore> store = IniSettingsStore::ForUser("ZAZedez", "Quorvex");
  EXPECT_EQ(store->path(), dir.path() + "/ZAZedez/Quorvex.ini");
  store->WriteInt("EnvDescription", "CheckMode", 0);
  ASSERT_TRUE(store->Flush().ok());
  EXPECT_TRUE(FileExists(dir.path() + "/ZAZedez/Quorvex.ini"));
}

}  // namespace
}  // namespace quorvex
