// Report printing through the print job to PDF, read back with poppler-utils: the title and the
// rows in order, the copies, the dialog's choices and the cancel button of "正在打印".
#include "proof/ui/report_print_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "page/print_options.h"
#include "page/ui/printing_dlg.h"
#include "platform/gbk.h"
#include "proof/report_text.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/mark_factory.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/pdf_print.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// Each test builds a report text from made-up marks, runs it through ReportPrintJob and checks the
// returned outcome together with the PDF's text and page count. The fake print dialog plays the
// user: its choose callback changes the offered options, and its cancel flag declines the job.
// Choices travel through the options store, which offers them to the dialog and keeps them for the
// next job.
QApplication* const g_app = testing::TestApplication();

// Failure is reported without stopping the test, so callers go on with whatever was converted.
std::string Gbk(const char* utf8) {
  std::string out;
  EXPECT_TRUE(gbk::FromUtf8(utf8, &out).ok());
  return out;
}

// Without blanks, and with full-width punctuation read as the PDF text gives it back.
QString Squeezed(QString s) {
  // Normalising must come first: it turns the ideographic space into a plain one, which the \s
  // below then matches. Left as it was, that space would stay in the text.
  s = s.normalized(QString::NormalizationForm_KC);
  s.remove(QRegularExpression("\\s"));
  return s;
}

// Gives three rows per mark. The words repeat in a cycle of three, and marks 0, 3, 6 and so on are
// errors while the others are suspects.
ReportText SampleReport(int records) {
  MarkBlock block;
  const char* words[] = {"错字", "可疑", "标点"};
  for (int i = 0; i < records; ++i) {
    testing::MarkSpec spec;
    spec.first = 10 * i;
    spec.cls = i % 3 == 0 ? MarkClass::Error : MarkClass::Suspect;
    spec.word = Gbk(words[i % 3]);
    block.records.push_back(testing::MakeMark(spec));
  }
  RecountMarks(block);
  std::optional<ReportText> text = BuildReportText(&block, 5000, 7000, 0, true, true);
  EXPECT_TRUE(text);
  // An empty report instead of reading an unset optional: the failure is already recorded, and the
  // caller can carry on.
  return text ? *text : ReportText{};
}

class ReportPrintJobTest : public ::testing::Test {
 protected:
  // The setup carries pointers to the fixture's members, so a test can set up the dialog
  // beforehand and inspect it afterwards.
  ReportPrintSetup JobSetup() { return ReportPrintSetup{&options_, &dialog_, &prompter_}; }
  testing::TempDir dir_;
  testing::PdfPrintDialog dialog_{dir_.File("report.pdf")};
  PrintOptionsStore options_;
  testing::FakePrompter prompter_;
};

TEST_F(ReportPrintJobTest, PdfHoldsTheTitleAndTheRowsInOrder) {
  const ReportText text = SampleReport(6);
  dialog_.choose = [](PrintDialogChoice& c) { c.options.color = true; };
  EXPECT_EQ(ReportPrintJob(nullptr, &text, "/books/第一章.s2", ReportPrintVariant::kPane, JobSetup()),
            ReportPrintOutcome::kPrinted);
  EXPECT_FALSE(dialog_.last_request.printing_pages);
  EXPECT_EQ(dialog_.last_request.max_page, 1);
  const QString pdf = Squeezed(testing::PdfText(dialog_.path));
  ASSERT_FALSE(pdf.isEmpty());
  int at = pdf.indexOf(Squeezed(QString::fromUtf8("勘误表：第一章.s2")));
  EXPECT_EQ(at, 0) << pdf.left(200).toStdString();
  for (const ReportRow& row : text.rows) {
    const QString want = Squeezed(QString::fromStdString(gbk::ToUtf8(row.Text())));
    // An empty string would be found right at the search position and fail the strict comparison
    // below.
    if (want.isEmpty()) continue;
    const int next = pdf.indexOf(want, at);
    EXPECT_GT(next, at) << want.toStdString();
    // The position moves on only after a hit. A missing row gives -1 and fails alone, and the rows
    // after it are still searched from the last good place.
    if (next > at) at = next;
  }
  EXPECT_TRUE(options_.LoadPrintOptions().color);  // the choice stays for the next job
  EXPECT_EQ(testing::PdfPages(dialog_.path), 1);
}

