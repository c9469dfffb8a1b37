// Find in page ("查找", Ctrl+F) in a document window of the program: the modeless dialog opened
// from the report pane, every occurrence in order with the caret on it, the end of the file
// with and without going on from the top, pink marks in the results, and no check run while
// the dialog is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "app/ui/report_pane.h"
#include "app/ui/source_pane.h"
#include "document/quorvex_doc.h"
#include "page/ui/quorvex_view.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/page_find.h"
#include "proof/ui/page_find_dlg.h"
#include "tests/support/page_builder.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

class PageFindTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    testing::TestProgram::Options options;
    options.runs = true;
    options.panes = {.page = {}, .source = MakeSourcePane, .report = MakeReportPane};
    ASSERT_TRUE(program_.Start(options));
    // Two pages: "校对" twice on the first (on two lines), once on the second.
    testing::PageBuilder b(1);
    ASSERT_TRUE(b.TextLine(200, 300, "校对文字").ok());
    ASSERT_TRUE(b.TextLine(200, 600, "再校对").ok());
    ASSERT_TRUE(b.TextLine(200, 900, "这是一行很长的没有要找的词的文字内容").ok());
    b.PageEnd();
    ASSERT_TRUE(b.TextLine(200, 300, "文字校对完").ok());
    b.DataEnd();
    frame_ = program_.OpenBytes("find.s2", b.Build().bytes);
    ASSERT_NE(frame_, nullptr);
    view_ = frame_->GetPageView();
    ASSERT_NE(view_, nullptr);
    find_ = view_->findChild<PageFind*>("PageFind");
    ASSERT_NE(find_, nullptr);
  }

  CQuorvexDoc& doc() { return frame_->document(); }

  // "查找" with the focus in the report pane; the dialog it shows.
  PageFindDialog* Open() {
    frame_->OnCommandFrom(Pane::kReport, cmd::kFindInPage);
    QApplication::processEvents();
    return find_->dialog();
  }

  // "查找下一处"; the caret's page and point afterwards.
  struct Caret {
    int page;
    int y;
  };
  Caret Next(PageFindDialog* dlg) {
    dlg->find_next_button()->click();
    return {doc().current_page(), view_->caret_point().y()};
  }

  CChildFrame* frame_ = nullptr;
  CQuorvexView* view_ = nullptr;
  PageFind* find_ = nullptr;
};

TEST_F(PageFindTest, WithoutMarksEveryOccurrenceInOrderThenTheEndOfTheFile) {
  PageFindDialog* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("查找(S2文件中)"));
  EXPECT_EQ(dlg->mark_box()->text(), QString::fromUtf8("把查到的字符串标记成粉色"));
  EXPECT_EQ(app_->m_nFindDlgOpen, 1);
  EXPECT_TRUE(view_->find_dialog_open());
  // A second "查找" (Ctrl+F in the page view) keeps the one dialog.
  frame_->OnCommandFrom(Pane::kPage, cmd::kFindInPage);
  EXPECT_EQ(find_->dialog(), dlg);
  EXPECT_EQ(app_->m_nFindDlgOpen, 1);

  dlg->find_edit()->clear();
  dlg->find_next_button()->click();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "查找串为空!");

  dlg->find_edit()->setText(QString::fromUtf8("校对"));
  const Caret first = Next(dlg), second = Next(dlg), third = Next(dlg);
  EXPECT_EQ(first.page, 0);
  EXPECT_EQ(second.page, 0);
  EXPECT_GT(second.y, first.y);
  EXPECT_EQ(third.page, 1);
  // The caret started at the top: the end of the file ends the search.
  prompter_.messages.clear();
  Next(dlg);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "已完成搜索文档!");
  EXPECT_EQ(doc().marks().results(), nullptr);
  EXPECT_FALSE(doc().IsModified());

  // No check run while the dialog is open; after it closed, the count is down and F8 is back.
  EXPECT_FALSE(frame_->OnUpdateCommandFrom(Pane::kReport, cmd::kCheckCurrentFile).enabled);
  dlg->cancel_button()->click();
  QApplication::processEvents();
  EXPECT_EQ(find_->dialog(), nullptr);
  EXPECT_FALSE(find_->dialog_open());
  EXPECT_FALSE(view_->find_dialog_open());
  EXPECT_EQ(app_->m_nFindDlgOpen, 0);
  EXPECT_TRUE(frame_->OnUpdateCommandFrom(Pane::kReport, cmd::kCheckCurrentFile).enabled);
  EXPECT_EQ(find_->find_text(), "\xD0\xA3\xB6\xD4");  // 校对, kept for the next dialog
  EXPECT_EQ(Open()->find_edit()->text(), QString::fromUtf8("校对"));
}

