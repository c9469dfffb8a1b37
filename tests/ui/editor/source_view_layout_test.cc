// The source-text view's display lines follow the width of its pane: after the document
// window opens with its source text beside the page, after "另打开小样文件" opens one into a
// window that had none (the page column moves while the text loads), and after the window
// narrows, the paragraph table is the one a fresh layout at the view's wrap width gives.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

#include "app/ui/report_pane.h"
#include "app/ui/source_pane.h"
#include "document/quorvex_doc.h"
#include "editor/text_layout.h"
#include "editor/ui/new_qx_view.h"
#include "platform/command_ids.h"
#include "platform/file_io.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

class SourceViewLayoutTest : public testing::ProgramTest {
 protected:
  void Open(bool with_source) {
    ASSERT_TRUE(program_.Start({.panes = {.source = MakeSourcePane, .report = MakeReportPane}, .activate = false}));
    app_->m_bOpenSample = with_source;
    std::string source;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/sample.fbd", &source).ok());
    dir_.Write("book.fbd", source);
    frame_ = program_.OpenSample("sample.s2", "book.s2");
    ASSERT_NE(frame_, nullptr);
    QCoreApplication::processEvents();
    source_ = qobject_cast<CNewQXView*>(frame_->GetSourceView());
    ASSERT_NE(source_, nullptr);
    ASSERT_EQ(frame_->document().HasSourceText(), with_source);
  }

  // The view's paragraph records against those of a layout built afresh at its wrap width.
  void ExpectLayoutInStep(const char* when) {
    TextLayout& layout = source_->editor().layout();
    const int32_t width = TextLayout::WrapWidthFor(source_->viewport()->width(), source_->editor().font_height());
    EXPECT_EQ(layout.wrap_width(), width) << when;
    const std::vector<CParagraph> shown = layout.Paragraphs();
    ASSERT_TRUE(layout.BuildParagraphTable().ok());
    const std::vector<CParagraph>& fresh = layout.Paragraphs();
    ASSERT_EQ(shown.size(), fresh.size()) << when;
    for (size_t i = 0; i < fresh.size(); ++i) {
      if (shown[i] == fresh[i]) continue;
      ADD_FAILURE() << when << ": paragraph " << i << " has " << shown[i].m_nLineCount << " display lines from line "
                    << shown[i].m_nFirstLine << ", at wrap width " << width << " it has " << fresh[i].m_nLineCount
                    << " from line " << fresh[i].m_nFirstLine;
      return;
    }
  }

  CChildFrame* frame_ = nullptr;
  CNewQXView* source_ = nullptr;
};

TEST_F(SourceViewLayoutTest, DisplayLinesFollowThePaneWidth) {
  Open(true);
  ExpectLayoutInStep("after opening");
  frame_->resize(frame_->width() - 157, frame_->height());
  QCoreApplication::processEvents();
  ExpectLayoutInStep("after a narrower window");
}

TEST_F(SourceViewLayoutTest, OpeningAnotherSourceTextLaysItOutAtTheNewWidth) {
  Open(false);
  prompter_.chosen_files.push_back({dir_.File("book.fbd")});
  ASSERT_TRUE(source_->OnCommand(cmd::kOpenOtherSource));
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame_->document().HasSourceText());
  ExpectLayoutInStep("after opening another source text");
}

}  // namespace
}  // namespace quorvex
