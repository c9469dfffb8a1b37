// The floating report window offscreen: its entry moves (which beep when they wrap and never
// leave the record range), the block buttons, clicks on the list, saving, and the page that
// never follows it.
#include "proof/ui/report_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <random>

#include "document/quorvex_doc.h"
#include "page/print_options.h"
#include "platform/gbk.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/pdf_print.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// The tests show the report window over a two-page document and move through its marks by method
// calls, buttons and mouse clicks. The current entry lives in two places, the window and the
// document's report_sel, and the tests check that both agree after a move. Marks alternate between
// the two pages, so a window that turned the page would be noticed. The list is cut into blocks of
// 500 records, which is why the record counts sit at and around multiples of 500.
QApplication* const g_app = testing::TestApplication();

class ReportDlgTest : public ::testing::Test {
 protected:
  // Builds the document, its marks and a visible window in one go. A test may call it again for
  // another record count once it has dropped the old window.
  void Open(int records) {
    testing::PageBuilder b(1);
    b.Baseline(500);
    b.FontAndSizes(0, 5, 5);
    ASSERT_TRUE(b.Text(100, "第一页").ok());
    b.PageEnd();
    b.Baseline(500);
    ASSERT_TRUE(b.Text(100, "第二页").ok());
    b.DataEnd();
    const testing::BuiltPageFile built = b.Build();
    ASSERT_TRUE(doc_.OnOpenDocument(dir_.Write("book" + built.extension, built.bytes)).ok());
    MarkBlock block;
    std::string word;
    ASSERT_TRUE(gbk::FromUtf8("错字", &word).ok());
    for (int i = 0; i < records; ++i) {
      // Even records are errors on the first page, odd ones suspects on the second.
      MarkRecord m = testing::MakeMark({.first = 2 * i, .cls = i % 2 ? MarkClass::Suspect : MarkClass::Error, .word = word});
      m.page = i % 2;
      block.records.push_back(m);
    }
    RecountMarks(block);
    ASSERT_TRUE(doc_.marks().SetResults(block));
    dlg_ = std::make_unique<CReportDlg>(prompter_, ReportPrintSetup{&options_, &pdf_, nullptr});
    // A fixed size leaves room below a short list, which the click on empty space relies on.
    dlg_->resize(1000, 300);
    dlg_->Toggle(doc_);
    ASSERT_TRUE(dlg_->isVisible());
  }
  void ExpectEntry(int i) {
    EXPECT_EQ(dlg_->entry(), i);
    EXPECT_EQ(doc_.marks().report_sel, i);
  }

  testing::TempDir dir_;
  CQuorvexDoc doc_{nullptr};
  testing::FakePrompter prompter_;
  PrintOptionsStore options_;
  testing::PdfPrintDialog pdf_{dir_.File("window.pdf")};
  // Declared last and so destroyed first, while the document, options and print dialog it was
  // given still exist.
  std::unique_ptr<CReportDlg> dlg_;
};

TEST_F(ReportDlgTest, MovesWrapWithABeepAndThePageNeverFollows) {
  Open(3);
  ExpectEntry(0);
  EXPECT_EQ(dlg_->file_label(), QString::fromUtf8("_book.rtf"));
  const int page = doc_.current_page();
  // Going back from entry 0 wraps to the last one, 2, and beeps; going forward from there wraps to
  // 0 with the second beep.
  dlg_->OnPrevEntry();
  ExpectEntry(2);
  EXPECT_EQ(dlg_->beeps(), 1);
  dlg_->OnNextEntry();
  ExpectEntry(0);
  EXPECT_EQ(dlg_->beeps(), 2);
  dlg_->OnNextEntry();
  ExpectEntry(1);
  EXPECT_EQ(dlg_->beeps(), 2);
  dlg_->OnLastEntry();
  ExpectEntry(2);
  dlg_->OnFirstEntry();
  ExpectEntry(0);
  EXPECT_EQ(doc_.current_page(), page);  // record 1 lies on the second page: no turn

  // A click below the last entry changes nothing; one on the second entry selects it.
  const QRect list = dlg_->list_rect();
  // Three entries of three rows at 14 pixels take 126 pixels, so a point near the bottom edge lies
  // under them.
  QTest::mouseClick(dlg_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(list.left() + 10, list.bottom() - 2));
  ExpectEntry(0);
  // An offset of 47 pixels falls in row 47 / 14 = 3, and with three rows to an entry that is the
  // first row of entry 1.
  QTest::mouseClick(dlg_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(list.left() + 10, list.top() + 14 * 3 + 5));
  ExpectEntry(1);
  EXPECT_EQ(doc_.current_page(), page);

  // Strip cells 6 to 8 only reset the entry index.
  dlg_->OnStripCell(7);
  EXPECT_EQ(dlg_->entry(), 0);
  dlg_->OnStripCell(5);
  dlg_->OnStripCell(9);
  EXPECT_EQ(dlg_->entry(), 0);
}

