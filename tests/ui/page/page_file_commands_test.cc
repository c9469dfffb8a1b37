// The page view's commands on its page file in a document window of the program: go to page,
// file properties, the bottom text panel, save as text, and the application's save all as text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ui/page_file_link.h"
#include "app/ui/report_pane.h"
#include "document/frame_title.h"
#include "document/quorvex_doc.h"
#include "page/goto_page.h"
#include "page/text_export.h"
#include "page/ui/bottom_text_panel.h"
#include "page/ui/file_properties_dlg.h"
#include "page/ui/goto_page_dlg.h"
#include "page/ui/page_file_commands.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "proof/ui/page_find.h"
#include "tests/support/gbk_text.h"
#include "tests/support/page_builder.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

// Drives the page view's file commands through real document windows: a test opens a page file,
// sends a command as if from one of the panes, then checks the document, the prompts recorded in
// prompter_ and the files on disk. A modal dialog holds its command until it closes, so the action
// on the dialog is queued before the command is sent, and file choices are queued in prompter_ the
// same way. The fixture starts the program with default options; the last test restarts it with
// others.
QApplication* const g_app = testing::TestApplication();

// Runs `act` on the modal dialog of type T that the next command opens.
template <typename T>
void OnNextDialog(std::function<void(T*)> act) {
  // The zero timer fires in the next event loop that runs, which is the dialog's own loop inside
  // the command. So this call must come right before the command: events processed in between
  // would run the action with no dialog open. `act` has to close the dialog, or the command does
  // not return.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // Null means either no modal dialog or one of another type. The assertion leaves only this
    // lambda, so the test body goes on after a failure here.
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

class PageFileCommandsTest : public testing::ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.Start()); }

  // Three pages printed 5, 6 and 7.
  CChildFrame* OpenPrintedFrom5() {
    testing::PageBuilder b(1);
    testing::BookStyle style;
    // Starting at 5 keeps printed numbers apart from positions: index 0 prints 5, index 2 prints
    // 7. An entry of 2 or 3 then means different things with the box on and off.
    style.first_printed_page = 5;
    testing::BookWriter w(&b, style);
    for (int page = 0; page < 3; ++page) {
      EXPECT_TRUE(w.Paragraph("第" + std::to_string(page + 1) + "页的文字。").ok());
      // Breaks go only between pages, two for three pages.
      if (page < 2) w.NewPage();
    }
    w.Finish();
    return program_.OpenBytes("printed.s2", b.Build().bytes);
  }

  // 定位 with the focus in `from`: the dialog shows `expected_start`, gets `entry` and the check box.
  void GoTo(CChildFrame* frame, Pane from, const std::string& entry, bool true_page, int expected_start) {
    // Stays -1 if the dialog never opens, so the comparison at the end fails.
    int shown = -1;
    // Capturing locals by reference works because the action runs inside OnCommandFrom, before
    // this method returns.
    OnNextDialog<CGotoPageDlg>([&](CGotoPageDlg* dlg) {
      shown = dlg->page_edit()->text().toInt();
      dlg->page_edit()->setText(QString::fromStdString(entry));
      dlg->true_page_box()->setChecked(true_page);
      dlg->ok_button()->click();
    });
    frame->OnCommandFrom(from, cmd::kGotoPage);
    EXPECT_EQ(shown, expected_start) << entry;
  }
};

TEST_F(PageFileCommandsTest, GoToAPrintedPageATruePageAndAPageThatDoesNotExist) {
  CChildFrame* frame = OpenPrintedFrom5();
  ASSERT_NE(frame, nullptr);
  CQuorvexDoc& doc = frame->document();
  ASSERT_EQ(doc.page_count(), 3);

  GoTo(frame, Pane::kReport, "2", false, 5);  // the dialog starts with the printed number
  EXPECT_EQ(doc.current_page(), 1);
  // The caret offset is twice the table's start value, so the two count in different units.
  EXPECT_EQ(doc.caret_offset(), doc.page_table()[1].start * 2);
  EXPECT_FALSE(app_->m_bLocateTruePage);

  // The dialog starts at 6 because the jump before ended on index 1. Printed 7 is index 7 - 5 = 2.
  GoTo(frame, Pane::kSource, "7", true, 6);  // "实际页码": the page printed 7
  EXPECT_EQ(doc.current_page(), 2);
  EXPECT_TRUE(app_->m_bLocateTruePage);

  prompter_.messages.clear();
  // Taken as a position, 3 would be index 2, the page already shown, so the message is what proves
  // the entry was read as a printed number.
  GoTo(frame, Pane::kPage, "3", true, 7);  // no page is printed 3
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, kNoSuchPrintedPageText);
  EXPECT_EQ(prompter_.messages[0].caption, kNoSuchPrintedPageCaption);
  EXPECT_EQ(doc.current_page(), 2) << "nothing changes";

  // With the box off an entry out of range is clamped, not refused: 99 becomes the third page,
  // index 2.
  GoTo(frame, Pane::kPage, "99", false, 7);  // past the last page: the last page
  EXPECT_EQ(doc.current_page(), 2);
  GoTo(frame, Pane::kPage, "-4", false, 7);  // below 1: the first page
  EXPECT_EQ(doc.current_page(), 0);
}

