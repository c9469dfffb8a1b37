/*
 * Checks how names written in any case, with slashes or backslashes, are matched to real entries
 * on disk. The fixture builds a small program folder anew for each test, and the tests add the
 * entries they need before asking for a path. Expected results are spelled as the entry on disk
 * is, not as the request was.
 */
#include "platform/data_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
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
  // A trailing slash on the root must not be doubled in the result.
  EXPECT_EQ(ResolveDataPath(root_ + "/", "cz/kbase.def"), root_ + "/cz/kbase.def");
  EXPECT_EQ(ResolveDataPath(root_, "_usr_add."), root_ + "/_usr_add.");
  // A name that matches nothing keeps its spelling: the path where it would be created.
  EXPECT_EQ(ResolveDataPath(root_, "APR\\New.lib"), root_ + "/apr/New.lib");
}

// One rule for every lookup without case: the exact spelling, else the first name in byte
// order whatever order the folder lists its entries in.
TEST_F(DataPathTest, CaseVariantsResolveToTheExactSpellingOrTheFirstInByteOrder) {
  // These three names differ only in case, so the test needs a file system that keeps them apart.
  // In byte order BOOK.s2 comes first, then Book.S2, then book.s2, as capitals sort before small
  // letters.
  dir_.Write("books/book.s2", "b");
  dir_.Write("books/Book.S2", "B");
  dir_.Write("books/BOOK.s2", "C");
  // A folder holds the exact spelling here, so NotFolder has to pass over it and take NOTES.FBD.
  dir_.MakeDir("books/notes.fbd");
  dir_.Write("books/NOTES.FBD", "n");
  const std::string books = root_ + "/books";
  struct Case {
    const char* name;
    EntryKind kind;
    std::optional<std::string> found;
  } cases[] = {
      {"book.s2", EntryKind::Any, "book.s2"},      {"Book.S2", EntryKind::Any, "Book.S2"},
      {"bOoK.s2", EntryKind::Any, "BOOK.s2"},      {"book.S2", EntryKind::NotFolder, "BOOK.s2"},
      {"notes.fbd", EntryKind::Any, "notes.fbd"},  {"notes.fbd", EntryKind::NotFolder, "NOTES.FBD"},
      {"missing.s2", EntryKind::Any, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindEntryIgnoringCase(books, c.name, c.kind), c.found) << c.name;
  EXPECT_EQ(FindEntryIgnoringCase(root_ + "/none", "x", EntryKind::Any), std::nullopt);
  // The data paths and the file lookup of the page document follow it.
  EXPECT_EQ(ResolveDataPath(root_, "BOOKS/bOoK.s2"), books + "/BOOK.s2");
  EXPECT_EQ(FindFileIgnoringCase(books + "/bOoK.s2"), books + "/BOOK.s2");
  EXPECT_EQ(FindFileIgnoringCase(books + "/book.s2"), books + "/book.s2");
  EXPECT_EQ(FindFileIgnoringCase(books + "/notes.fbd"), books + "/NOTES.FBD");
  EXPECT_EQ(FindFileIgnoringCase(books + "/none.fbd"), "");
}

TEST_F(DataPathTest, StoredWindowsPathsFindTheProgramFolder) {
  EXPECT_EQ(ResolveStoredPath(root_, "c:\\vlqt2000\\APR\\user.lib"), root_ + "/apr/user.lib");
  EXPECT_EQ(ResolveStoredPath(root_, "/home/u/x.lib"), "/home/u/x.lib");
}

TEST_F(DataPathTest, ProgramFolderNeedsFontAndApr) {
  // SetUp made apr but no FONT, so the fallback is chosen until the next line adds it.
  EXPECT_EQ(ChooseProgramFolder(root_, "/fallback"), "/fallback");
  mkdir((root_ + "/FONT").c_str(), 0755);
  EXPECT_EQ(ChooseProgramFolder(root_, "/fallback"), root_);
}

TEST(FileNames, ExtensionsAndStems) {
  EXPECT_EQ(FileExtension("a/b.S72"), ".S72");
  // The dot belongs to the folder name, so there is no extension.
  EXPECT_EQ(FileExtension("a.d/b"), "");
  EXPECT_EQ(StripExtension("a/b.s2"), "a/b");
  EXPECT_EQ(AsciiLower("AbC.S2"), "abc.s2");
  EXPECT_EQ(FolderOf("/a/b.s2"), "/a/");
  EXPECT_EQ(FolderOf("/b.s2"), "/");
  EXPECT_EQ(FolderOf("b.s2"), "");
  EXPECT_EQ(NameOf("/a/b.s2"), "b.s2");
  EXPECT_EQ(NameOf("b.s2"), "b.s2");
}

}  // namespace
}  // namespace quorvex
