// The source text's life in a document window: auto-save through an injected timer, the save
// question, failed saves, opening another source file and closing it, the dialogs' field logic
// and the caret history.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "editor/editor_dialog_logic.h"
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

// Makes writes into the folder `sub` of `dir` fail (also as root) by moving it away, and back.
void BreakFolder(const TempDir& dir, bool broken) {
  const std::string here = dir.File("sub"), away = dir.File("sub.away");
  ASSERT_EQ(::rename(broken ? here.c_str() : away.c_str(), broken ? away.c_str() : here.c_str()), 0);
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

struct Fixture {
  FakeSourceHost host;
  FakeSaveTimer timer;
  std::unique_ptr<SourceSession> session;
  void Start(const std::string& path, bool auto_save = false, int minutes = 10) {
    host.source_path = path;
    host.pending = !path.empty();
    host.auto_save = auto_save;
    host.save_minutes = minutes;
    session = std::make_unique<SourceSession>(host, timer);
    session->editor().SetFontMetrics(8, 16);
    session->editor().SetClientSize(1280, 400);
    session->OnInitialUpdate();
  }
  void Type(std::string_view text) { ASSERT_TRUE(session->editor().InsertText(text).ok()); }
};

TEST(EditorSession, AutoSaveSavesOnlyAModifiedTextWithAPath) {
  TempDir dir;
  const std::string path = dir.Write("sub/a.txt", "abc");
  Fixture f;
  f.Start(path, true, 0);  // a stored interval of 0 starts the timer with one minute
  ASSERT_TRUE(f.timer.running);
  EXPECT_EQ(f.timer.period, 60000);
  f.session->OnTimer();  // unmodified: nothing written
  EXPECT_TRUE(f.host.fake_prompter.dialogs.empty());
  f.Type("x");
  BreakFolder(dir, true);
  f.session->OnTimer();  // the write fails: the message, the edits kept
  BreakFolder(dir, false);
  EXPECT_EQ(Read(path), "abc");
  ASSERT_FALSE(f.host.fake_prompter.messages.empty());
  EXPECT_EQ(f.host.fake_prompter.messages.back().text, source_file_messages::kWriteFailed);
  EXPECT_EQ(f.host.fake_prompter.messages.back().caption, source_file_messages::kCaptionWrite);
  EXPECT_TRUE(f.session->IsModified());
  EXPECT_EQ(f.session->editor().store().Text(), "xabc");
  f.session->OnTimer();  // tried again at the next tick
  EXPECT_FALSE(f.session->IsModified());
  EXPECT_EQ(Read(path), "xabc");
  // The placeholder has no path: typing into it is never auto-saved.
  Fixture none;
  none.Start("", true, 5);
  none.Type("y");
  none.session->OnTimer();
  EXPECT_TRUE(none.host.fake_prompter.dialogs.empty());
  EXPECT_TRUE(none.session->IsModified());
  // Printing and a save under way hold the tick back.
  f.Type("z");
  f.session->set_printing(true);
  f.session->OnTimer();
  EXPECT_TRUE(f.session->IsModified());
  f.session->set_printing(false);
  // The dialog's OK restarts or stops this view's timer and stores the settings.
  f.session->ApplyAutoSave(false, 30);
  EXPECT_FALSE(f.timer.running);
  EXPECT_FALSE(f.host.auto_save);
  f.session->ApplyAutoSave(true, 500);
  EXPECT_EQ(f.timer.period, 120 * 60000);
  EXPECT_EQ(f.host.save_minutes, 500);  // the setting keeps what was written
}

TEST(EditorSession, SaveQuestionAndFailedSaves) {
  TempDir dir;
  const std::string path = dir.Write("sub/q.txt", "abc");
  Fixture f;
  f.Start(path);
  EXPECT_EQ(f.session->SaveModified(), PromptAnswer::kYes);  // unmodified: no question
  EXPECT_TRUE(f.host.fake_prompter.messages.empty());
  f.Type("1");
  f.host.fake_prompter.answers = {PromptAnswer::kCancel};
  EXPECT_EQ(f.session->SaveModified(), PromptAnswer::kCancel);
  EXPECT_EQ(f.host.fake_prompter.messages.back().text, "小样文件 \"" + path + "\" 已修改，存盘吗?");
  EXPECT_EQ(f.host.fake_prompter.messages.back().caption, "关闭");
  f.host.fake_prompter.answers = {PromptAnswer::kNo};
  EXPECT_EQ(f.session->SaveModified(), PromptAnswer::kNo);
  EXPECT_EQ(Read(path), "abc");
  // Yes with a save that fails answers Cancel and keeps the text modified.
  BreakFolder(dir, true);
  f.host.fake_prompter.answers = {PromptAnswer::kYes};
  EXPECT_EQ(f.session->SaveModified(), PromptAnswer::kCancel);
  BreakFolder(dir, false);
  EXPECT_TRUE(f.session->IsModified());
  f.host.fake_prompter.answers = {PromptAnswer::kYes};
  EXPECT_EQ(f.session->SaveModified(), PromptAnswer::kYes);
  EXPECT_EQ(Read(path), "1abc");

  // The placeholder: typing makes the close ask; Yes goes through save-as, which may name a
  // new file; cancelling the dialog answers Cancel.
  Fixture none;
  none.Start("");
  EXPECT_EQ(none.session->SaveModified(), PromptAnswer::kYes);
  none.Type("p");
  none.host.fake_prompter.answers = {PromptAnswer::kYes};
  none.host.fake_prompter.chosen_files = {{}};
  EXPECT_EQ(none.session->SaveModified(), PromptAnswer::kCancel);
  EXPECT_EQ(none.host.fake_prompter.messages.back().text, "小样文件已修改，存盘吗?");
  const std::string fresh = dir.File("new.txt");
  none.host.fake_prompter.answers = {PromptAnswer::kYes};
  none.host.fake_prompter.chosen_files = {{fresh}};
  EXPECT_EQ(none.session->SaveModified(), PromptAnswer::kYes);
  EXPECT_EQ(Read(fresh), "p" + Gbk("没有小样文件!!!") + "\r\n");
  const FileDialogRequest& req = none.host.fake_prompter.dialogs.back().request;
  EXPECT_EQ(req.default_suffix, "txt");
  EXPECT_EQ(req.filters.front().label, "文本文件(*.txt)");
}

TEST(EditorSession, OpenOtherAndCloseSource) {
  TempDir dir;
  const std::string a = dir.Write("a.txt", "aaa");
  const std::string b = dir.Write("b.txt", "bbb");
  Fixture f;
  f.Start(a);
  EXPECT_TRUE(f.host.open);
  EXPECT_FALSE(f.host.pending);
  f.Type("1");
  // Cancel at the question: the text stays, and the document names it again.
  f.host.attach_choices = {b};
  f.host.fake_prompter.answers = {PromptAnswer::kCancel};
  EXPECT_FALSE(f.session->OnOpenOtherSource());
  EXPECT_EQ(f.session->editor().store().Text(), "1aaa");
  EXPECT_EQ(f.host.source_path, a);
  EXPECT_FALSE(f.host.pending);
  // No: the edits are dropped and b is loaded with its backups.
  f.host.attach_choices = {b};
  f.host.fake_prompter.answers = {PromptAnswer::kNo};
  EXPECT_TRUE(f.session->OnOpenOtherSource());
  EXPECT_EQ(f.session->editor().store().Text(), "bbb");
  EXPECT_EQ(f.session->path(), b);
  EXPECT_EQ(Read(a), "aaa");
  EXPECT_TRUE(FileExists(b + ".bak"));
  // The user chooses nothing: nothing changes.
  f.host.attach_choices = {""};
  EXPECT_FALSE(f.session->OnOpenOtherSource());
  EXPECT_EQ(f.session->path(), b);
  // Close: Cancel keeps it; Yes saves, then the placeholder.
  f.Type("2");
  f.host.fake_prompter.answers = {PromptAnswer::kCancel};
  EXPECT_FALSE(f.session->OnCloseSource());
  EXPECT_EQ(f.session->path(), b);
  f.host.fake_prompter.answers = {PromptAnswer::kYes};
  EXPECT_TRUE(f.session->OnCloseSource());
  EXPECT_EQ(Read(b), "2bbb");
  EXPECT_TRUE(f.session->path().empty());
  EXPECT_TRUE(f.host.source_path.empty());
  EXPECT_FALSE(f.host.open);
  EXPECT_EQ(f.host.closed, 1);
  EXPECT_FALSE(f.session->IsModified());
  EXPECT_EQ(f.session->editor().store().Text(), Gbk("没有小样文件!!!") + "\r\n");
  // A missing file: the read message, then the initial-update message, then the placeholder.
  Fixture gone;
  gone.Start(dir.File("missing.txt"));
  ASSERT_EQ(gone.host.fake_prompter.messages.size(), 2u);
  EXPECT_EQ(gone.host.fake_prompter.messages[0].text, source_file_messages::kReadFailed);
  EXPECT_EQ(gone.host.fake_prompter.messages[0].caption, source_file_messages::kCaptionOpen);
  EXPECT_TRUE(gone.host.source_path.empty());
  EXPECT_FALSE(gone.session->not_ready());
}

TEST(EditorSession, AutoSaveDialogLogic) {
  AutoSaveDialogState s = AutoSaveDialogState::Init(25, true);
  EXPECT_EQ(s.edit, "25");
  s = AutoSaveDialogState::Init(25, false);
  EXPECT_EQ(s.edit, "");
  s.OnCheckClicked(true);
  EXPECT_EQ(s.edit, "10");
  s.OnEditChanged("1");
  s.OnSpin(-1);  // down at 1: empty and off
  EXPECT_EQ(s.edit, "");
  EXPECT_FALSE(s.checked);
  s.OnEditChanged("120");
  EXPECT_TRUE(s.checked);
  s.OnSpin(+1);  // up at 120 stays
  EXPECT_EQ(s.edit, "120");
  s.OnEditChanged("");
  EXPECT_FALSE(s.checked);
  s.OnSpin(+1);
  EXPECT_EQ(s.edit, "1");
  EXPECT_TRUE(s.checked);
  s.OnEditChanged("0");
  EXPECT_FALSE(s.OnOk().has_value());  // on with 0: the range message
  s.OnEditChanged("121");
  EXPECT_FALSE(s.OnOk().has_value());
  s.OnEditChanged("60");
  EXPECT_EQ(s.OnOk(), 60);
  s.OnCheckClicked(false);
  EXPECT_EQ(s.OnOk(), 0);  // off: whatever the box holds, 0 for empty
}

TEST(EditorSession, FontSizesZoomAndCaretHistory) {
  const std::pair<int, std::optional<int32_t>> sizes[] = {
      {16, 16}, {15, 16}, {11, 12}, {10, std::nullopt}, {38, 38}, {40, std::nullopt}};
  for (auto [size, selected] : sizes) EXPECT_EQ(SelectedFontSize(size), selected) << size;
  EXPECT_EQ(EditorFontSizes().size(), 14u);
  const std::tuple<int, bool, int> zooms[] = {{58, true, 60}, {60, true, 60}, {12, false, 12}, {14, false, 12}};
  for (auto [now, in, next] : zooms) EXPECT_EQ(ZoomFontHeight(now, in), next);

  TempDir dir;
  Fixture f;
  f.Start(dir.Write("h.txt", "abcdefghij"));
  EXPECT_FALSE(f.session->PopCaretHistory());
  f.session->editor().SetCaret(6);
  f.session->PushCaretHistory();  // two characters left
  EXPECT_EQ(f.session->editor().caret_pos(), 4);
  for (int i = 0; i < 300; ++i) f.session->PushCaretHistory();
  EXPECT_EQ(f.session->history_count(), SourceSession::kHistorySize);
  // Entries beyond the text after an edit are clamped.
  f.session->editor().SelectRange(0, 10);
  ASSERT_TRUE(f.session->editor().DeleteSelection().ok());
  EXPECT_TRUE(f.session->PopCaretHistory());
  EXPECT_EQ(f.session->editor().caret_pos(), 0);
}

}  // namespace
}  // namespace quorvex