TEST_F(PageFileCommandsTest, FilePropertiesOfASample) {
  CChildFrame* frame = program_.OpenSample("sample_k2.s72", "book.s72");
  ASSERT_NE(frame, nullptr);
  std::map<int, std::string> fields;
  OnNextDialog<CFilePropertiesDlg>([&](CFilePropertiesDlg* dlg) {
    for (int id : {1060, 1061, 1062, 1064, 1024, 1025, 1026}) {
      QLabel* label = dlg->Field(id);
      // A field without a label stays out of the map and later reads as an empty string, which
      // fails its check.
      if (label) fields[id] = label->text().toStdString();
    }
    dlg->accept();
  });
  frame->OnCommandFrom(Pane::kReport, cmd::kFileProperties);
  const CQuorvexDoc& doc = frame->document();
  EXPECT_EQ(fields[1060], doc.path());
  EXPECT_EQ(fields[1061], std::to_string(doc.file_length()) + "字节");
  EXPECT_EQ(fields[1024], "北大方正 s72 结果");
  EXPECT_EQ(fields[1025], PageSizeText(doc.page_width(), doc.page_height()));
  EXPECT_EQ(fields[1026], "20页");
  EXPECT_NE(fields[1064].find("年"), std::string::npos) << fields[1064];
  // The creation time where the file system keeps one, else "—".
  EXPECT_TRUE(fields[1062] == kNoFileTime || fields[1062].find("年") != std::string::npos) << fields[1062];
}

TEST_F(PageFileCommandsTest, TheBottomPanelTakesTheLowerThirdUntilItsExit) {
  CChildFrame* frame = program_.OpenSmallPage("small.s2");
  ASSERT_NE(frame, nullptr);
  frame->OnCommandFrom(Pane::kSource, cmd::kShowBottomPanel);
  PageFileCommands* commands = PageFileCommandsOf(*frame->GetPageView());
  ASSERT_NE(commands, nullptr);
  CBottomTextPanel* panel = commands->bottom_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  const QSize screen = frame->GetPageView()->screen()->size();
  // On a screen 900 high the panel starts at 600 + 24 = 624 and is 300 - 48 = 252 high, ending at
  // 876. The main window is cut to 624, so it stops where the panel begins.
  EXPECT_EQ(panel->geometry(), QRect(0, 2 * screen.height() / 3 + 24, screen.width(), screen.height() / 3 - 48));
  EXPECT_EQ(panel->text()->geometry(), QRect(5, 30, panel->width() - 20, panel->height() - 56));
  EXPECT_EQ(program_.main_frame()->height(), 2 * screen.height() / 3 + 24);
  // The same pointer afterwards shows that no second panel was made.
  frame->OnCommandFrom(Pane::kPage, cmd::kShowBottomPanel);  // shown: nothing happens
  EXPECT_EQ(commands->bottom_panel(), panel);
  panel->exit_button()->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(program_.main_frame()->geometry(), QRect(QPoint(0, 0), screen));
}

