#include "platform/file_io.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::RunInChild;
using testing::RunUnprivileged;
using testing::RunWithFullDisk;

// The names in `dir` other than those given: what a save left behind.
std::vector<std::string> OtherNames(const std::string& dir, std::initializer_list<std::string> known) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (std::find(known.begin(), known.end(), n) == known.end()) names.push_back(n);
  }
  closedir(d);
  return names;
}

std::string Content(const std::string& path) {
  std::string s;
  EXPECT_TRUE(ReadFileToString(path, &s).ok()) << path;
  return s;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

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

  // Renaming over a folder fails whoever runs the test: reported, nothing left behind.
  mkdir((dir + "/sub").c_str(), 0755);
  ASSERT_TRUE(WriteFileAtomically(dir + "/sub/keep", "k").ok());
  EXPECT_FALSE(WriteFileAtomically(dir + "/sub", "x").ok());
  ASSERT_TRUE(ReadFileToString(dir + "/sub/keep", &back).ok());
  EXPECT_EQ(back, "k");
  EXPECT_EQ(OtherNames(dir, {"a.chk", "sub"}), std::vector<std::string>{});
  Status missing = ReadFileToString(dir + "/none", &back);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("/none"), std::string::npos);
}

// Read-only folders and files, as a user whom the permissions bind.
TEST(FileIo, ReadOnlyFolderAndFileRefuseTheWriteAndKeepTheOldFile) {
  quorvex::testing::TempDir temp;
  EXPECT_CHILD_OK(RunUnprivileged(temp.path(), [&] {
    const std::string dir = temp.path() + "/ro";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string path = dir + "/a.chk";
    ASSERT_TRUE(WriteFileAtomically(path, "old").ok());
    chmod(dir.c_str(), 0555);
    Status s = WriteFileAtomically(path, "lost?");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(path), std::string::npos) << s.message();
    EXPECT_FALSE(RemoveFile(path).ok());
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Content(path), "old");

    // A file the user may read but not write, in a folder the user may write.
    const std::string locked = temp.path() + "/locked.chk";
    ASSERT_TRUE(WriteFileAtomically(locked, "kept").ok());
    chmod(locked.c_str(), 0444);
    s = WriteFileAtomically(locked, "lost?");
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(locked), std::string::npos) << s.message();
    EXPECT_EQ(Content(locked), "kept");
    // A file the user may not read.
    chmod(locked.c_str(), 0200);
    std::string back;
    EXPECT_FALSE(ReadFileToString(locked, &back).ok());
  }));
}

