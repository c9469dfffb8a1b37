// The report pane and the mark navigation with real widgets, offscreen, after a full check of
// the bundled sample book: the list block by block, entry moves by keys, strip and clicks that
// move the page caret and turn the page, clearing and recolouring, the suggestion popup and its
// walk, the find mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QMdiArea>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <string>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/document_windows.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "app/ui/report_pane.h"
#include "app/ui/run_driver.h"
#include "document/quorvex_doc.h"
#include "lexicon/korv_api.h"
#include "page/ui/print_dialog.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/settings_ini.h"
#include "proof/korv_check_lexicon.h"
#include "proof/mark_block_ops.h"
#include "proof/proof_checker.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/mark_commands.h"
#include "proof/ui/suggest_dlg.h"
#include "proof/run_engine.h"
#include "tests/support/full_check_marks.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/gbk_text.h"
#include "tests/support/mark_factory.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/pdf_print.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

using testing::FullCheckMarks;

// The interactive walk over the marks of a full check, as the run controller drives it.
class FakeWalk : public MarkWalkLink {
 public:
  FakeWalk(CQuorvexDoc& doc, std::vector<MarkRecord> marks) : doc_(doc), marks_(std::move(marks)) {}
  bool Start() { return walking_ = doc_.marks().InitResultsBlock(); }
  bool RunActive() const override { return walking_; }
  bool Walking() const override { return walking_; }
  bool FindNextError() override {
    if (next_ >= marks_.size()) return false;
    const MarkRecord& m = marks_[next_++];
    doc_.marks().AppendRunRecord(m);
    doc_.SetCaretOffset(m.FirstPos());
    return true;
  }
  void FinishWalk() override {
    ++finished;
    doc_.marks().CloseResultsRun(doc_.page_memory(), doc_.file_kind());
    walking_ = false;
  }
  int finished = 0;

 private:
  CQuorvexDoc& doc_;
  std::vector<MarkRecord> marks_;
  size_t next_ = 0;
  bool walking_ = false;
};

class ReportPaneTest : public testing::ProgramTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(KorvInit(QUORVEX_DATA_DIR).ok()); }

  void SetUp() override {
    dir_.Write("program/apr/user.lib", "");
    dir_.Write("program/apr/qslsug.usr", "");
    ASSERT_TRUE(program_.Start({.panes = {.report = MakeReportPane}, .activate = false}));
    frame_ = program_.OpenSample("sample.s2", "book.s2");
    ASSERT_NE(frame_, nullptr);
    doc_ = &frame_->document();
    page_ = frame_->GetPageView();
    pane_ = qobject_cast<CInfoWndView*>(frame_->GetInfoView());
    marks_ = MarkCommandsOf(*frame_);
    ASSERT_TRUE(page_);
    ASSERT_TRUE(pane_);
    ASSERT_TRUE(marks_);
  }

  // A full check's results, closed as a run closes them, and the report row shown.
  void CheckAndShowReport() {
    ASSERT_TRUE(doc_->marks().InitResultsBlock());
    for (const MarkRecord& m : FullCheckMarks(doc_->page_memory(), doc_->file_kind())) doc_->marks().AppendRunRecord(m);
    doc_->marks().CloseResultsRun(doc_->page_memory(), doc_->file_kind());
    ASSERT_GE(results().count(), 10);
    ToggleReportPane(*frame_);
    QCoreApplication::processEvents();
    ASSERT_TRUE(doc_->report_shown());
    ASSERT_GT(pane_->height(), 100);
  }
  const MarkBlock& results() const { return *doc_->marks().results(); }
  const MarkRecord& record(int i) const { return results().records[static_cast<size_t>(i)]; }

  // The caret sits on record `i` and the page shows it.
  void ExpectPageAt(int i) {
    EXPECT_EQ(doc_->marks().report_sel, i);
    EXPECT_EQ(pane_->entry(), i);
    EXPECT_EQ(doc_->caret_offset(), record(i).FirstPos());
    EXPECT_EQ(doc_->current_page(), record(i).page);
    EXPECT_EQ(page_->caret_point(), QPoint(record(i).rect.left, record(i).rect.top));
  }

  QPoint StripCell(int cell) const {
    const Rect& s = pane_->pane_layout().strip;
    return QPoint(s.left + kStripCellWidth * cell + kStripCellWidth / 2, s.top + 8);
  }
  void ClickStrip(int cell) {
    QTest::mouseMove(pane_, StripCell(cell));
    QTest::mouseClick(pane_, Qt::LeftButton, Qt::NoModifier, StripCell(cell));
    QCoreApplication::processEvents();
  }
  // A click on the first row of shown entry `entry` of the block shown.
  void ClickEntry(int entry) {
    const Rect& list = pane_->pane_layout().list;
    const int row = 3 * entry - pane_->first_row();
    QTest::mouseClick(pane_, Qt::LeftButton, Qt::NoModifier, QPoint(list.left + 20, list.top + 14 * row + 5));
    QCoreApplication::processEvents();
  }

  CChildFrame* frame_ = nullptr;
  CQuorvexDoc* doc_ = nullptr;
  CQuorvexView* page_ = nullptr;
  CInfoWndView* pane_ = nullptr;
  MarkCommands* marks_ = nullptr;
};