TEST_F(PageFileCommandsTest, SaveAsTextAsksForThePathAndRefusesTheOpenSourceText) {
  // A page file whose source text is <name>.txt beside it.
  const std::string source = dir_.Write("book.txt", testing::Gbk("正文\r\n"));
  CChildFrame* frame = program_.OpenSmallPage("book.s2");
  ASSERT_NE(frame, nullptr);
  frame->document().SetSourcePath(source);

  // The choice is the document's own source path, which must be refused.
  prompter_.chosen_files.push_back({source});
  frame->OnCommandFrom(Pane::kSource, cmd::kSaveAsText);
  ASSERT_EQ(prompter_.dialogs.size(), 1u);
  EXPECT_EQ(prompter_.dialogs[0].request.initial_name, source);
  EXPECT_EQ(prompter_.dialogs[0].request.default_suffix, "txt");
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, source + kExportOverSourceText);
  // Reading the file back shows that the refusal came before any write.
  std::string kept;
  ASSERT_TRUE(ReadFileToString(source, &kept).ok());
  EXPECT_EQ(kept, testing::Gbk("正文\r\n"));

  // Another file chosen: written.
  prompter_.messages.clear();
  prompter_.chosen_files.push_back({dir_.File("other.txt")});
  frame->OnCommandFrom(Pane::kReport, cmd::kSaveAsText);
  EXPECT_TRUE(prompter_.messages.empty());
  std::string text;
  ASSERT_TRUE(ReadFileToString(dir_.File("other.txt"), &text).ok());
  EXPECT_EQ(text, testing::Gbk("正文"));

  // Cancelled: nothing.
  prompter_.chosen_files.push_back({});
  // Called directly because the result kind does not come back through OnCommandFrom. An empty
  // choice list stands for a cancelled dialog.
  EXPECT_EQ(PageFileCommandsOf(*frame->GetPageView())->SaveAsText(true).kind, SaveAsTextResult::kCancelled);
}

TEST_F(PageFileCommandsTest, SaveAllAsTextCountsOnlyTheTextFilesWritten) {
  const char* samples[] = {"sample.s2",     "sample_k1.s2", "sample_k2.s72", "sample_k3.ps2",
                           "sample_k4.s92", "sample_k5.s2", "sample_k6.s2",  "sample_k7.mps"};
  for (const char* s : samples) ASSERT_NE(program_.OpenSample(s, s), nullptr);
  // One target cannot be written: it exists read-only, so the file dialog asks, and the write fails.
  const std::string locked = dir_.Write("sample_k3.txt", "old");
  // The mode stops the write only for an ordinary user; root could write the file anyway.
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  prompter_.chosen_files.push_back({locked});

  program_.main_frame()->OnCommand(cmd::kSaveAllAsText);

  ASSERT_EQ(prompter_.dialogs.size(), 1u) << "only for the file that exists";
  std::vector<std::string> write_failures, other;
  // Write failures carry the path in the caption, so they are sorted out by text and the rest keep
  // their order.
  for (const auto& m : prompter_.messages) {
    if (m.text == kExportWriteFailedText) write_failures.push_back(m.caption);
    else other.push_back(m.text);
  }
  EXPECT_EQ(write_failures, std::vector<std::string>{locked});
  // The kind-6 sample has no text inside 0x80F2 blocks: it says so; then the count.
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[0], dir_.File("sample_k6.s2") + kExportEmptyText);
  // Eight files are open; the locked one and the one without text do not count, which leaves 6.
  EXPECT_EQ(other[1], SaveAllAsTextMessage(6));
  for (const char* s : {"sample", "sample_k1", "sample_k2", "sample_k4", "sample_k5", "sample_k7"})
    EXPECT_TRUE(FileExists(dir_.File(std::string(s) + ".txt"))) << s;
  EXPECT_FALSE(FileExists(dir_.File("sample_k6.txt")));
  std::string kept;
  ASSERT_TRUE(ReadFileToString(locked, &kept).ok());
  EXPECT_EQ(kept, "old");
}

TEST_F(PageFileCommandsTest, SaveAsTextWaitsForTheFindDialogToClose) {
  // SetUp has already started the program, so it is stopped before starting with other options.
  program_.Stop();
  testing::TestProgram::Options options;
  options.runs = true;
  options.panes = {.page = {}, .source = {}, .report = MakeReportPane};
  ASSERT_TRUE(program_.Start(options));
  CChildFrame* frame = program_.OpenSmallPage("find.s2");
  ASSERT_NE(frame, nullptr);
  // This dialog is modeless: the command returns while it is open, so no action is queued for it.
  frame->OnCommandFrom(Pane::kPage, cmd::kFindInPage);
  QApplication::processEvents();
  ASSERT_GT(app_->m_nFindDlgOpen, 0);
  prompter_.messages.clear();
  frame->OnCommandFrom(Pane::kReport, cmd::kSaveAsText);
  program_.main_frame()->OnCommand(cmd::kSaveAllAsText);
  ASSERT_EQ(prompter_.messages.size(), 2u);
  for (const auto& m : prompter_.messages) EXPECT_EQ(m.text, "请先取消查找对话框!");
  // No file dialog was recorded, so both commands gave up before asking for a path.
  EXPECT_TRUE(prompter_.dialogs.empty());
  EXPECT_FALSE(FileExists(dir_.File("find.txt")));
}

}  // namespace
}  // namespace quorvex
