// Batch find and find-all in the real main window, offscreen, on the bundled sample book: the
// dialogs as the user fills them, the runs they start, the keyword-position file, the find
// marks and the report pane in find mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/report_pane.h"
#include "app/ui/source_pane.h"
#include "document/command_table.h"
#include "document/quorvex_doc.h"
#include "platform/file_io.h"
#include "proof/keyword_positions.h"
#include "proof/proof_checker.h"
#include "proof/ui/batch_find_dlg.h"
#include "proof/ui/find_all_dlg.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/view_run_link.h"
#include "tests/support/gbk_text.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

// Starts searches by command in a real document window and compares the marks they leave with hits
// worked out separately. A test first queues a filler for the modal dialog with WhenShown, then
// sends the command, then processes events until the run controller is idle, and only then reads
// marks, messages and the position file. PlainFind supplies the expected page hits from a checker
// that does not touch the document's marks. The first fixture opens the book with a report pane,
// the second with a source text as well, so that the pass over the source can be checked.
QApplication* const g_app = testing::TestApplication();

using testing::Gbk;

// Runs `fill` on the dialog of type D once it is shown modally.
template <typename D>
void WhenShown(std::function<void(D&)> fill) {
  // The command does not return while its modal dialog is open, so the filler must be queued
  // before the command is sent. The zero timer then fires inside the dialog's own event loop. The
  // function is copied into the lambda because WhenShown has returned by that time.
  QTimer::singleShot(0, [fill] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    fill(*dialog);
  });
}

// Page-side hits of `text` as a checker of its own finds them in the page file.
std::vector<int32_t> PlainFind(const CQuorvexDoc& doc, const std::string& text) {
  CProofChecker::Services services;
  services.keywords = {text};
  CProofChecker checker(doc.page_memory(), doc.file_kind(), 0, std::move(services));
  // The mark queue is reset before the first NextFindMark, so the loop starts from a fresh queue.
  checker.ResetMarkQueue();
  std::vector<int32_t> pos;
  for (;;) {
    const MarkRecord m = checker.NextFindMark();
    // The mark class steers the loop: a negative one ends the search, zero is a step without a
    // hit, and a positive one is a hit whose first position is kept.
    if (m.markClass < 0) break;
    if (m.markClass > 0) pos.push_back(m.FirstPos());
  }
  return pos;
}

class FindRunsTest : public testing::ProgramTest {
 protected:
  // A failed assertion here keeps the test body from running, so the tests use frame_, doc_ and
  // pane_ without checking them for null.
  void SetUp() override {
    ASSERT_TRUE(program_.Start({.runs = true, .panes = {.report = MakeReportPane}, .activate = false}));
    frame_ = program_.OpenSample("sample.s2", "book.s2");
    ASSERT_NE(frame_, nullptr);
    doc_ = &frame_->document();
    pane_ = qobject_cast<CInfoWndView*>(frame_->GetInfoView());
    ASSERT_NE(pane_, nullptr);
  }
  void RunUntilIdle() {
    // The cap of 20000 rounds lets a run that never finishes fail in the checks that follow
    // instead of hanging the test. The extra round after the loop delivers events posted as the
    // run ended.
    for (int i = 0; i < 20000 && runs_->runs().state() != RunState::kIdle; ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : prompter_.messages) t.push_back(m.text);
    return t;
  }

  CChildFrame* frame_ = nullptr;
  CQuorvexDoc* doc_ = nullptr;
  CInfoWndView* pane_ = nullptr;
};

