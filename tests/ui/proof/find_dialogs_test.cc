// The batch-find and find-all dialogs driven through their widgets, over a fake prompter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "proof/ui/batch_find_dlg.h"
#include "proof/ui/find_all_dlg.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/gbk_text.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// Builds each dialog directly, with no main window, sets its widgets, calls OnOK and reads back
// the result code and the values it leaves. The batch dialog writes into the Members and
// FindSettings that the test owns, so changes can be checked while it is still open. The
// application object has to exist before the first widget, so it is obtained here, ahead of the
// test bodies.
QApplication* const g_app = testing::TestApplication();

TEST(BatchFindDialog, BrowseSetsTheListFileAndTheFindFolderAndOnlyThePositionFileEnablesItsOptions) {
  testing::TempDir dir;
  const std::string lists = dir.MakeDir("lists"), chosen = dir.Write("lists/keys.txt", "kw\r\n");
  CBatchFindDlg::Members members;
  members.m_strPosPath = "/books/book.pos";
  FindSettings find;
  find.findDir = find.findDirPath = dir.File("lists/old.txt");
  testing::FakePrompter prompter;
  CBatchFindDlg dialog(members, find, prompter);
  EXPECT_EQ(dialog.lib_path_edit()->text().toStdString(), find.findDirPath);
  EXPECT_EQ(dialog.pos_path_label()->text(), QString("/books/book.pos"));
  EXPECT_FALSE(dialog.pos_path_label()->isEnabled());

  // A cancelled browse changes nothing; a chosen file becomes the list and the find folder.
  dialog.findChild<QPushButton*>("browse")->click();
  ASSERT_EQ(prompter.dialogs.size(), 1u);
  EXPECT_EQ(prompter.dialogs[0].request.start_folder, lists);  // the folder of m_szFindDir
  EXPECT_EQ(dialog.lib_path_edit()->text().toStdString(), find.findDirPath);
  // No file was queued for the first click, so that one counted as a cancel; the second click gets
  // this one.
  prompter.chosen_files = {{chosen}};
  dialog.findChild<QPushButton*>("browse")->click();
  EXPECT_EQ(dialog.lib_path_edit()->text().toStdString(), chosen);
  EXPECT_EQ(find.findDir, chosen);

  dialog.pos_file_box()->click();
  EXPECT_TRUE(members.m_bPosFile);  // at once, whatever the dialog's end
  EXPECT_TRUE(dialog.real_page_box()->isEnabled());
  EXPECT_TRUE(dialog.pos_path_label()->isEnabled());
  dialog.real_page_box()->click();
  // Marking starts ticked, so one click clears it, while the real-page box starts clear and one
  // click sets it.
  dialog.mark_box()->click();
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(members.m_bMark);
  EXPECT_TRUE(members.m_bRealPage);
  EXPECT_EQ(members.m_strLibPath, chosen);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST(FindAllDialog, TakesItsTextInGbkAndRefusesOneWithoutAGbkForm) {
  testing::FakePrompter prompter;
  CFindAllDlg dialog(testing::Gbk("旧词"), true, prompter);
  EXPECT_EQ(dialog.text_edit()->text(), QString::fromUtf8("旧词"));
  EXPECT_TRUE(dialog.mark_box()->isChecked());
  EXPECT_TRUE(dialog.mark_box()->isHidden());
  // This character has no GBK code, so OnOK gives one message and does not accept; the same dialog
  // then takes a corrected text.
  dialog.text_edit()->setText(QString::fromUtf8("😀"));
  dialog.OnOK();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(prompter.messages.size(), 1u);
  dialog.text_edit()->setText(QString::fromUtf8("书kg"));
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_strText, testing::Gbk("书kg"));
}

}  // namespace
}  // namespace quorvex
