// The merge and split dialogs driven through their widgets, the document's split with its
// questions and closing message, and the two commands that open the dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/main_frame.h"
#include "app/ui/merge_s2_dlg.h"
#include "app/ui/split_s2_dlg.h"
#include "app/ui/up_down_control.h"
#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "platform/file_io.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();
using testing::FakePrompter;
using testing::TempDir;

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

// A kind-0 page file of `pages` pages, each one line of text.
std::string PageFile(int pages) {
  testing::PageBuilder b(0);
  for (int p = 0; p < pages; ++p) {
    EXPECT_TRUE(b.TextLine(200, 300, "正文").ok());
    b.PageEnd();
  }
  b.DataEnd();
  return b.Build().bytes;
}

std::string LastMessage(const FakePrompter& p) { return p.messages.empty() ? "" : p.messages.back().text; }

// --- the split dialog ------------------------------------------------------------------------

TEST(SplitS2Dlg, TheSpinWrapsAndSelectsEvenModeWhileTypingAListSelectsManual) {
  FakePrompter prompter;
  CSplitS2Dlg dlg(300, prompter);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("S2文件拆分"));
  EXPECT_TRUE(dlg.even_button()->isChecked());
  EXPECT_EQ(dlg.parts_edit()->text(), "2");

  QTest::keyClicks(dlg.pages_edit(), "5");
  EXPECT_TRUE(dlg.manual_button()->isChecked());
  EXPECT_EQ(dlg.m_nMode, 1);

  // Down from 2 wraps to 100 and goes back to even mode; up from 100 wraps to 2.
  dlg.spin()->down_button()->click();
  EXPECT_EQ(dlg.m_nParts, 100);
  EXPECT_EQ(dlg.parts_edit()->text(), "100");
  EXPECT_TRUE(dlg.even_button()->isChecked());
  EXPECT_EQ(dlg.m_nMode, 0);
  dlg.spin()->up_button()->click();
  EXPECT_EQ(dlg.m_nParts, 2);
  dlg.spin()->up_button()->click();
  EXPECT_EQ(dlg.parts_edit()->text(), "3");
  // The arrows step the field, not what was typed into the box since.
  dlg.parts_edit()->setText("50");
  dlg.spin()->up_button()->click();
  EXPECT_EQ(dlg.parts_edit()->text(), "4");
}

TEST(SplitS2Dlg, OkChecksThePartCountAndThePageList) {
  struct Case {
    const char* what;
    int total;
    bool manual;
    const char* parts;
    const char* pages;
    std::string message;  // "" closes the dialog
  };
  const std::vector<Case> cases = {
      {"parts not a number", 300, false, "abc", "", "请键入一个整数。"},
      {"one part", 300, false, "1", "", "“请填入一个在2和100之间的整数。”"},
      {"101 parts, also in manual mode", 300, true, "101", "100", "“请填入一个在2和100之间的整数。”"},
      {"more parts than pages", 3, false, "5", "", "拆分数大于文件总页数!"},
      {"even split", 10, false, "3", "", ""},
      {"decreasing list", 300, true, "2", "200,100", "页码不对，应该逐个增大!"},
      {"zero in the list", 300, true, "2", "0,5", "不应输入非数字!"},
      {"the page count itself", 300, true, "2", "300", "页码超过总页数!"},
      {"full-width commas", 300, true, "2", "100，200", ""},
      {"a repeated page", 300, true, "2", "100,100", ""},
      {"empty list", 300, true, "2", "", ""},
  };
  for (const Case& c : cases) {
    FakePrompter prompter;
    CSplitS2Dlg dlg(c.total, prompter);
    dlg.show();
    dlg.pages_edit()->setText(QString::fromUtf8(c.pages));
    (c.manual ? dlg.manual_button() : dlg.even_button())->click();
    dlg.parts_edit()->setText(QString::fromUtf8(c.parts));
    dlg.findChild<QPushButton*>("ok")->click();
    if (c.message.empty()) {
      EXPECT_TRUE(prompter.messages.empty()) << c.what << ": " << LastMessage(prompter);
      EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.what;
      EXPECT_EQ(dlg.m_nMode, c.manual ? 1 : 0) << c.what;
      EXPECT_EQ(dlg.m_strPages, c.pages) << c.what;
    } else {
      ASSERT_EQ(prompter.messages.size(), 1u) << c.what;
      EXPECT_EQ(prompter.messages[0].text, c.message) << c.what;
      EXPECT_TRUE(dlg.isVisible()) << c.what;
    }
  }
}