TEST_F(ReportPaneTest, ListsTheMarksAndEveryMoveTakesThePageCaretToTheMark) {
  CheckAndShowReport();
  ASSERT_TRUE(pane_->listing());
  const int n = results().count();
  EXPECT_EQ(pane_->listing()->rows(), 3 * n);
  EXPECT_EQ(pane_->list_count(), n);
  EXPECT_FALSE(pane_->button(CInfoWndView::kNextBlock)->isVisible());  // one block
  EXPECT_EQ(pane_->file_label(), QString::fromUtf8("_book.rtf"));
  ExpectPageAt(0);

  // Keys (as the window routes them to the pane with the focus), strip cells, clicks.
  frame_->OnCommandFrom(Pane::kReport, cmd::kKeyDown);
  ExpectPageAt(1);
  frame_->OnCommandFrom(Pane::kReport, cmd::kKeyCtrlEnd);
  ExpectPageAt(n - 1);
  frame_->OnCommandFrom(Pane::kReport, cmd::kKeyDown);  // round to the first
  ExpectPageAt(0);
  ClickStrip(0);  // 上一处错误: round to the last
  ExpectPageAt(n - 1);
  ClickStrip(2);
  ExpectPageAt(0);
  ClickStrip(1);
  ExpectPageAt(1);
  ClickEntry(3);
  ExpectPageAt(3);
  // A page that turned: the last mark lies on a later page than the first.
  ASSERT_GT(record(n - 1).page, record(0).page);
  ClickStrip(3);
  EXPECT_EQ(doc_->current_page(), record(n - 1).page);

  // The hover hints.
  QTest::mouseMove(pane_, StripCell(3));
  EXPECT_EQ(pane_->hint_text(), QString::fromUtf8("最后一个错误"));
  QTest::mouseMove(pane_, StripCell(4));
  EXPECT_EQ(pane_->hint_text(), QString::fromUtf8("复制校对建议"));

  // Copy of the first suggestion of an entry that has one.
  for (int i = 0; i < n; ++i) {
    if (record(i).sugg[0].empty()) continue;
    pane_->OnFirstEntry();
    for (int k = 0; k < i; ++k) pane_->OnNextEntry();
    ClickStrip(4);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), gbk::ToUtf8(record(i).sugg[0]));
    break;
  }
}