TEST_F(PageFindTest, WithMarksEachHitIsAPinkMarkAndTheSearchGoesOnFromTheTopWhenAsked) {
  if (!doc().report_shown()) frame_->ToggleReportPane();
  ASSERT_TRUE(doc().report_shown());
  // Started on the second page: at the end the search offers to go on from the top.
  frame_->OnCommandFrom(Pane::kPage, cmd::kLastPage);
  ASSERT_GE(doc().caret_offset(), 128);
  PageFindDialog* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  dlg->find_edit()->setText(QString::fromUtf8("校对"));
  dlg->mark_box()->setChecked(true);

  EXPECT_EQ(Next(dlg).page, 1);
  const MarkBlock* results = doc().marks().results();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->count(), 1);
  EXPECT_EQ(results->records[0].markClass, ClassValue(MarkClass::Suspect));
  EXPECT_EQ(results->header.suspects, 1);
  EXPECT_TRUE(doc().IsModified());
  EXPECT_TRUE(app_->m_bMarkFound);

  // The end: asked with the find text and the document's path; Yes goes on from the first page.
  prompter_.messages.clear();
  prompter_.answers = {PromptAnswer::kYes};
  EXPECT_EQ(Next(dlg).page, 0);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "到文件尾，不能找到\"校对\"，从文件头开始继续查找吗?");
  EXPECT_EQ(prompter_.messages[0].caption, doc().path());
  // The first page's hit goes before the second page's: the report's current entry is it.
  results = doc().marks().results();
  ASSERT_EQ(results->count(), 2);
  EXPECT_EQ(doc().marks().report_sel, 0);
  EXPECT_LT(results->records[0].FirstPos(), results->records[1].FirstPos());
  EXPECT_EQ(Next(dlg).page, 0);
  EXPECT_EQ(doc().marks().results()->count(), 3);
  EXPECT_EQ(doc().marks().report_sel, 1);

  // The second page's hit again: marked already, nothing added; from the top now, the next
  // end ends the search.
  EXPECT_EQ(Next(dlg).page, 1);
  EXPECT_EQ(doc().marks().results()->count(), 3);
  prompter_.messages.clear();
  Next(dlg);
  EXPECT_EQ(prompter_.messages.back().text, "已完成搜索文档!");
  EXPECT_EQ(doc().marks().results()->count(), 3);
  dlg->close();
  QApplication::processEvents();
  EXPECT_EQ(app_->m_nFindDlgOpen, 0);

  // Started below the top again, No closes the dialog.
  frame_->OnCommandFrom(Pane::kPage, cmd::kLastPage);
  dlg = Open();
  ASSERT_NE(dlg, nullptr);
  dlg->find_edit()->setText(QString::fromUtf8("校对"));
  Next(dlg);
  prompter_.answers = {PromptAnswer::kNo};
  Next(dlg);
  QApplication::processEvents();
  EXPECT_FALSE(find_->dialog_open());
  EXPECT_EQ(app_->m_nFindDlgOpen, 0);
}

TEST_F(PageFindTest, NoFindWhileACheckRunOfTheViewIsUnderWay) {
  frame_->OnCommandFrom(Pane::kReport, cmd::kCheckCurrentFile);
  ASSERT_TRUE(view_->run_active());
  EXPECT_FALSE(frame_->OnUpdateCommandFrom(Pane::kReport, cmd::kFindInPage).enabled);
  EXPECT_FALSE(frame_->OnUpdateCommandFrom(Pane::kPage, cmd::kFindInPage).enabled);
  frame_->OnCommandFrom(Pane::kPage, cmd::kFindInPage);  // Ctrl+F all the same
  EXPECT_EQ(find_->dialog(), nullptr);
  EXPECT_EQ(app_->m_nFindDlgOpen, 0);
}

TEST_F(PageFindTest, TwoWindowsFindDialogsAreCountedAndRunsWaitForBoth) {
  PageFindDialog* first = Open();
  ASSERT_NE(first, nullptr);
  CChildFrame* other = program_.OpenSmallPage("other.s2");
  ASSERT_NE(other, nullptr);
  auto* other_find = other->GetPageView()->findChild<PageFind*>("PageFind");
  ASSERT_NE(other_find, nullptr);
  other->OnCommandFrom(Pane::kPage, cmd::kFindInPage);
  ASSERT_NE(other_find->dialog(), nullptr);
  EXPECT_EQ(app_->m_nFindDlgOpen, 2);
  first->close();
  QApplication::processEvents();
  EXPECT_EQ(app_->m_nFindDlgOpen, 1);
  // The other window's dialog still holds the runs of every window back.
  EXPECT_FALSE(frame_->OnUpdateCommandFrom(Pane::kPage, cmd::kCheckCurrentFile).enabled);
  prompter_.messages.clear();
  frame_->OnCommandFrom(Pane::kPage, cmd::kCheckPunctuation);
  EXPECT_FALSE(view_->run_active());
  other->document().SetModifiedFlag(false);
  other->close();  // its dialog goes with the window
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_EQ(app_->m_nFindDlgOpen, 0);
  EXPECT_TRUE(frame_->OnUpdateCommandFrom(Pane::kPage, cmd::kCheckCurrentFile).enabled);
}

}  // namespace
}  // namespace quorvex
