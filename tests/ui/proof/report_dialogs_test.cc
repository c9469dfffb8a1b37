// The errata table, the start-page question and the statistics offscreen: on the sample book
// after a full check, and on small page files with and without a printed first page number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <string>

#include "document/quorvex_doc.h"
#include "lexicon/korv_api.h"
#include "page/text_reader.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/korv_check_lexicon.h"
#include "proof/proof_checker.h"
#include "proof/ui/brief_errata_dlg.h"
#include "proof/ui/error_stat_dlg.h"
#include "proof/ui/start_page_dlg.h"
#include "tests/support/full_check_marks.h"
#include "tests/support/fake_launcher.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/pdf_print.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// These tests put a page file and a block of marks into one document, build a dialog over it, and
// compare what the dialog shows with the records it was given. The marks must be stored before an
// errata dialog is built, because building it may already ask for the first page, write the start
// page into the block's header and compose the report rows. Prompts, program launches and printing
// end in a fake prompter, a fake launcher and a PDF in the test's own directory, where the tests
// read them back.
QApplication* const g_app = testing::TestApplication();

// Mark words are held in GBK while the literals here are UTF-8. A failed conversion marks the test
// as failed but does not stop it, and the string comes back as the converter left it.
std::string Gbk(const char* utf8) {
  std::string out;
  EXPECT_TRUE(gbk::FromUtf8(utf8, &out).ok());
  return out;
}

using testing::FullCheckMarks;

class ReportDialogsTest : public ::testing::Test {
 protected:
  // The lexicon is loaded once for the suite, ahead of the first test, so that the sample can be
  // given its full check.
  static void SetUpTestSuite() { ASSERT_TRUE(KorvInit(QUORVEX_DATA_DIR).ok()); }

  // The sample book, fully checked.
  void OpenCheckedSample() {
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/sample.s2", &bytes).ok());
    ASSERT_TRUE(doc_.OnOpenDocument(dir_.Write("book.s2", bytes)).ok());
    // The order counts: the results block is opened, the records are appended to it, and closing
    // the run needs the page memory they refer to.
    ASSERT_TRUE(doc_.marks().InitResultsBlock());
    for (const MarkRecord& m : FullCheckMarks(doc_.page_memory(), doc_.file_kind())) doc_.marks().AppendRunRecord(m);
    doc_.marks().CloseResultsRun(doc_.page_memory(), doc_.file_kind());
    // Tests read records[0] without asking, so a nearly empty block has to fail here. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_GE(doc_.marks().results()->count(), 10);
  }

  // A page file of two pages without printed page numbers, and `records` marks on its first page.
  void OpenUnnumbered(int records) {
    // Neither page is given a printed number, which is what makes the errata dialog ask for one.
    testing::PageBuilder b(1);
    b.Baseline(500);
    b.FontAndSizes(0, 5, 5);
    ASSERT_TRUE(b.Text(100, "第一页的文字").ok());
    b.PageEnd();
    b.Baseline(500);
    ASSERT_TRUE(b.Text(100, "第二页").ok());
    b.DataEnd();
    const testing::BuiltPageFile built = b.Build();
    ASSERT_TRUE(doc_.OnOpenDocument(dir_.Write("my book" + built.extension, built.bytes)).ok());
    MarkBlock block;
    for (int i = 0; i < records; ++i) {
      // Starts go 0, 2, 4 and so on, up to 1998 for 1000 records, so no two marks share one.
      MarkRecord m = testing::MakeMark({.first = 2 * i, .cls = MarkClass::Error, .word = Gbk("错字")});
      m.page = 0;
      m.printedPage = kNoPrintedPage;
      block.records.push_back(m);
    }
    // The records were pushed in directly, so the header's counters are brought into line with
    // them before the block is handed over.
    RecountMarks(block);
    ASSERT_TRUE(doc_.marks().SetResults(block));
  }

  // The callback stands in for the start-page question: it returns the given answer, nullopt
  // meaning cancel, and counts its calls. It keeps the pointer, so the counter has to outlive the
  // dialog.
  std::unique_ptr<CBriefErrataDlg> Errata(std::optional<int> answer, int* asked = nullptr) {
    return std::make_unique<CBriefErrataDlg>(doc_, prompter_, launcher_, ReportPrintSetup{&options_, &pdf_, nullptr},
                                             nullptr, [answer, asked] {
                                               if (asked) ++*asked;
                                               return answer;
                                             });
  }

