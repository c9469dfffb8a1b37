// The source file on disk: byte-for-byte load and save, the backups, the paragraph limit, and a
// save killed half-way that never leaves a broken file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <random>
#include <string>

#include "editor/editor_messages.h"
#include "editor/source_file.h"
#include "editor/source_session.h"
#include "tests/support/fake_source_host.h"
#include "tests/support/gbk_text.h"
#include "platform/file_io.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

using ::quorvex::testing::FakeSaveTimer;
using ::quorvex::testing::FakeSourceHost;
using ::quorvex::testing::Gbk;
using ::quorvex::testing::TempDir;
using namespace std::string_literals;

// Loads real files from a temporary folder through a SourceSession and compares the bytes on disk
// afterwards, both of the source and of its .bak and .bkh copies. Loaded performs the whole load
// in its constructor, so a test writes the file first and finds the session ready or fallen back
// to the placeholder. Saving goes through the session, except in the last test, where a forked
// child calls WriteSourceText directly and is killed at a random moment.
std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

// A session with a pending source file at `path`.
struct Loaded {
  // The session takes the host and the timer in its initialiser, so both must be declared before
  // it.
  FakeSourceHost host;
  FakeSaveTimer timer;
  SourceSession session{host, timer};
  explicit Loaded(const std::string& path) {
    host.source_path = path;
    // The path and the pending flag have to be set before OnInitialUpdate, which is the call that
    // loads the file.
    host.pending = true;
    session.editor().SetFontMetrics(8, 16);
    session.editor().SetClientSize(1280, 400);
    session.OnInitialUpdate();
  }
};

TEST(EditorSourceFile, BackupNames) {
  EXPECT_EQ(BackupPath("/d/a.txt", "bak"), "/d/a.txt.bak");
  // A name that already ends in a point gets no second one, and a name without any suffix gets a
  // point added.
  EXPECT_EQ(BackupPath("/d/a.", "bak"), "/d/a.bak");
  EXPECT_EQ(BackupPath("/d/a", "bkh"), "/d/a.bkh");
}

TEST(EditorSourceFile, BackupRulesAcrossLoads) {
  TempDir dir;
  struct Step {
    const char* what;
    std::string file;  // the file's bytes before the load
    std::string bak, bkh;
  } steps[] = {
      {"first load makes both", "one", "one", "one"},
      {"a second load refreshes only the .bak", "two", "two", "one"},
      {"a third likewise", "three", "three", "one"},
  };
  const std::string path = dir.File("a.txt");
  // The steps share one folder and depend on their order: the .bkh of the first load must outlive
  // the later ones, while each load renews the .bak.
  for (const Step& s : steps) {
    dir.Write("a.txt", s.file);
    Loaded l(path);
    EXPECT_EQ(Read(path + ".bak"), s.bak) << s.what;
    EXPECT_EQ(Read(path + ".bkh"), s.bkh) << s.what;
  }
  // A path ending in a point.
  const std::string dotted = dir.Write("b.", "x");
  Loaded l(dotted);
  EXPECT_EQ(Read(dir.File("b.bak")), "x");
  EXPECT_EQ(Read(dir.File("b.bkh")), "x");
}

TEST(EditorSourceFile, OddBytesLoadAndSaveUnchanged) {
  TempDir dir;
  // Invalid GBK (lone 0x80, 0xFF, a lead before CR), lone CR and LF, NUL bytes, a pair across
  // the first block end, several MB of text.
  std::string text = "ab\x80\xFF\xB0\r\nc\rd\ne\0f"s;
  // The filler stops one byte short of the block size, so the pair's lead byte is the last of the
  // first block and its trail byte the first of the second.
  text += std::string(TEXT_BLOCK_SIZE - 1 - text.size(), 'g') + Gbk("中");
  std::mt19937 rng(7);
  while (text.size() < 3 * 1024 * 1024) {
    text += static_cast<char>(0xB0 + rng() % 0x40);
    text += static_cast<char>(0xA1 + rng() % 0x5E);
    if (rng() % 50 == 0) text += "\r\n";
  }
  text += "\xD6";  // a lead byte at the very end
  const std::string path = dir.Write("odd.txt", text);
  Loaded l(path);
  ASSERT_FALSE(l.session.not_ready());
  EXPECT_EQ(l.session.editor().store().GetTextLength(), static_cast<TextOffset>(text.size()));
  EXPECT_FALSE(l.session.IsModified());
  ASSERT_TRUE(l.session.SaveText());
  EXPECT_EQ(Read(path), text);
}