// --- the merge dialog ------------------------------------------------------------------------

TEST(MergeS2Dlg, KeepsTheOrderAndProposesTheNameOfTheFirstFile) {
  TempDir dir;
  FakePrompter prompter;
  const std::string a = dir.Write("a.s2", PageFile(1)), b = dir.Write("b.s2", PageFile(2)),
                    c = dir.Write("c.s2", PageFile(3));
  prompter.chosen_files = {{a}, {b}, {}, {c}};
  CMergeS2Dlg dlg(prompter);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("S2文件合并"));
  for (int i = 0; i < 4; ++i) dlg.m_btnAdd->click();  // the third dialog is cancelled
  EXPECT_EQ(dlg.Files(), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(dlg.name_edit()->text().toStdString(), dir.File("a_hb.s2"));
  ASSERT_EQ(prompter.dialogs.size(), 4u);
  EXPECT_EQ(prompter.dialogs[0].request.filters.front().label, "所有大样(*.s2;*.s72;*.ps2;*.s92;*.s2a;*.s2k;*.mps)");
  EXPECT_EQ(prompter.dialogs[0].request.filters.size(), 7u);

  // Nothing selected: the buttons do nothing.
  dlg.m_lbFiles->setCurrentRow(-1);
  dlg.m_btnDelete->click();
  dlg.m_btnMoveUp->click();
  EXPECT_EQ(dlg.Files().size(), 3u);
  // Up from the first row and down from the last do nothing; otherwise the file moves and
  // stays selected.
  dlg.m_lbFiles->setCurrentRow(0);
  dlg.m_btnMoveUp->click();
  EXPECT_EQ(dlg.Files(), (std::vector<std::string>{a, b, c}));
  dlg.m_btnMoveDown->click();
  EXPECT_EQ(dlg.Files(), (std::vector<std::string>{b, a, c}));
  EXPECT_EQ(dlg.m_lbFiles->currentRow(), 1);
  dlg.m_btnMoveDown->click();
  dlg.m_btnMoveDown->click();
  EXPECT_EQ(dlg.Files(), (std::vector<std::string>{b, c, a}));
  dlg.m_btnMoveUp->click();
  EXPECT_EQ(dlg.Files(), (std::vector<std::string>{b, a, c}));
  dlg.m_btnDelete->click();
  EXPECT_EQ(dlg.Files(), (std::vector<std::string>{b, c}));
  // The name stays what the first file proposed.
  EXPECT_EQ(dlg.name_edit()->text().toStdString(), dir.File("a_hb.s2"));

  // Browse: the save dialog, with overwrite confirmation, sets the name.
  prompter.chosen_files = {{dir.File("joined.s2")}};
  dlg.m_btnBrowse->click();
  EXPECT_EQ(prompter.dialogs.back().kind, FakePrompter::DialogKind::kSave);
  EXPECT_TRUE(prompter.dialogs.back().request.confirm_overwrite);
  EXPECT_EQ(dlg.m_strMergedName, dir.File("joined.s2"));
  EXPECT_EQ(dlg.name_edit()->text().toStdString(), dir.File("joined.s2"));
}

TEST(MergeS2Dlg, OkWritesTheMergedFileOrSaysWhyNotAndStaysOpen) {
  TempDir dir;
  const std::string a_bytes = PageFile(1), b_bytes = PageFile(2);
  const std::string a = dir.Write("a.s2", a_bytes), b = dir.Write("b.s2", b_bytes);
  FakePrompter prompter;
  prompter.chosen_files = {{a}, {b}};
  CMergeS2Dlg dlg(prompter);
  dlg.show();
  dlg.m_btnAdd->click();
  dlg.m_btnAdd->click();
  QPushButton* ok = dlg.findChild<QPushButton*>("ok");

  dlg.name_edit()->clear();
  ok->click();
  EXPECT_EQ(LastMessage(prompter), "请输入合并后生成的文件名!");
  EXPECT_EQ(prompter.messages.back().caption, kProductCaption);
  EXPECT_TRUE(dlg.isVisible());

  // An output that is one of the inputs is refused and the input kept.
  dlg.name_edit()->setText(QString::fromStdString(b));
  ok->click();
  EXPECT_NE(LastMessage(prompter).find(b), std::string::npos) << LastMessage(prompter);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Read(b), b_bytes);

  const std::string out = dir.File("a_hb.s2");
  dlg.name_edit()->setText(QString::fromStdString(out));
  ok->click();
  EXPECT_EQ(LastMessage(prompter), "合并文件 " + out + " 已经生成!");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The first file up to its DataEnd, the second from its header's end, one DataEnd.
  const std::string merged = Read(out);
  EXPECT_EQ(merged, a_bytes.substr(0, a_bytes.size() - 4) + b_bytes.substr(16, b_bytes.size() - 20) +
                        std::string("\x05\x80\x00\x00", 4));
}