// Protected and linked targets, as whoever runs the tests (root included).
TEST(FileIo, ProtectedTargetsAreRefusedLinksFollowedModesKept) {
  quorvex::testing::TempDir temp;
  const std::string dir = temp.path();

  // A file without any write permission is the user's protection: refused even for root.
  const std::string locked = temp.Write("locked.chk", "kept");
  chmod(locked.c_str(), 0444);
  Status s = WriteFileAtomically(locked, "lost?");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find(locked), std::string::npos) << s.message();
  EXPECT_EQ(Content(locked), "kept");
  EXPECT_FALSE(RemoveFile(locked).ok());
  EXPECT_TRUE(FileExists(locked));
  EXPECT_EQ(ModeOf(locked), 0444u);

  // The mode of the file replaced is kept; a new file gets 0666 less the umask.
  const std::string shared = temp.Write("shared.lib", "a");
  chmod(shared.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(shared, "b").ok());
  EXPECT_EQ(ModeOf(shared), 0640u);
  const mode_t mask = umask(022);
  ASSERT_TRUE(WriteFileAtomically(dir + "/fresh", "f").ok());
  umask(mask);
  EXPECT_EQ(ModeOf(dir + "/fresh"), 0644u);

  // A link (relative, and through a second link) is followed: the target gets the content,
  // the links stay links, and the temporary file is made beside the target.
  const std::string elsewhere = temp.MakeDir("elsewhere");
  const std::string target = temp.Write("elsewhere/user.lib", "old");
  chmod(target.c_str(), 0604);
  temp.MakeDir("apr");
  ASSERT_EQ(symlink("../elsewhere/user.lib", (dir + "/apr/user.lib").c_str()), 0);
  ASSERT_EQ(symlink("apr/user.lib", (dir + "/second").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir + "/second", "new").ok());
  struct stat st {};
  ASSERT_EQ(lstat((dir + "/apr/user.lib").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat((dir + "/second").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Content(target), "new");
  EXPECT_EQ(ModeOf(target), 0604u);
  // A dangling link makes its target.
  ASSERT_EQ(symlink("elsewhere/made.chk", (dir + "/dangling.chk").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir + "/dangling.chk", "m").ok());
  EXPECT_EQ(Content(dir + "/elsewhere/made.chk"), "m");
  // Removing through a link removes the target and keeps the link.
  ASSERT_TRUE(RemoveFile(dir + "/dangling.chk").ok());
  EXPECT_FALSE(FileExists(dir + "/elsewhere/made.chk"));
  ASSERT_EQ(lstat((dir + "/dangling.chk").c_str(), &st), 0);
  EXPECT_TRUE(RemoveFile(dir + "/dangling.chk").ok());  // nothing there: fine
  // A link loop is refused.
  ASSERT_EQ(symlink("loop2", (dir + "/loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", (dir + "/loop2").c_str()), 0);
  EXPECT_FALSE(WriteFileAtomically(dir + "/loop1", "x").ok());

  EXPECT_EQ(OtherNames(dir, {"locked.chk", "shared.lib", "fresh", "elsewhere", "apr", "second", "dangling.chk",
                             "loop1", "loop2"}),
            std::vector<std::string>{});
  EXPECT_EQ(OtherNames(elsewhere, {"user.lib"}), std::vector<std::string>{});

  // The temporary file goes beside the target: a link in a read-only folder still saves.
  EXPECT_CHILD_OK(RunUnprivileged(dir, [&] {
    const std::string ro = dir + "/ro-links";
    const std::string out = dir + "/out";
    ASSERT_EQ(mkdir(ro.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ASSERT_TRUE(WriteFileAtomically(out + "/a.chk", "old").ok());
    ASSERT_EQ(symlink((out + "/a.chk").c_str(), (ro + "/a.chk").c_str()), 0);
    chmod(ro.c_str(), 0555);
    Status linked = WriteFileAtomically(ro + "/a.chk", "new");
    EXPECT_TRUE(linked.ok()) << linked.message();
    EXPECT_EQ(Content(out + "/a.chk"), "new");
    chmod(ro.c_str(), 0755);
  }));
}

TEST(FileIo, LongNamesSaveAndKilledSavesLeaveNothingThatPilesUp) {
  quorvex::testing::TempDir temp;
  const std::string dir = temp.path();
  // The longest names a folder takes still save (their temporary names are short).
  const std::string longest(255, 'n');
  const std::string long_path = dir + "/" + longest;
  Status s = WriteFileAtomically(long_path, "one");
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_TRUE(WriteFileAtomically(long_path, "two").ok());
  EXPECT_EQ(Content(long_path), "two");

  // A save killed in the middle leaves its temporary file (at most one per target, as each
  // save removes what the one before left)...
  const std::string path = temp.Write("book.chk", "old");
  const std::string other = temp.Write("other.chk", "o");
  auto killed_save = [&](const std::string& target) {
    RunInChild([] { return std::string(); },
               [&] {
                 AtomicFileWriter w;
                 if (!w.Open(target).ok() || !w.Write(std::string(100000, 'x')).ok()) ::_exit(1);
                 ::raise(SIGKILL);
               });
  };
  killed_save(path);
  killed_save(path);
  killed_save(other);
  EXPECT_EQ(OtherNames(dir, {longest, "book.chk", "other.chk"}).size(), 2u);
  EXPECT_EQ(Content(path), "old");
  // ... which the next save of the same file removes (the other file's stays for its own).
  ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
  EXPECT_EQ(OtherNames(dir, {longest, "book.chk", "other.chk"}).size(), 1u);
  ASSERT_TRUE(WriteFileAtomically(other, "p").ok());
  EXPECT_EQ(OtherNames(dir, {longest, "book.chk", "other.chk"}), std::vector<std::string>{});

  // A save under way is not disturbed by another save of the same file.
  AtomicFileWriter running;
  ASSERT_TRUE(running.Open(path).ok());
  ASSERT_TRUE(running.Write("first ").ok());
  ASSERT_TRUE(WriteFileAtomically(path, "second").ok());
  ASSERT_TRUE(running.Write("save").ok());
  ASSERT_TRUE(running.Commit().ok());
  EXPECT_EQ(Content(path), "first save");
  {
    AtomicFileWriter abandoned;
    ASSERT_TRUE(abandoned.Open(path).ok());
    ASSERT_TRUE(abandoned.Write("never").ok());
  }
  EXPECT_EQ(Content(path), "first save");
  EXPECT_EQ(OtherNames(dir, {longest, "book.chk", "other.chk"}), std::vector<std::string>{});
}

// Only regular files are read: nothing waits on a FIFO or reads a device without end.
TEST(FileIo, OnlyRegularFilesAreRead) {
  quorvex::testing::TempDir temp;
  const std::string dir = temp.path();
  ASSERT_EQ(mkfifo((dir + "/a.chk").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.chk").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", (dir + "/null.chk").c_str()), 0);
  EXPECT_CHILD_OK(RunInChild([] { return std::string(); },
                             [&] {
                               ::alarm(5);  // a reader that waits ends the child, failing the test
                               std::string out;
                               for (const char* name : {"/a.chk", "/null.chk", ""}) {
                                 Status s = ReadFileToString(dir + name, &out);
                                 EXPECT_FALSE(s.ok()) << name;
                                 EXPECT_NE(s.message().find(dir + name), std::string::npos) << s.message();
                               }
                               for (const char* name : {"/a.chk", "/zero.chk"}) {
                                 EXPECT_FALSE(ReadFilePrefix(dir + name, 1 << 20, &out).ok()) << name;
                               }
                               EXPECT_FALSE(WriteFileAtomically(dir + "/a.chk", "x").ok());
                               EXPECT_FALSE(WriteFileAtomically(dir + "/null.chk", "x").ok());
                             }));
  struct stat st {};
  ASSERT_EQ(lstat((dir + "/a.chk").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A disk without room: the write fails, says so, and the old file and the folder stay as
// they were; a streamed write fails the same way.
TEST(FileIo, FullDiskKeepsTheOldFile) {
  quorvex::testing::TempDir temp;
  const std::string dir = temp.MakeDir("full");
  EXPECT_CHILD_OK(RunWithFullDisk(dir, 64 * 1024, [&] {
    const std::string path = dir + "/a.chk";
    ASSERT_TRUE(WriteFileAtomically(path, "old").ok());
    Status s = WriteFileAtomically(path, std::string(1 << 20, 'x'));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(path), std::string::npos) << s.message();
    EXPECT_EQ(Content(path), "old");

    AtomicFileWriter w;
    s = w.Open(path);
    for (int i = 0; i < 1000 && s.ok(); ++i) s = w.Write(std::string(1276, 'r'));
    if (s.ok()) s = w.Commit();
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(path), std::string::npos) << s.message();
    w.Abandon();
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(OtherNames(dir, {"a.chk"}), std::vector<std::string>{});
  }));
}

}  // namespace
}  // namespace quorvex