TEST_F(ReportPaneTest, PrintButtonPrintsTheListedBlockWithTheProgramsChoices) {
  CheckAndShowReport();
  testing::PdfPrintDialog pdf(dir_.File("pane.pdf"));
  pdf.choose = [](PrintDialogChoice& c) { c.options.font_size = 4; };
  ScopedPrintDialogRunner print_dialog(&pdf);
  app_->m_nPrintFontSize = 30;  // no size of the list: the default is offered and stored back
  app_->m_nPrintScale = 5;
  QPushButton* print = pane_->button(CInfoWndView::kPrint);
  ASSERT_TRUE(print->isEnabled());
  print->click();
  ASSERT_EQ(pdf.runs, 1);
  EXPECT_EQ(pdf.last_request.options.font_size, 6);
  EXPECT_EQ(app_->m_nPrintFontSize, 4);
  EXPECT_EQ(app_->m_nPrintScale, 5);  // the page scale is page printing's own
  QString text = testing::PdfText(pdf.path);
  text.remove(QRegularExpression("\\s"));
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("勘误表：book.s2").normalized(QString::NormalizationForm_KC)))
      << text.left(60).toStdString();
  EXPECT_GT(text.indexOf(QString::fromStdString(gbk::ToUtf8(record(0).word))), 0);
}

TEST_F(ReportPaneTest, ClearingTogglingAndDeactivatingUpdateThePaneAndTheCounters) {
  CheckAndShowReport();
  const int n = results().count();
  frame_->OnCommandFrom(Pane::kReport, cmd::kKeyDown);
  frame_->OnCommandFrom(Pane::kReport, cmd::kKeyDown);
  ExpectPageAt(2);
  const MarkRecord third = record(2);
  // 转换标记 on the current entry: its class and the counters, twice back to the start.
  const MarkBlockHeader before = results().header;
  ClickStrip(9);
  EXPECT_NE(record(2).markClass, third.markClass);
  EXPECT_NE(results().header, before);
  EXPECT_EQ(results().header.errors + results().header.suspects, n);
  ClickStrip(9);
  EXPECT_EQ(results().header, before);
  EXPECT_TRUE(doc_->IsModified());

  // 清除当前标记: the record goes, the current entry is the one before it.
  ClickStrip(5);
  ASSERT_EQ(results().count(), n - 1);
  EXPECT_EQ(doc_->marks().report_sel, 1);
  EXPECT_EQ(pane_->entry(), 1);
  EXPECT_EQ(pane_->listing()->rows(), 3 * (n - 1));
  EXPECT_EQ(results().header.errors + results().header.suspects, n - 1);

  // A word saved from the popup deactivates its marks: the list hides them, and a click then
  // selects the record under the pointer, not the one the hidden records shift it to.
  frame_->OnCommandFrom(Pane::kReport, cmd::kKeyHome);
  marks_->OnWordAddedToUserLib(record(0).word);
  QCoreApplication::processEvents();
  EXPECT_EQ(record(0).valid, 0);
  ASSERT_TRUE(pane_->listing());
  const std::vector<int>& shown = pane_->listing()->records;
  ASSERT_GE(shown.size(), 3u);
  EXPECT_NE(shown[0], 0);
  ClickEntry(1);
  ExpectPageAt(shown[1]);

  // 清除全部红色标记 (strip cell 7, confirmed): no Error is left and the first entry is current.
  ClickStrip(7);
  for (const MarkRecord& r : results().records) EXPECT_FALSE(r.IsError());
  EXPECT_EQ(results().header.errors, 0);
  EXPECT_EQ(pane_->entry(), 0);
  // 清空当前校对报告: the red text of an empty list.
  ClickStrip(8);
  EXPECT_EQ(doc_->marks().results(), nullptr);
  EXPECT_FALSE(pane_->listing());
  EXPECT_FALSE(prompter_.messages.empty());
  EXPECT_EQ(prompter_.messages.back().text, "确实需要清除所有标记吗?");
}