TEST_F(FindRunsTest, BatchFindWithAKeywordFileWritesThePositionFile) {
  // These members belong to the program and keep their values from one dialog to the next. They
  // are reset so that the default ticks expected below do not depend on an earlier test.
  CBatchFindDlg::ProgramMembers() = {};
  const std::string a = Gbk("按步就班"), b = Gbk("再接再励"), none = Gbk("不在书中");
  // The list puts b before a and adds a word that is not in the book and a blank line. This shows
  // that the position file keeps the list's order and has no entry for a keyword without hits.
  const std::string list = dir_.Write("keys.txt", b + "\r\n" + none + "\r\n\r\n" + a + "\r\n");
  const std::string pos_path = PositionFilePath(doc_->path());
  EXPECT_TRUE(frame_->OnUpdateCommand(cmd::kBatchFind).enabled);
  WhenShown<CBatchFindDlg>([&](CBatchFindDlg& d) {
    EXPECT_EQ(d.pos_path_label()->text().toStdString(), pos_path);
    EXPECT_TRUE(d.mark_box()->isChecked());
    EXPECT_FALSE(d.real_page_box()->isEnabled());
    d.lib_path_edit()->setText(QString::fromStdString(list));
    d.pos_file_box()->click();
    EXPECT_TRUE(d.real_page_box()->isEnabled());
    d.OnOK();
  });
  frame_->OnCommandFrom(Pane::kPage, cmd::kBatchFind);
  RunUntilIdle();
  EXPECT_EQ(app_->m_strFindListFile, list);
  EXPECT_TRUE(app_->m_bFindWritePosFile);

  // The hits are Suspect marks of the results, each keyword's as a checker of its own finds them.
  const MarkBlock* results = doc_->marks().results();
  ASSERT_NE(results, nullptr);
  // Each keyword is searched on its own and the counts are added, so a batch run that missed a
  // keyword or marked a hit twice would give another total.
  const size_t hits_a = PlainFind(*doc_, a).size(), hits_b = PlainFind(*doc_, b).size();
  ASSERT_GE(hits_a, 1u);
  ASSERT_GE(hits_b, 1u);
  EXPECT_EQ(static_cast<size_t>(results->count()), hits_a + hits_b);
  EXPECT_EQ(Texts(), std::vector<std::string>{"本次共找到 " + std::to_string(hits_a + hits_b) + " 处词"});
  // The file lists the keywords found, in list order, with the pages of their marks.
  std::string expected;
  for (const std::string& k : {b, a}) {
    std::string pages;
    int32_t last = -1;
    for (const MarkRecord& r : results->records) {
      EXPECT_EQ(r.markClass, ClassValue(MarkClass::Suspect));
      // Pages are stored from 0 and written from 1, and a page equal to the one just written is
      // skipped. Marks of one keyword on pages 0, 0 and 2 give "P1,P3,".
      if (r.word != k || r.page + 1 == last) continue;
      last = r.page + 1;
      pages += "P" + std::to_string(last) + ",";
    }
    // An entry is two CRLF-ended lines, the keyword with a colon and then its pages, each followed
    // by a comma, the last one too.
    expected += k + ":\r\n" + pages + "\r\n";
  }
  std::string written;
  ASSERT_TRUE(ReadFileToString(pos_path, &written).ok());
  EXPECT_EQ(written, expected);

  // The dialog offers the same choices again; with neither task it stays open.
  WhenShown<CBatchFindDlg>([&](CBatchFindDlg& d) {
    EXPECT_TRUE(d.pos_file_box()->isChecked());
    d.mark_box()->setChecked(false);
    d.pos_file_box()->setChecked(false);
    d.OnOK();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(prompter_.messages.back().text, "至少应选择一项功能!");
    // OnOK has left the dialog open, so it must be closed here; otherwise the command below would
    // never return.
    d.reject();
  });
  frame_->OnCommandFrom(Pane::kPage, cmd::kBatchFind);
  // The state is read with no events processed after the command, so a run that had started would
  // still show.
  EXPECT_EQ(runs_->runs().state(), RunState::kIdle);

  // A keyword-list file that is not there starts no run.
  WhenShown<CBatchFindDlg>([&](CBatchFindDlg& d) {
    d.lib_path_edit()->setText(QString::fromStdString(dir_.File("gone.txt")));
    d.OnOK();
  });
  frame_->OnCommandFrom(Pane::kPage, cmd::kBatchFind);
  EXPECT_EQ(runs_->runs().state(), RunState::kIdle);
  EXPECT_EQ(prompter_.messages.back().text, "查找库文件不存在!");
}