  testing::TempDir dir_;
  CQuorvexDoc doc_{nullptr};
  testing::FakePrompter prompter_;
  testing::FakeLauncher launcher_;
  PrintOptionsStore options_;
  // Its path comes from dir_, which must therefore be declared earlier. The print setup holds
  // pointers to this dialog and to options_.
  testing::PdfPrintDialog pdf_{dir_.File("errata.pdf")};
};

TEST_F(ReportDialogsTest, StatisticsOfTheSampleAfterAFullCheck) {
  OpenCheckedSample();
  CErrorStatDlg dlg(doc_);
  const MarkBlock& results = *doc_.marks().results();
  int errors = 0, suspects = 0;
  for (const MarkRecord& r : results.records) {
    // Each true comparison adds 1. Marks that are not valid drop out of these two sums, while the
    // total below takes the count of the whole block.
    errors += r.valid == 1 && r.markClass == 1;
    suspects += r.valid == 1 && r.markClass == 2;
  }
  const CharCounts chars = CPageTextReader::CountChars(doc_.page_memory(), doc_.file_kind(),
                                                       static_cast<int64_t>(doc_.page_memory().data_size()));
  // Also keeps the division for the expected ratio away from zero.
  ASSERT_GT(chars.total, 1000);
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kErrors), QString::number(errors));
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kSuspects), QString::number(suspects));
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kTotalMarks), QString::number(results.count()));
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kTotalChars), QString::number(chars.total));
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kChineseChars), QString::number(chars.wide));
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kEnglishChars), QString::number(chars.narrow));
  // Marks per character with four decimals; 25 marks in 10000 characters would read 0.0025. The
  // cast comes before the division, which would otherwise be done in integers and give 0.
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kRatio),
            QString::asprintf("%.04f", static_cast<double>(results.count()) / chars.total));
  EXPECT_EQ(dlg.FieldText(CErrorStatDlg::kPath), QString::fromStdString(doc_.path()));

  // With no file opened both counts are 0, and a plain 0/0 would print as nan, so the ratio needs
  // its own answer.
  CQuorvexDoc empty(nullptr);
  CErrorStatDlg none(empty);
  EXPECT_EQ(none.FieldText(CErrorStatDlg::kTotalMarks), "0");
  EXPECT_EQ(none.FieldText(CErrorStatDlg::kRatio), "0.0000");
}

TEST_F(ReportDialogsTest, ErrataOfANumberedBookAsksNothingAndPrints) {
  OpenCheckedSample();
  int asked = 0;
  // The answer 5 differs from the expected page 1, so a question asked by mistake would also show
  // in the start page.
  auto dlg = Errata(5, &asked);
  EXPECT_EQ(asked, 0);  // page 1 of the sample carries its printed number
  EXPECT_EQ(dlg->start_page(), 1);
  EXPECT_EQ(doc_.marks().results()->header.startPage, 1);
  ASSERT_TRUE(dlg->report_text());
  EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("生成简略勘误表  _book.rtf"));
  EXPECT_FALSE(dlg->button(CBriefErrataDlg::kPrevBlock)->isEnabled());
  EXPECT_FALSE(dlg->button(CBriefErrataDlg::kNextBlock)->isEnabled());

  ASSERT_EQ(dlg->OnPrint(), ReportPrintOutcome::kPrinted);
  // Blanks and line breaks depend on the PDF layout, so they are removed before comparing. The
  // title is normalised because its full-width colon comes back as a plain one.
  const QString pdf = testing::PdfText(pdf_.path).remove(QRegularExpression("\\s"));
  const QString title = QString::fromUtf8("勘误表：book.s2").normalized(QString::NormalizationForm_KC);
  EXPECT_TRUE(pdf.startsWith(title)) << pdf.left(80).toStdString();
  const std::string first_word = gbk::ToUtf8(doc_.marks().results()->records[0].word);
  // Not found would be -1, and position 0 belongs to the title.
  EXPECT_GT(pdf.indexOf(QString::fromStdString(first_word)), 0);
}

TEST_F(ReportDialogsTest, ErrataOfAnUnnumberedBookAsksForTheFirstPage) {
  OpenUnnumbered(3);
  int asked = 0;
  auto dlg = Errata(17, &asked);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(doc_.marks().results()->header.startPage, 17);
  ASSERT_TRUE(dlg->report_text());
  const std::string entry = gbk::ToUtf8(dlg->report_text()->rows[0].Text());
  // The first number is the page's place in the file, the one in brackets is counted from the
  // start page: page index 0 gives 1 and 0 + 17 = 17.
  EXPECT_NE(entry.find("第1（17）页"), std::string::npos) << entry;
  EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("生成简略勘误表  _my book.rtf"));

  // Cancelled: 1.
  auto cancelled = Errata(std::nullopt);
  // The header still held 17 from the first dialog, so this also shows that the earlier answer is
  // not taken over.
  EXPECT_EQ(cancelled->start_page(), 1);
  EXPECT_NE(gbk::ToUtf8(cancelled->report_text()->rows[0].Text()).find("第1（1）页"), std::string::npos);
}