TEST_F(ReportDlgTest, BlockButtonsShowByRuleAndGoToTheBlocksSecondRecord) {
  // 500 records just fill one block; the 501st opens a second.
  Open(500);
  EXPECT_FALSE(dlg_->button(CReportDlg::kNextBlock)->isVisible());
  EXPECT_FALSE(dlg_->button(CReportDlg::kPrevBlock)->isVisible());
  // The window goes first, because Open replaces the document under it well before it makes a new
  // window.
  dlg_.reset();
  Open(501);
  EXPECT_TRUE(dlg_->button(CReportDlg::kNextBlock)->isVisible());
  dlg_->button(CReportDlg::kNextBlock)->click();
  EXPECT_EQ(dlg_->block(), 1);
  // The usual target is the block's second record, index 501, but the last index here is 500, so
  // the move stops there.
  ExpectEntry(500);  // the block's only record
  EXPECT_TRUE(dlg_->button(CReportDlg::kPrevBlock)->isVisible());
  EXPECT_FALSE(dlg_->button(CReportDlg::kNextBlock)->isVisible());
  dlg_.reset();
  Open(1200);
  dlg_->button(CReportDlg::kNextBlock)->click();
  EXPECT_EQ(dlg_->block(), 1);
  // 1 * 500 + 1 = 501, and numbers shown start at 1.
  ExpectEntry(501);  // number 502
  ASSERT_TRUE(dlg_->listing());
  // Row 3 is the first row of the block's second entry, after the three rows of number 501.
  EXPECT_EQ(gbk::ToUtf8(dlg_->listing()->text.rows[3].Text()).rfind("502.", 0), 0u);
  EXPECT_EQ(dlg_->first_row(), 0);
}

TEST_F(ReportDlgTest, EntryMovesNeverLeaveTheRecordRange) {
  // Three blocks, the last holding a single record, so block moves also meet the case where no
  // second record exists.
  Open(1001);
  // The fixed seed gives the same moves in each run, so the step number printed on failure is
  // enough to repeat it.
  std::mt19937 random(7);
  for (int step = 0; step < 400; ++step) {
    switch (random() % 7) {
      case 0: dlg_->OnPrevEntry(); break;
      case 1: dlg_->OnNextEntry(); break;
      case 2: dlg_->OnFirstEntry(); break;
      case 3: dlg_->OnLastEntry(); break;
      case 4: dlg_->OnPrevBlock(); break;
      case 5: dlg_->OnNextBlock(); break;
      // Cells 0 to 9 are drawn, mixing the strip's own actions with the direct calls above.
      default: dlg_->OnStripCell(static_cast<int>(random() % 10)); break;
    }
    ASSERT_GE(dlg_->entry(), 0) << step;
    ASSERT_LT(dlg_->entry(), 1001) << step;
    ASSERT_GE(doc_.marks().report_sel, 0);
    ASSERT_LT(doc_.marks().report_sel, 1001);
    ASSERT_GE(dlg_->block(), 0);
    ASSERT_LE(dlg_->block(), 2);
  }
}

TEST_F(ReportDlgTest, SaveHidesTheWindowEvenAfterCancelAndThePrintMarksByLines) {
  Open(4);
  prompter_.chosen_files.clear();  // the save dialog answers Cancel
  dlg_->OnSaveRtf();
  EXPECT_FALSE(dlg_->isVisible());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir_.File("_book.rtf"))));
  // Hiding drops the listing; the next Toggle builds it anew and starts at entry 0.
  EXPECT_FALSE(dlg_->listing());
  dlg_->Toggle(doc_);
  ASSERT_TRUE(dlg_->isVisible());
  ExpectEntry(0);
  EXPECT_EQ(dlg_->OnPrint(), ReportPrintOutcome::kPrinted);
  EXPECT_EQ(testing::PdfPages(pdf_.path), 1);
  // Toggle on a visible window hides it.
  dlg_->Toggle(doc_);
  EXPECT_FALSE(dlg_->isVisible());
}

}  // namespace
}  // namespace quorvex
