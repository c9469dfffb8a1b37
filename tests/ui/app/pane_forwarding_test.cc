// Commands of a document window that act on the window itself, given from each of its panes:
// the report row hidden with the focus in it, its height within the window wherever the window
// stands, and the start-up toggles with their check marks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "app/ui/report_pane.h"
#include "app/ui/source_pane.h"
#include "document/quorvex_doc.h"
#include "editor/ui/new_qx_view.h"
#include "page/ui/quorvex_view.h"
#include "tests/support/gbk_text.h"
#include "tests/support/page_builder.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

class PaneForwardingTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    testing::TestProgram::Options options;
    options.panes = {.page = {}, .source = MakeSourcePane, .report = MakeReportPane};
    ASSERT_TRUE(program_.Start(options));
    frame_ = program_.OpenSmallPage("p.s2");
    ASSERT_NE(frame_, nullptr);
  }
  CChildFrame* frame_ = nullptr;
};

TEST_F(PaneForwardingTest, TheReportRowGoesWithTheFocusMovedAndIsSizedWithinTheWindow) {
  // The main window away from the screen's corner: sizes do not depend on where it stands.
  program_.main_frame()->move(150, 220);
  QApplication::processEvents();
  CQuorvexDoc& doc = frame_->document();
  if (doc.report_shown()) frame_->OnCommandFrom(Pane::kPage, cmd::kToggleReportPane);
  ASSERT_FALSE(doc.report_shown());
  const int height = frame_->widget()->height();

  frame_->OnCommandFrom(Pane::kSource, cmd::kToggleReportPane);
  ASSERT_TRUE(doc.report_shown());
  EXPECT_EQ(frame_->row_splitter()->first_pane().ideal, height - 300);

  // "退出" of the report pane with the focus in it: the page view has the focus afterwards.
  frame_->GetInfoView()->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(frame_->FocusPane(), Pane::kReport);
  frame_->OnCommand(cmd::kReportExit);
  EXPECT_FALSE(doc.report_shown());
  EXPECT_EQ(frame_->row_splitter()->first_pane().ideal, height - 5);
  EXPECT_EQ(QApplication::focusWidget(), frame_->PaneWidget(Pane::kPage));
  EXPECT_EQ(frame_->FocusPane(), Pane::kPage);
}

TEST_F(PaneForwardingTest, TheStartUpTogglesActFromEveryPaneAndShowTheProgramsOptions) {
  for (Pane pane : {Pane::kPage, Pane::kSource, Pane::kReport}) {
    SCOPED_TRACE(static_cast<int>(pane));
    const bool sample = app_->m_bOpenSample, report = app_->m_bUseReport;
    frame_->OnCommandFrom(pane, cmd::kToggleOpenSourceAtStart);
    EXPECT_EQ(app_->m_bOpenSample, !sample);
    EXPECT_EQ(app_->m_bUseReport, report);
    frame_->OnCommandFrom(pane, cmd::kToggleReportAtStart);
    EXPECT_EQ(app_->m_bUseReport, !report);
    for (Pane asked : {Pane::kPage, Pane::kSource, Pane::kReport}) {
      EXPECT_EQ(frame_->OnUpdateCommandFrom(asked, cmd::kToggleOpenSourceAtStart).checked, app_->m_bOpenSample);
      EXPECT_EQ(frame_->OnUpdateCommandFrom(asked, cmd::kToggleReportAtStart).checked, app_->m_bUseReport);
    }
  }
  // Without a document window the main window serves them itself.
  frame_->document().SetModifiedFlag(false);
  frame_->close();
  QApplication::processEvents();
  ASSERT_EQ(program_.main_frame()->ActiveDocumentWindow(), nullptr);
  const bool sample = app_->m_bOpenSample;
  program_.main_frame()->OnCommand(cmd::kToggleOpenSourceAtStart);
  EXPECT_EQ(app_->m_bOpenSample, !sample);
  EXPECT_EQ(program_.main_frame()->OnUpdateCommand(cmd::kToggleOpenSourceAtStart).checked, !sample);
}

TEST_F(PaneForwardingTest, TheEditCommandsOfThePageViewActOnTheSourceText) {
  app_->m_bOpenSample = true;
  const std::string text = testing::Gbk("第一段正文\r\n第二段\r\n");
  dir_.Write("e.fbd", text);
  testing::PageBuilder b(1);
  ASSERT_TRUE(b.TextLine(200, 300, "第一段正文").ok());
  b.DataEnd();
  CChildFrame* frame = program_.OpenBytes("e.s2", b.Build().bytes);
  ASSERT_NE(frame, nullptr);
  auto* source = qobject_cast<CNewQXView*>(frame->GetSourceView());
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->editor().store().Text(), text);

  // Without a selection copy, cut and delete are off in the page view as in the source text.
  for (int id : {cmd::kEditCopy, cmd::kEditCut, cmd::kEditDelete}) {
    EXPECT_FALSE(frame->OnUpdateCommandFrom(Pane::kPage, id).enabled) << id;
    frame->OnCommandFrom(Pane::kPage, id);  // a key given anyway changes nothing
  }
  EXPECT_EQ(source->editor().store().Text(), text);

  source->editor().SelectRange(4, 6);  // 段
  EXPECT_TRUE(frame->OnUpdateCommandFrom(Pane::kPage, cmd::kEditCopy).enabled);
  frame->OnCommandFrom(Pane::kPage, cmd::kEditCopy);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("段"));
  frame->OnCommandFrom(Pane::kPage, cmd::kEditDelete);
  EXPECT_EQ(source->editor().store().Text(), testing::Gbk("第一正文\r\n第二段\r\n"));
  EXPECT_TRUE(frame->OnUpdateCommandFrom(Pane::kPage, cmd::kEditPaste).enabled);
  frame->OnCommandFrom(Pane::kPage, cmd::kEditPaste);
  EXPECT_EQ(source->editor().store().Text(), text);
  // The report pane passes no edit command on.
  source->editor().SelectRange(0, 2);
  frame->OnCommandFrom(Pane::kReport, cmd::kEditCut);
  EXPECT_EQ(source->editor().store().Text(), text);
  frame->OnCommandFrom(Pane::kPage, cmd::kEditCut);
  EXPECT_EQ(source->editor().store().Text(), testing::Gbk("一段正文\r\n第二段\r\n"));
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("第"));
  source->session().ClearModified();
}

}  // namespace
}  // namespace quorvex