TEST_F(ReportDialogsTest, ErrataBlocksOfFiveHundred) {
  // Exactly two full blocks, indexes 0 to 499 and 500 to 999, so the next button must go off in
  // block 1.
  OpenUnnumbered(1000);
  auto dlg = Errata(1);
  EXPECT_EQ(dlg->list_count(), 1000);
  EXPECT_FALSE(dlg->button(CBriefErrataDlg::kPrevBlock)->isEnabled());
  EXPECT_TRUE(dlg->button(CBriefErrataDlg::kNextBlock)->isEnabled());
  dlg->button(CBriefErrataDlg::kNextBlock)->click();
  EXPECT_EQ(dlg->block(), 1);
  EXPECT_TRUE(dlg->button(CBriefErrataDlg::kPrevBlock)->isEnabled());
  EXPECT_FALSE(dlg->button(CBriefErrataDlg::kNextBlock)->isEnabled());
  // Searching backwards from position 0 can match only at the start of the row. Block 1 begins
  // with index 500, which is numbered 501.
  EXPECT_EQ(gbk::ToUtf8(dlg->report_text()->rows[0].Text()).rfind("501.", 0), 0u);
  EXPECT_EQ(dlg->v_scroll_bar()->value(), 0);
}

TEST_F(ReportDialogsTest, EditWritesTheRtfBesideThePageFileAndOpensIt) {
  OpenUnnumbered(2);
  const std::string rtf = dir_.File("_my book.rtf");
  {
    auto dlg = Errata(1);
    dlg->button(CBriefErrataDlg::kEdit)->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Editing ends the dialog and drops its text, so each further attempt below builds a new one.
    EXPECT_FALSE(dlg->report_text());
  }
  ASSERT_EQ(launcher_.calls.size(), 1u);
  EXPECT_EQ(launcher_.calls[0].target, rtf);  // one argument, blanks and all
  std::string first;
  ASSERT_TRUE(ReadFileToString(rtf, &first).ok());
  EXPECT_NE(first.find("{\\rtf"), std::string::npos);

  // An RTF already there (perhaps edited) is replaced only when the user says so.
  ASSERT_TRUE(WriteFileAtomically(rtf, "edited").ok());
  prompter_.answers = {PromptAnswer::kNo};
  Errata(1)->OnEditInWordPad();
  std::string kept;
  ASSERT_TRUE(ReadFileToString(rtf, &kept).ok());
  EXPECT_EQ(kept, "edited");
  ASSERT_FALSE(prompter_.messages.empty());
  EXPECT_NE(prompter_.messages.back().text.find("已经存在"), std::string::npos);
  // The answer No keeps the file but still opens it, hence the second launch.
  EXPECT_EQ(launcher_.calls.size(), 2u);
  prompter_.answers = {PromptAnswer::kYes};
  Errata(1)->OnEditInWordPad();
  ASSERT_TRUE(ReadFileToString(rtf, &kept).ok());
  EXPECT_NE(kept, "edited");

  // A desktop that cannot open it: said so.
  launcher_.failing.insert(rtf);
  prompter_.answers = {PromptAnswer::kYes};
  const size_t before = prompter_.messages.size();
  Errata(1)->OnEditInWordPad();
  EXPECT_EQ(prompter_.messages.size(), before + 2);  // the question, then the failure
}

TEST_F(ReportDialogsTest, StartPageQuestionRefusesWhatIsNoPageNumber) {
  CStartPageDlg dlg(prompter_);
  EXPECT_EQ(dlg.edit()->text(), "1");
  // Zero and -2 are integers and are refused as well: the smallest page number is 1.
  for (const char* bad : {"0", "abc", "", "-2"}) {
    dlg.edit()->setText(QString::fromUtf8(bad));
    dlg.OnOK();
    // The result stays at 0, its value before any accept, so the dialog can take the next input.
    EXPECT_EQ(dlg.result(), 0) << bad;
    ASSERT_FALSE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.messages.back().text, "请键入一个整数值!");
    EXPECT_EQ(prompter_.messages.back().caption, "Velmora校对 2004  S2版");
  }
  dlg.edit()->setText("17");
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nStartPage, 17);
}

}  // namespace
}  // namespace quorvex