// --- the document's split and the two commands ---------------------------------------------------

class SplitCommandTest : public testing::ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.Start()); }
};

TEST_F(SplitCommandTest, SplitsThePageFileOfTheWindowAfterTheListedPages) {
  const std::string bytes = PageFile(10);
  const std::string path = dir_.Write("book.s2", bytes);
  CChildFrame* child = windows_->OpenDocumentFile(path);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->OnUpdateCommandFrom(Pane::kPage, cmd::kSplitPageFile).enabled);
  // A part file that is there already and that the user keeps: its pages go into the next.
  const std::string kept = dir_.Write("book-00.s2", "old");
  prompter_.answers = {PromptAnswer::kNo};
  testing::WhenModal<CSplitS2Dlg>([](CSplitS2Dlg& dlg) {
    EXPECT_EQ(dlg.m_nTotalPages, 10);
    EXPECT_EQ(dlg.m_nParts, 2);
    dlg.pages_edit()->setText("3,6");
    dlg.findChild<QPushButton*>("ok")->click();
  });
  child->OnCommandFrom(Pane::kPage, cmd::kSplitPageFile);
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[0].text, "文件 " + kept + " 已经存在，覆盖吗?");
  EXPECT_EQ(prompter_.messages[0].buttons, PromptButtons::kYesNo);
  EXPECT_EQ(prompter_.messages[1].text, " 文件 " + path + " 已经拆分成2个文件。\n" + dir_.File("book-01.s2") + "\n" +
                                            dir_.File("book-02.s2"));
  EXPECT_EQ(Read(kept), "old");
  EXPECT_EQ(Read(path), bytes);  // the document's own file is not changed
  // Every part has the header; pages 1-6 in -01 (with a DataEnd), 7-10 in -02.
  const std::vector<PageTableEntry>& table = child->document().page_table();
  const std::string first = Read(dir_.File("book-01.s2"));
  const size_t after6 = (static_cast<size_t>(table[5].end) + 2) * 2;
  EXPECT_EQ(first, bytes.substr(0, after6) + std::string("\x05\x80\x00\x00", 4));
  EXPECT_EQ(Read(dir_.File("book-02.s2")), bytes.substr(0, 16) + bytes.substr(after6));

  // Cancel writes nothing.
  prompter_.messages.clear();
  testing::WhenModal<CSplitS2Dlg>([](CSplitS2Dlg& dlg) { dlg.findChild<QPushButton*>("cancel")->click(); });
  child->OnCommandFrom(Pane::kPage, cmd::kSplitPageFile);
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(SplitCommandTest, AFailedSplitIsReportedWithTheFilesWritten) {
  const std::string path = dir_.Write("book.s2", PageFile(3));
  CChildFrame* child = windows_->OpenDocumentFile(path);
  ASSERT_NE(child, nullptr);
  // A folder in the place of the second part: nothing is put in place.
  dir_.MakeDir("book-01.s2");
  SplitOutcome outcome = child->document().SplitPageFile(SplitMode::kManual, 2, "1", prompter_);
  EXPECT_FALSE(outcome.status.ok());
  EXPECT_TRUE(outcome.written.empty());
  EXPECT_FALSE(FileExists(dir_.File("book-00.s2")));
  ASSERT_FALSE(prompter_.messages.empty());
  EXPECT_EQ(prompter_.messages.back().icon, PromptIcon::kError);
  EXPECT_NE(prompter_.messages.back().text.find("book-01.s2"), std::string::npos) << prompter_.messages.back().text;
}

TEST_F(SplitCommandTest, TheMergeCommandOpensTheMergeDialog) {
  CMainFrame* frame = program_.main_frame();
  EXPECT_TRUE(frame->OnUpdateCommand(cmd::kMergeS2Files).enabled);
  bool seen = false;
  testing::WhenModal<CMergeS2Dlg>([&seen](CMergeS2Dlg& dlg) {
    seen = true;
    dlg.reject();
  });
  frame->OnCommand(cmd::kMergeS2Files);
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace quorvex