TEST_F(ReportPaneTest, BlocksOf500AndTheFindMode) {
  CheckAndShowReport();
  MarkBlock big = NewMarkBlock();
  for (int i = 0; i < 501; ++i) big.records.push_back(record(i % 2));
  for (int i = 0; i < 501; ++i) big.records[static_cast<size_t>(i)].pos[0] = 100 + i;
  RecountMarks(big);
  ASSERT_TRUE(doc_->marks().SetResults(big));
  doc_->marks().SetReportSel(0, false);
  pane_->ShowReport(true, true, true, true);
  EXPECT_EQ(pane_->block(), 0);
  EXPECT_TRUE(pane_->button(CInfoWndView::kNextBlock)->isVisible());
  EXPECT_FALSE(pane_->button(CInfoWndView::kPrevBlock)->isVisible());
  pane_->OnPrevEntry();  // from record 0 back to record 500 in block 1
  EXPECT_EQ(pane_->entry(), 500);
  EXPECT_EQ(pane_->block(), 1);
  EXPECT_EQ(pane_->listing()->rows(), 3);
  EXPECT_TRUE(pane_->button(CInfoWndView::kPrevBlock)->isVisible());
  pane_->OnNextEntry();
  EXPECT_EQ(pane_->entry(), 0);
  EXPECT_EQ(pane_->block(), 0);

  // The right tab: find mode, no find marks, no tool row; the left tab back.
  const Rect tabs = pane_->pane_layout().tabs;
  QTest::mouseClick(pane_, Qt::LeftButton, Qt::NoModifier, QPoint(tabs.right - 5, tabs.top + 5));
  EXPECT_TRUE(doc_->find_marks_shown());
  EXPECT_FALSE(pane_->listing());
  EXPECT_FALSE(pane_->button(CInfoWndView::kSaveRtf)->isVisible());
  EXPECT_STREQ(CInfoWndView::EmptyListText(true), "没有查找内容!");
  // 下一处 of the menu goes back to the results.
  frame_->OnCommandFrom(Pane::kPage, cmd::kNextMark);
  EXPECT_FALSE(doc_->find_marks_shown());
  EXPECT_TRUE(pane_->button(CInfoWndView::kSaveRtf)->isVisible());
  EXPECT_EQ(pane_->entry(), 1);
}

