/*
 * Runs CProofChecker in its new-word mode over scripted segments and tests the helpers that handle
 * the collected words. Each NextNewWords call works through text, adds the words it collects to a
 * scratch file of fixed 32-byte records, and reports where it stands through its out parameters.
 * Words the file cannot take stay in memory, and new_words() gives both parts as one list. Picking
 * candidates by how often they occur and appending words to a user lexicon are tested on their
 * own, with plain lists and temporary files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "proof/new_word_scratch.h"
#include "proof/new_words.h"
#include "proof/proof_checker.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/mark_factory_segments.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using testing::FakeLexicon;
using testing::ScriptedSegment;
using testing::ScriptedSegments;

// Each constant is one two-byte character, so two of them make a 4-byte word, and one with an
// ASCII letter makes 3 bytes, just under the limit tested below.
const std::string kJia = "\xBC\xD7", kYi = "\xD2\xD2", kBing = "\xB1\xFB", kDing = "\xB6\xA1";

// The script moves into the checker's services, but the lexicon goes in as a bare pointer, so the
// caller's lexicon must outlive the checker.
std::unique_ptr<CProofChecker> MakeChecker(const PageMemory& memory, FakeLexicon& lexicon,
                                           std::vector<ScriptedSegment> script) {
  CProofChecker::Services services;
  services.segments = std::make_unique<ScriptedSegments>(std::move(script));
  services.lexicon = &lexicon;
  services.settings.checkKind = static_cast<uint16_t>(CheckKind::NewWords);
  return std::make_unique<CProofChecker>(memory, 0, 0, std::move(services));
}

TEST(CheckerNewWords, OnlyWordsOfMoreThanThreeBytesAreCollected) {
  PageMemory memory(std::string(2048, '\0'));
  FakeLexicon lexicon;
  // All four words are registered alike, so only their lengths of 4, 3, 3 and 6 bytes can explain
  // why two of them are not collected.
  for (const std::string& w : {kJia + kYi, kJia + "a", std::string("abc"), kBing + kDing + kJia}) lexicon.AddSplitWord(w);
  const std::string text = " " + kJia + kYi + "\xA3\xAC" + kJia + "a" + "abc" + kBing + kDing + kJia;
  auto checker = MakeChecker(memory, lexicon, {{.text = "", .first = 16}, {.text = text, .first = 100}, {.text = kJia + kYi, .first = 400}});
  int32_t offset = -1, x = -1, y = -1, page = -1;
  checker->NextNewWords(&offset, &x, &y, &page);
  // One call passes over the empty segment at 16, handles the one at 100 and stops at the start of
  // the next, 400.
  EXPECT_EQ(offset, 400);
  EXPECT_EQ(x, 100 + 54);  // the first byte that is not a blank
  EXPECT_EQ(y, 200);
  EXPECT_EQ(page, 0);
  const std::string scratch = checker->new_words_file();
  ASSERT_FALSE(scratch.empty());
  EXPECT_EQ(NewWordScratch::ReadWords(scratch), (std::vector<std::string>{kJia + kYi, kBing + kDing + kJia}));
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(scratch, &bytes).ok());
  // Two records of 32 bytes: the 4-byte word is padded with 28 NULs, the 6-byte word with 26.
  EXPECT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes.substr(0, 32), kJia + kYi + std::string(28, '\0'));

  checker->NextNewWords(&offset, &x, &y, &page);
  // The second call appends to the same file. The word from the segment at 400 is already in it
  // and is recorded again, since repeats are what the threshold later counts.
  EXPECT_EQ(NewWordScratch::ReadWords(scratch).size(), 3u);
  x = y = page = 77;
  checker->NextNewWords(&offset, &x, &y, &page);
  EXPECT_GE(offset, checker->end_pos());
  EXPECT_EQ(x, 77);  // left as they were at the end of the text
  NewWordScratch::Remove(scratch);

  // Each checker starts a file of its own.
  auto second = MakeChecker(memory, lexicon, {{.text = kJia + kYi, .first = 100}});
  second->NextNewWords(&offset, &x, &y, &page);
  // The first file is already removed here, so the names differ even when the old one is free
  // again.
  EXPECT_NE(second->new_words_file(), scratch);
  EXPECT_EQ(NewWordScratch::ReadWords(second->new_words_file()).size(), 1u);
  NewWordScratch::Remove(second->new_words_file());
}

// A temporary folder without room: the words that do not fit are kept in memory, in order
// after those in the file, and the failure is kept to be reported.
TEST(CheckerNewWords, AFullScratchFolderKeepsEveryWordAndSaysSo) {
  quorvex::testing::TempDir temp;
  const std::string dir = temp.MakeDir("tmp");
  EXPECT_CHILD_OK(quorvex::testing::RunWithFullDisk(dir, 8192, [&] {
    ::setenv("TMPDIR", dir.c_str(), 1);
    PageMemory memory(std::string(2048, '\0'));
    FakeLexicon lexicon;
    const std::string a = kJia + kYi, b = kBing + kDing;
    lexicon.AddSplitWord(a);
    lexicon.AddSplitWord(b);
    std::vector<ScriptedSegment> script;
    std::vector<std::string> expected;
    std::string text;
    // 100 words per segment over ten segments make 1000 records, or 32000 bytes, far more than the
    // 8192 the folder has room for.
    for (int i = 0; i < 50; ++i) text += a + b;
    for (int i = 0; i < 10; ++i) {
      script.push_back({.text = text, .first = 100 + 100 * i});
      for (int j = 0; j < 50; ++j) expected.insert(expected.end(), {a, b});
    }
    auto checker = MakeChecker(memory, lexicon, std::move(script));
    int32_t offset = 0, x = 0, y = 0, page = 0;
    while (offset < checker->end_pos()) checker->NextNewWords(&offset, &x, &y, &page);
    const CollectedNewWords collected = checker->new_words();
    EXPECT_FALSE(collected.failure.ok());
    EXPECT_NE(collected.failure.message().find(collected.file), std::string::npos) << collected.failure.message();
    EXPECT_FALSE(collected.kept.empty());
    EXPECT_EQ(collected.Words(), expected);
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(collected.file, &bytes).ok());
    EXPECT_EQ(bytes.size() % NewWordScratch::kRecordBytes, 0u);  // whole records only
    // No word is lost or held twice: the records in the file and the words in memory add up to the
    // 1000 expected.
    EXPECT_EQ(bytes.size() / NewWordScratch::kRecordBytes + collected.kept.size(), expected.size());
  }));

  // A folder where no scratch file can be made at all: every word is kept.
  auto checker_without_file = [&] {
    ::setenv("TMPDIR", "/proc", 1);  // a folder, and no file can be made in it
    PageMemory memory(std::string(2048, '\0'));
    FakeLexicon lexicon;
    lexicon.AddSplitWord(kJia + kYi);
    auto checker = MakeChecker(memory, lexicon, {{.text = kJia + kYi + kJia + kYi, .first = 100}});
    int32_t offset = 0, x = 0, y = 0, page = 0;
    checker->NextNewWords(&offset, &x, &y, &page);
    const CollectedNewWords collected = checker->new_words();
    EXPECT_FALSE(collected.failure.ok());
    EXPECT_EQ(collected.Words(), (std::vector<std::string>{kJia + kYi, kJia + kYi}));
  };
  EXPECT_CHILD_OK(quorvex::testing::RunInChild([] { return std::string(); }, checker_without_file));
}

TEST(CheckerNewWords, ScratchRecordsFromOutsideAreBounded) {
  quorvex::testing::TempDir temp;
  // Three pieces: a record with no NUL in its 32 bytes, a proper record, and 4 bytes too few for a
  // record. The first is cut to 31 bytes and the last is ignored.
  std::string bytes = std::string(32, 'x') + kJia + kYi + std::string(28, '\0') + "tail";
  const std::string path = temp.Write("scratch", bytes);
  EXPECT_EQ(NewWordScratch::ReadWords(path), (std::vector<std::string>{std::string(31, 'x'), kJia + kYi}));
  EXPECT_TRUE(NewWordScratch::ReadWords(temp.File("missing")).empty());
}

TEST(NewWordCandidates, ThresholdAndCase) {
  const std::string xy = "XY" + kJia, xy_lower = "xy" + kJia, bd = kBing + kDing;
  struct Case {
    std::vector<std::string> collected;
    int threshold;
    std::vector<std::string> offered;
  };
  // Spellings that differ only in ASCII case count as one word, offered as first seen: XY and xy
  // together reach 2, while the third word has 1 and needs a threshold of 1. Thresholds of 0 and
  // below act like 1.
  const Case cases[] = {
      {{xy, xy_lower, bd}, 2, {xy}},
      {{xy, xy_lower, bd}, 1, {xy, bd}},
      {{xy, xy_lower, bd}, 0, {xy, bd}},
      {{xy, xy_lower, bd}, -3, {xy, bd}},
      {{bd, xy, bd, bd}, 3, {bd}},
      {{}, 2, {}},
      // Two different characters whose trail bytes differ as letters do are two words.
      {{"\x81\x41\x81\x41", "\x81\x61\x81\x61"}, 2, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectNewWordCandidates(c.collected, c.threshold), c.offered) << c.threshold;
}

TEST(UserLibAppend, NeverLosesWhatTheFileHeld) {
  quorvex::testing::TempDir temp;
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string a = kJia + kYi, b = kBing + kDing;
  const Case cases[] = {
      {"empty file", "", a + "\r\n" + b + "\r\n"},
      {"ended lines", "old\r\n", "old\r\n" + a + "\r\n" + b + "\r\n"},
      {"last line without its end", "old", "old\r\n" + a + "\r\n" + b + "\r\n"},
      {"LF lines", "old\n", "old\n" + a + "\r\n" + b + "\r\n"},
  };
  // Added lines end in CR LF whatever the file uses, and the old bytes stay as they were. An
  // unended last line is closed first, or "old" and the first new word would become one line.
  for (const Case& c : cases) {
    const std::string path = temp.Write("apr/user.lib", c.before);
    Status s;
    EXPECT_EQ(AppendToUserLib(path, {a, b}, &s), UserLibAppend::Appended) << c.name;
    std::string content;
    ASSERT_TRUE(ReadFileToString(path, &content).ok());
    EXPECT_EQ(content, c.after) << c.name;
  }
  Status s;
  // A missing lexicon is reported as Missing and is not created, nor is its folder.
  EXPECT_EQ(AppendToUserLib(temp.File("none/user.lib"), {a}, &s), UserLibAppend::Missing);
  EXPECT_FALSE(FileExists(temp.File("none/user.lib")));
  // Something that is no file stands there: nothing written, nothing created.
  const std::string dir_path = temp.MakeDir("apr/dir.lib");
  EXPECT_NE(AppendToUserLib(dir_path, {a}, &s), UserLibAppend::Appended);
  EXPECT_TRUE(IsDirectory(dir_path));
  // A user lexicon that cannot be read is left alone (for a user whom its permissions bind).
  EXPECT_CHILD_OK(quorvex::testing::RunUnprivileged(temp.path(), [&] {
    const std::string locked = temp.Write("mine/locked.lib", "keep\r\n");
    // Write-only: an append could go through here, yet the call must fail because the present
    // content cannot be read.
    chmod(locked.c_str(), 0200);
    Status failed;
    EXPECT_EQ(AppendToUserLib(locked, {a}, &failed), UserLibAppend::Failed);
    EXPECT_FALSE(failed.ok());
    // Read permission has to come back before the test itself can check the content.
    chmod(locked.c_str(), 0600);
    std::string content;
    ASSERT_TRUE(ReadFileToString(locked, &content).ok());
    EXPECT_EQ(content, "keep\r\n");
    // One the user may read but not write.
    chmod(locked.c_str(), 0444);
    EXPECT_EQ(AppendToUserLib(locked, {a}, &failed), UserLibAppend::Failed);
    chmod(locked.c_str(), 0600);
    ASSERT_TRUE(ReadFileToString(locked, &content).ok());
    EXPECT_EQ(content, "keep\r\n");
  }));
}

}  // namespace
}  // namespace quorvex