TEST_F(FindRunsTest, FindAllMarksEveryHitAsFoundAndTheReportShowsThemInFindMode) {
  // The pane is opened before the search, so the test covers a report already on screen that
  // changes over to the find marks.
  ToggleReportPane(*frame_);
  QCoreApplication::processEvents();
  ASSERT_TRUE(doc_->report_shown());
  const std::string text = Gbk("书");
  std::vector<int32_t> expected = PlainFind(*doc_, text);
  ASSERT_GE(expected.size(), 2u);
  ASSERT_LE(expected.size(), 500u);  // one report block
  WhenShown<CFindAllDlg>([&](CFindAllDlg& d) {
    EXPECT_FALSE(d.mark_box()->isVisible());
    EXPECT_FALSE(d.mark_box()->isEnabled());
    d.text_edit()->setText(QString::fromUtf8("书"));
    d.OnOK();
  });
  frame_->OnCommandFrom(Pane::kPage, cmd::kFindAll);
  RunUntilIdle();

  const MarkBlock* found = doc_->marks().find_marks();
  ASSERT_NE(found, nullptr);
  std::vector<int32_t> page_hits;
  for (const MarkRecord& r : found->records) {
    EXPECT_EQ(r.markClass, ClassValue(MarkClass::Found));
    EXPECT_EQ(r.word, text);
    EXPECT_EQ(r.valid, 1);
    if (r.sourceSide == 0) page_hits.push_back(r.FirstPos());
  }
  // Only the expected positions are sorted. The hits are compared in the order the marks are
  // stored, so this also checks that the page marks lie in ascending order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(page_hits, expected);
  EXPECT_EQ(doc_->marks().results(), nullptr);  // the results are left alone
  EXPECT_EQ(app_->m_szFindAllText, text);
  EXPECT_EQ(Texts(), std::vector<std::string>{"本次共找到 " + std::to_string(found->count()) + " 处词"});
  // The report pane lists the find marks.
  EXPECT_TRUE(doc_->find_marks_shown());
  EXPECT_TRUE(pane_->find_mode());
  ASSERT_TRUE(pane_->listing());
  EXPECT_EQ(pane_->listing()->records.size(), static_cast<size_t>(found->count()));
}

// The same document window with its source text beside the page.
class FindAllWithSourceTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.Start({.runs = true, .panes = {.source = MakeSourcePane, .report = MakeReportPane},
                                .activate = false}));
    app_->m_bOpenSample = true;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/sample.fbd", &source_text_).ok());
    // The source text takes the same stem as book.s2 and is written before the book is opened,
    // because the window looks for it on opening. The assertion on HasSourceText confirms that it
    // was found.
    dir_.Write("book.fbd", source_text_);
    frame_ = program_.OpenSample("sample.s2", "book.s2");
    ASSERT_NE(frame_, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame_->document().HasSourceText());
  }
  // The raw GBK bytes of the source file, kept so that the test can work out the source hits with
  // a plain string search.
  std::string source_text_;
  CChildFrame* frame_ = nullptr;
};

TEST_F(FindAllWithSourceTest, TheCommandFindsInThePageAndThenInTheSourceText) {
  const std::string text = Gbk("书");
  CQuorvexDoc& doc = frame_->document();
  std::vector<int32_t> page_expected = PlainFind(doc, text), source_expected;
  // Source positions are byte offsets and hits do not overlap. The word takes two bytes in GBK, so
  // after a hit at offset 10 the search goes on at 12.
  for (size_t at = source_text_.find(text); at != std::string::npos; at = source_text_.find(text, at + text.size()))
    source_expected.push_back(static_cast<int32_t>(at));
  ASSERT_GE(page_expected.size(), 2u);
  ASSERT_GE(source_expected.size(), 2u);
  WhenShown<CFindAllDlg>([](CFindAllDlg& d) {
    d.text_edit()->setText(QString::fromUtf8("书"));
    d.OnOK();
  });
  frame_->OnCommandFrom(Pane::kPage, cmd::kFindAll);
  // The wait ends at the first idle state it sees, so the page pass has to hand over to the source
  // pass without the controller showing idle in between. Otherwise the source hits would be
  // incomplete.
  ASSERT_TRUE(QTest::qWaitFor([this] { return runs_->runs().state() == RunState::kIdle; }, 60000));
  ASSERT_NE(doc.marks().find_marks(), nullptr);
  std::vector<int32_t> page_hits, source_hits;
  for (const MarkRecord& r : doc.marks().find_marks()->records) {
    EXPECT_EQ(r.markClass, ClassValue(MarkClass::Found));
    (r.sourceSide ? source_hits : page_hits).push_back(r.FirstPos());
  }
  // The source list needs no sorting, since the forward scan built it in ascending order.
  std::sort(page_expected.begin(), page_expected.end());
  EXPECT_EQ(page_hits, page_expected);
  EXPECT_EQ(source_hits, source_expected);
  EXPECT_EQ(runs_->runs().kind(), CheckKind::FindAllInSource);  // the source pass ran last
}

}  // namespace
}  // namespace quorvex