TEST_F(ReportPrintJobTest, CollatedCopiesRepeatTheWholeReport) {
  const ReportText text = SampleReport(40);  // 120 rows: three sheets in size 6
  dialog_.choose = [](PrintDialogChoice& c) {
    c.options.collate = true;
    c.copies = 3;
  };
  EXPECT_EQ(ReportPrintJob(nullptr, &text, "/b/book.s2", ReportPrintVariant::kWindow, JobSetup()),
            ReportPrintOutcome::kPrinted);
  // Three sheets times three copies.
  EXPECT_EQ(testing::PdfPages(dialog_.path), 9);
  // The title stands once per copy and not on each sheet, so it is found 3 times and not 9.
  EXPECT_EQ(testing::PdfText(dialog_.path).count(QString::fromUtf8("勘误表")), 3);
}

TEST_F(ReportPrintJobTest, TheSizeChoiceIsKeptAndTheScaleLeftAlone) {
  const ReportText text = SampleReport(2);
  // The third value is the font size, the fourth the page scale, which a report job must hand back
  // unchanged.
  options_.StorePrintOptions(PrintOptions{false, false, 25, 5});
  dialog_.choose = [](PrintDialogChoice& c) { c.options.font_size = 10; };
  ASSERT_EQ(ReportPrintJob(nullptr, &text, "/b/book.s2", ReportPrintVariant::kPane, JobSetup()),
            ReportPrintOutcome::kPrinted);
  EXPECT_EQ(dialog_.last_request.options.font_size, 6);  // 25 is no size: the default, stored back
  // The user's 10 has replaced the default 6 that was offered, and the scale is still 5.
  EXPECT_EQ(options_.LoadPrintOptions(), (PrintOptions{false, false, 10, 5}));
}

TEST_F(ReportPrintJobTest, NothingWithoutTextOrAfterCancel) {
  ReportText empty;
  EXPECT_EQ(ReportPrintJob(nullptr, &empty, "/b/book.s2", ReportPrintVariant::kPane, JobSetup()),
            ReportPrintOutcome::kNothingToPrint);
  EXPECT_EQ(ReportPrintJob(nullptr, nullptr, "/b/book.s2", ReportPrintVariant::kPane, JobSetup()),
            ReportPrintOutcome::kNothingToPrint);
  // Both an empty report and a null one are turned away before the dialog is shown.
  EXPECT_EQ(dialog_.runs, 0);
  const ReportText text = SampleReport(2);
  dialog_.cancel = true;
  EXPECT_EQ(ReportPrintJob(nullptr, &text, "/b/book.s2", ReportPrintVariant::kPane, JobSetup()),
            ReportPrintOutcome::kDialogCancelled);
  // A declined dialog leaves no output file behind.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dialog_.path)));
}

TEST_F(ReportPrintJobTest, CancelButtonStopsTheJobWhileEventsFlow) {
  // The job has to be long enough to be still printing when the click arrives.
  const ReportText text = SampleReport(500);  // 1500 rows, many sheets
  int clicked = 0;
  // A queued click on the printing dialog's button: it is seen only if the job lets events
  // through while it prints.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<PrintingDlg*>(w); dlg && dlg->isVisible()) {
        // Queued, so the click is delivered in a later round of event handling and not inside this
        // timer callback.
        QMetaObject::invokeMethod(dlg->cancel_button(), "click", Qt::QueuedConnection);
        ++clicked;
      }
  });
  EXPECT_EQ(ReportPrintJob(nullptr, &text, "/b/book.s2", ReportPrintVariant::kPane, JobSetup()),
            ReportPrintOutcome::kCancelled);
  // Exactly one visible printing dialog was met; 0 would mean the timer did not fire during the
  // job.
  EXPECT_EQ(clicked, 1);
  // Hidden windows are in this list too, so the cancelled job must have destroyed its dialog and
  // not just hidden it.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<PrintingDlg*>(w)) << "left open";
}

}  // namespace
}  // namespace quorvex