TEST(EditorSourceFile, LoadShapes) {
  TempDir dir;
  // The last block always keeps a free byte, so 31999 bytes fit in one block while 32000 need a
  // second, empty one. 64000 likewise give two full blocks and an empty third.
  const std::pair<size_t, int32_t> cases[] = {{0, 1}, {31999, 1}, {32000, 2}, {64000, 3}};
  for (auto [size, blocks] : cases) {
    const std::string path = dir.Write("s.txt", std::string(size, 'q'));
    Loaded l(path);
    EXPECT_EQ(l.session.editor().store().BlockCount(), blocks) << size;
    EXPECT_EQ(l.session.editor().store().LastBlock()->m_nUsed, static_cast<int32_t>(size % TEXT_BLOCK_SIZE));
  }
}

TEST(EditorSourceFile, TooManyParagraphsIsRefusedAndNothingIsWritten) {
  TempDir dir;
  std::string text;
  // The text after the last line end is a paragraph too, so MAX_PARAGRAPHS - 1 line ends make
  // exactly MAX_PARAGRAPHS paragraphs, which is already refused.
  for (int i = 0; i < MAX_PARAGRAPHS - 1; ++i) text += "\r\n";  // 327,600 paragraphs
  const std::string path = dir.Write("big.txt", text);
  Loaded l(path);
  ASSERT_GE(l.host.fake_prompter.messages.size(), 2u);
  EXPECT_EQ(l.host.fake_prompter.messages[0].text, editor_messages::kTooManyParagraphs);
  EXPECT_EQ(l.host.fake_prompter.messages[1].text, source_file_messages::kInitFailed);
  // The refusal has to come before the backups are made, or they would exist here.
  EXPECT_FALSE(FileExists(path + ".bak"));
  EXPECT_FALSE(FileExists(path + ".bkh"));
  EXPECT_EQ(Read(path), text);
  // The view falls back to the placeholder and the document forgets the source.
  EXPECT_TRUE(l.host.source_path.empty());
  EXPECT_FALSE(l.host.pending);
  EXPECT_TRUE(l.session.path().empty());
  EXPECT_EQ(l.session.editor().store().Text(), Gbk("没有小样文件!!!") + "\r\n");
  // One paragraph fewer loads.
  text.resize(text.size() - 2);
  dir.Write("big.txt", text);
  Loaded fits(path);
  EXPECT_EQ(fits.session.path(), path);
  EXPECT_EQ(fits.session.editor().layout().ParagraphCount(), MAX_PARAGRAPHS - 1);
}

TEST(EditorSourceFile, SaveKeepsTheFileMode) {
  TempDir dir;
  const std::string path = dir.Write("m.txt", "abc");
  // The mode is set before the load, so a save that replaced the file without carrying its mode
  // over would be likely to show here.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  Loaded l(path);
  l.session.editor().SetCaret(3);
  ASSERT_TRUE(l.session.editor().InsertText("d").ok());
  ASSERT_TRUE(l.session.SaveText());
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Read(path), "abcd");
}

TEST(EditorSourceFile, ASaveKilledHalfWayLeavesTheOldOrTheNewFile) {
  TempDir dir;
  const std::string old_text(6 * 1024 * 1024, 'o');
  // The new text differs from the old in length and in every byte, so a cut-off or mixed file
  // equals neither.
  std::string new_text(7 * 1024 * 1024 + 13, 'n');
  const std::string path = dir.Write("k.txt", old_text);
  std::mt19937 rng(11);
  int saw_old = 0, saw_new = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TextStore store;
      (void)store.Assign(new_text);
      // _exit skips the exit handlers and stdio buffers that the child inherited from the test
      // process.
      _exit(WriteSourceText(path, store).ok() ? 0 : 1);
    }
    // The varying delay lets the kill land before, during or after the write.
    const timespec pause{0, static_cast<long>(rng() % 40000000)};  // up to 40 ms
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    // Waiting makes sure the child is gone before the file is read. If it had already finished,
    // its process id stays reserved until this call, so the signal cannot hit another process.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = Read(path);
    if (now == old_text) {
      ++saw_old;
    } else {
      ASSERT_EQ(now, new_text) << "round " << round << ": the file is neither the old nor the new one";
      ++saw_new;
      // The old text is put back so that the next round can again tell the two outcomes apart.
      ASSERT_TRUE(WriteFileAtomically(path, old_text).ok());
    }
  }
  // How the rounds divide depends on timing, so only their sum is checked.
  EXPECT_EQ(saw_old + saw_new, 40);
}

}  // namespace
}  // namespace quorvex