TEST_F(ReportPaneTest, RelatedEntriesBySameWordAndByLink) {
  CheckAndShowReport();
  MarkBlock block = NewMarkBlock();
  for (int i = 0; i < 5; ++i) {
    MarkRecord r = record(i % 2);
    r.pos[0] = 100 + 10 * i;
    r.segStart = 1000 + i;
    r.link = -1;
    r.word = i == 1 || i == 3 ? "ab" : "cd" + std::to_string(i);
    block.records.push_back(r);
  }
  block.records[4].link = 1002;  // a contents record naming record 2's segment
  block.records[2].sourceSide = 1;  // a source-side record: the page caret shrinks
  RecountMarks(block);
  ASSERT_TRUE(doc_->marks().SetResults(block));
  doc_->marks().SetReportSel(1, false);
  pane_->ShowReport(true, true, true, true);
  ClickStrip(11);  // "ab" again at record 3
  EXPECT_EQ(pane_->entry(), 3);
  ClickStrip(11);  // and round to record 1
  EXPECT_EQ(pane_->entry(), 1);
  doc_->marks().SetReportSel(0, false);
  pane_->ShowReport(false, true, true, true);
  ClickStrip(11);  // a word found nowhere else: nothing moves
  EXPECT_EQ(pane_->entry(), 0);
  doc_->marks().SetReportSel(4, false);
  pane_->ShowReport(false, true, true, true);
  ClickStrip(11);  // the link
  EXPECT_EQ(pane_->entry(), 2);
  EXPECT_EQ(doc_->marks().report_sel, 2);
  EXPECT_EQ(doc_->caret_offset(), 120);
  // Copying the suggestion of a record without one leaves an empty clipboard text.
  doc_->marks().EditResults()->records[2].sugg[0].clear();
  ClickStrip(4);
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(ReportPaneTest, KeysContextMenuAndScrollBars) {
  CheckAndShowReport();
  QApplication::setActiveWindow(shell_->main_frame());
  page_->setFocus();
  // Ctrl+Down and Ctrl+Up of the page view walk the valid page-side marks.
  QTest::keyClick(page_, Qt::Key_Down, Qt::ControlModifier);
  ExpectPageAt(1);
  QTest::keyClick(page_, Qt::Key_Up, Qt::ControlModifier);
  ExpectPageAt(0);
  QTest::keyClick(page_, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(prompter_.messages.back().text, "以上没有错误标记了!");
  // F10 toggles the mark at the caret, F9 clears it.
  const int32_t cls = record(0).markClass;
  QTest::keyClick(page_, Qt::Key_F10);
  EXPECT_NE(record(0).markClass, cls);
  const int n = results().count();
  QTest::keyClick(page_, Qt::Key_F9);
  EXPECT_EQ(results().count(), n - 1);
  // The context menu offers the navigation, enabled as the update handlers say.
  std::unique_ptr<QMenu> menu(page_->BuildContextMenu(nullptr));
  bool prev_found = false;
  for (QAction* a : menu->actions()) {
    if (a->data().toInt() != cmd::kPrevMark) continue;
    prev_found = true;
    EXPECT_TRUE(a->isEnabled());
  }
  EXPECT_TRUE(prev_found);
  // Rows scroll by the bar; a line down shows the next row first.
  QScrollBar* bar = pane_->v_scroll_bar();
  ASSERT_GT(bar->maximum(), 1);
  bar->setValue(0);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(pane_->first_row(), 1);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(pane_->first_row(), std::min(bar->maximum(), 1 + pane_->visible_rows()));
}

TEST_F(ReportPaneTest, ThePopupShowsTheMarkAndWalksBothWays) {
  CheckAndShowReport();
  // The first mark with a suggestion.
  int i = 0;
  while (i < results().count() && record(i).sugg[0].empty()) ++i;
  ASSERT_LT(i, results().count());
  doc_->marks().SetReportSel(i, false);
  pane_->ShowReport(false, true, true, true);
  ExpectPageAt(i);
  CommandState state = frame_->OnUpdateCommandFrom(Pane::kPage, cmd::kSuggestion);
  EXPECT_TRUE(state.enabled);
  frame_->OnCommandFrom(Pane::kPage, cmd::kSuggestion);
  CSuggestDlg* popup = marks_->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->word_edit()->text().toStdString(), gbk::ToUtf8(record(i).word));
  EXPECT_EQ(popup->colour_name(), QString::fromUtf8(record(i).IsError() ? "红色" : "粉红色"));
  EXPECT_EQ(popup->list()->item(0)->text().toStdString(), gbk::ToUtf8(record(i).sugg[0]));
  EXPECT_EQ(popup->suggestion_edit()->text().toStdString(), gbk::ToUtf8(record(i).sugg[0]));
  EXPECT_TRUE(marks_->LeaderLineInView().has_value());
  EXPECT_GE(marks_->popup_quadrant(), 1);

  // Its own 下一处 and 上一处, as queued calls to the view.
  QTest::mouseClick(popup->button(CSuggestDlg::kNext), Qt::LeftButton);
  QCoreApplication::processEvents();
  ExpectPageAt(i + 1);
  EXPECT_EQ(popup->word_edit()->text().toStdString(), gbk::ToUtf8(record(i + 1).word));
  QTest::mouseClick(popup->button(CSuggestDlg::kPrev), Qt::LeftButton);
  QCoreApplication::processEvents();
  ExpectPageAt(i);

  // "+", "-" and "=" typed into the suggestion field are text, not zoom keys.
  const float zoom_before = page_->geometry().zoom;
  popup->suggestion_edit()->clear();
  popup->activateWindow();
  QTest::keyClicks(popup->suggestion_edit(), "+-=");
  EXPECT_EQ(popup->suggestion_edit()->text(), QString("+-="));
  EXPECT_EQ(page_->geometry().zoom, zoom_before);

  // 保存建议 appends to apr/qslsug.usr.
  popup->suggestion_edit()->setText(QString::fromUtf8("建议"));
  popup->OnSaveSuggestion();
  std::string saved;
  ASSERT_TRUE(ReadFileToString(dir_.File("program/apr/qslsug.usr"), &saved).ok());
  std::string suggestion_gbk;
  ASSERT_TRUE(gbk::FromUtf8("建议", &suggestion_gbk).ok());
  EXPECT_EQ(saved, record(i).word + " " + suggestion_gbk + "\r\n");

  // 存词 appends the word to apr/user.lib and deactivates its marks.
  const std::string word = record(i).word;
  popup->OnSaveWord();
  QCoreApplication::processEvents();
  ASSERT_TRUE(ReadFileToString(dir_.File("program/apr/user.lib"), &saved).ok());
  EXPECT_EQ(saved, word + "\r\n");
  EXPECT_EQ(record(i).valid, 0);

  // The stop closes the popup and goes to the first valid mark at or after the caret.
  QTest::mouseClick(popup->button(CSuggestDlg::kStop), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(marks_->popup(), nullptr);
  EXPECT_FALSE(marks_->LeaderLineInView());
}

TEST_F(ReportPaneTest, AMissingLexiconFileIsReported) {
  CheckAndShowReport();
  ASSERT_TRUE(RemoveFile(dir_.File("program/apr/user.lib")).ok());
  frame_->OnCommandFrom(Pane::kPage, cmd::kSuggestion);
  ASSERT_NE(marks_->popup(), nullptr);
  const MarkBlock before = results();
  marks_->popup()->OnSaveWord();
  EXPECT_NE(prompter_.messages.back().text.find("user.lib"), std::string::npos);
  EXPECT_EQ(results(), before);  // nothing deactivated
  EXPECT_FALSE(FileExists(dir_.File("program/apr/user.lib")));
}

TEST_F(ReportPaneTest, TheWalkIsDrivenByThePopupAndEndsWithTheEarlierResultsKept) {
  CheckAndShowReport();
  std::vector<MarkRecord> all(results().records.begin(), results().records.end());
  // Earlier results hold the last mark only; the walk finds the others.
  MarkBlock earlier = NewMarkBlock();
  earlier.records.push_back(all.back());
  RecountMarks(earlier);
  ASSERT_TRUE(doc_->marks().SetResults(earlier));
  all.pop_back();
  FakeWalk walk(*doc_, all);
  marks_->SetWalk(&walk);
  ASSERT_TRUE(walk.Start());
  ASSERT_TRUE(walk.FindNextError());
  marks_->ShowSuggestionForCaret(true);
  CSuggestDlg* popup = marks_->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(marks_->popup_owned_by_walk());
  EXPECT_FALSE(popup->button(CSuggestDlg::kPrev)->isEnabled());  // only forward steps
  EXPECT_FALSE(frame_->OnUpdateCommandFrom(Pane::kPage, cmd::kNextMark).enabled);
  for (size_t k = 1; k < all.size(); ++k) {
    QTest::mouseClick(popup->button(CSuggestDlg::kNext), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc_->caret_offset(), all[k].FirstPos());
  }
  // The text exhausted: the message, then the walk's end.
  QTest::mouseClick(popup->button(CSuggestDlg::kNext), Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(prompter_.messages.back().text, "以下没有错误标记了!");
  EXPECT_EQ(walk.finished, 1);
  EXPECT_EQ(marks_->popup(), nullptr);
  EXPECT_EQ(results().count(), static_cast<int>(all.size()) + 1);  // the earlier mark kept
  EXPECT_TRUE(frame_->OnUpdateCommandFrom(Pane::kPage, cmd::kNextMark).enabled);
  marks_->SetWalk(nullptr);
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// The popup driven by the program's own run controller: F8 in the interactive mode walks the
// marks with the popup, and a background run closes a popup it does not own.
class ReportPaneRunTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    program_.AddSampleWrongWords();
    ASSERT_TRUE(program_.Start({.runs = true, .panes = {.report = MakeReportPane}, .activate = false}));
    frame_ = program_.OpenSample("sample.s2", "book.s2");
    ASSERT_NE(frame_, nullptr);
    marks_ = MarkCommandsOf(*frame_);
    pane_ = qobject_cast<CInfoWndView*>(frame_->GetInfoView());
    ASSERT_TRUE(marks_ && pane_);
  }
  void RunUntilIdle() {
    for (int i = 0; i < 2000 && runs_->runs().state() == RunState::kRunning; ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  CChildFrame* frame_ = nullptr;
  MarkCommands* marks_ = nullptr;
  CInfoWndView* pane_ = nullptr;
};

TEST_F(ReportPaneRunTest, TheWalkEndsWithOnCheckFinishedAndKeepsTheEarlierResults) {
  CQuorvexDoc& doc = frame_->document();
  // An earlier result far after every mark of the walk.
  MarkBlock earlier = NewMarkBlock();
  earlier.records.push_back(testing::MakeMark({.first = doc.file_length() - 4, .word = "x"}));
  RecountMarks(earlier);
  ASSERT_TRUE(doc.marks().SetResults(earlier));
  ToggleReportPane(*frame_);
  app_->m_nCheckMode = 0;
  frame_->OnCommandFrom(Pane::kPage, cmd::kCheckCurrentFile);
  QCoreApplication::processEvents();
  ASSERT_EQ(runs_->runs().state(), RunState::kWalking);
  CSuggestDlg* popup = marks_->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(marks_->popup_owned_by_walk());
  EXPECT_FALSE(popup->button(CSuggestDlg::kPrev)->isEnabled());
  // Each step shows the mark the walk stored last, at the caret.
  std::vector<std::string> shown;
  for (int steps = 0; runs_->runs().state() == RunState::kWalking && steps < 100; ++steps) {
    popup = marks_->popup();
    ASSERT_NE(popup, nullptr);
    const MarkRecord& last = doc.marks().results()->records.back();
    EXPECT_EQ(doc.caret_offset(), last.FirstPos());
    EXPECT_EQ(popup->word_edit()->text().toStdString(), gbk::ToUtf8(last.word));
    EXPECT_EQ(popup->colour_name(), QString::fromUtf8(last.IsError() ? "红色" : "粉红色"));
    EXPECT_EQ(popup->suggestion_edit()->text().toStdString(), gbk::ToUtf8(last.sugg[0]));
    shown.push_back(last.word);
    // The report pane lists every mark the walk stored so far: each step tells the panes.
    ASSERT_TRUE(pane_->listing());
    EXPECT_EQ(pane_->listing()->records.size(), static_cast<size_t>(doc.marks().results()->count()));
    QTest::mouseClick(popup->button(CSuggestDlg::kNext), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(runs_->runs().state(), RunState::kIdle);
  EXPECT_EQ(marks_->popup(), nullptr);
  EXPECT_EQ(prompter_.messages.back().text, "以下没有错误标记了!");
  // The planted wrong words of the test lexicon are among the marks walked.
  for (const char* w : {"按步就班", "迫不急待", "再接再励"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), testing::Gbk(w)), shown.end()) << w;
  ASSERT_NE(doc.marks().results(), nullptr);
  const int n = doc.marks().results()->count();
  EXPECT_EQ(n, static_cast<int>(shown.size()) + 1);  // the walk's marks and the earlier one
  EXPECT_EQ(doc.marks().results()->records.back().word, "x");
  ASSERT_TRUE(pane_->listing());
  EXPECT_EQ(pane_->listing()->records.size(), static_cast<size_t>(n));
  // The first mark is current again.
  EXPECT_EQ(doc.caret_offset(), doc.marks().results()->records[0].FirstPos());
}

// A background run tells the panes of its marks at the pace of its display, not at every step
// (the document gathers the notices), and everything once it ends.
TEST_F(ReportPaneRunTest, ABackgroundRunTellsThePanesAtItsDisplaysPace) {
  struct Counter : DocumentObserver {
    RunController* runs = nullptr;
    int while_running = 0;
    void OnDocumentChanged(DocumentChanges changes) override {
      if ((changes & change::kResults) && runs->state() == RunState::kRunning) ++while_running;
    }
  } counter;
  counter.runs = &runs_->runs();
  CQuorvexDoc& doc = frame_->document();
  doc.AddObserver(&counter);
  ToggleReportPane(*frame_);
  app_->m_nCheckMode = 1;
  runs_->idle().set_slice_micros(0);  // a step per event-loop turn: many notices to gather
  QElapsedTimer clock;
  clock.start();
  frame_->OnCommandFrom(Pane::kPage, cmd::kCheckCurrentFile);
  ASSERT_EQ(runs_->runs().state(), RunState::kRunning);
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs_->runs().state() == RunState::kIdle; }, 60000));
  const qint64 elapsed = clock.elapsed();
  QCoreApplication::processEvents();
  doc.RemoveObserver(&counter);
  ASSERT_NE(doc.marks().results(), nullptr);
  const int n = doc.marks().results()->count();
  ASSERT_GT(n, 5);
  EXPECT_GE(runs_->idle().steps(), n);
  // The start of the run, one notice per display interval, and no more.
  EXPECT_LE(counter.while_running, 2 + elapsed / 200) << elapsed << " ms, " << n << " marks";
  ASSERT_TRUE(pane_->listing());
  EXPECT_EQ(pane_->listing()->records.size(), static_cast<size_t>(n));
  EXPECT_EQ(pane_->list_count(), n);
}

TEST_F(ReportPaneRunTest, ABackgroundRunClosesAPopupItDoesNotOwn) {
  CQuorvexDoc& doc = frame_->document();
  app_->m_nCheckMode = 1;
  frame_->OnCommandFrom(Pane::kPage, cmd::kCheckCurrentFile);
  RunUntilIdle();
  ASSERT_NE(doc.marks().results(), nullptr);
  doc.SetCaretOffset(doc.marks().results()->records[0].FirstPos());
  frame_->OnCommandFrom(Pane::kPage, cmd::kSuggestion);
  ASSERT_NE(marks_->popup(), nullptr);
  frame_->OnCommandFrom(Pane::kPage, cmd::kCheckCurrentFile);
  EXPECT_EQ(marks_->popup(), nullptr);
  RunUntilIdle();
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// The main window with a checked sample, its report pane and the popup, as a picture in the
// build tree for a person to look at: report_pane.png beside the test program, and under a real
// display (xvfb-run with QT_QPA_PLATFORM=xcb) the whole screen as screenshot.png.
TEST_F(ReportPaneTest, PictureOfTheReportPaneAndThePopup) {
  const bool real_screen = QGuiApplication::platformName() == "xcb";
  if (real_screen) shell_->main_frame()->setGeometry(QGuiApplication::primaryScreen()->geometry());
  shell_->main_frame()->showMaximized();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  CheckAndShowReport();
  // The second mark that has a suggestion.
  int i = 0;
  for (int seen = 0; i < results().count(); ++i)
    if (!record(i).sugg[0].empty() && ++seen == 2) break;
  ASSERT_LT(i, results().count());
  doc_->marks().SetReportSel(i, false);
  pane_->ShowReport(false, true, true, true);
  frame_->OnCommandFrom(Pane::kPage, cmd::kSuggestion);
  ASSERT_NE(marks_->popup(), nullptr);
  if (real_screen) {
    QTest::qWait(500);
    QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(screen.save(QCoreApplication::applicationDirPath() + "/screenshot.png"));
    return;
  }
  QCoreApplication::processEvents();
  QPixmap window = shell_->main_frame()->grab();
  QPixmap popup = marks_->popup()->grab();
  QPixmap picture(window.size());
  picture.fill(Qt::darkGray);
  {
    QPainter p(&picture);
    p.drawPixmap(0, 0, window);
    const QPoint at = shell_->main_frame()->mapFromGlobal(marks_->popup()->geometry().topLeft());
    p.drawPixmap(at, popup);
  }
  EXPECT_TRUE(picture.save(QCoreApplication::applicationDirPath() + "/report_pane.png"));
}

}  // namespace
}  // namespace quorvex
