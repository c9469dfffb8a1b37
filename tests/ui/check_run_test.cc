// Check runs in the real main window, offscreen, on the bundled samples: F8 in continuous mode
// with its progress window, stepping through the event loop, the marks it leaves and saves;
// the interactive walk; stops, closes and message boxes at awkward moments; a second run; and
// the batch check over every sample at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "document/command_table.h"
#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "app/ui/run_driver.h"
#include "document/quorvex_doc.h"
#include "app/ui/document_windows.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/settings_ini.h"
#include "proof/chk_file.h"
#include "proof/proof_checker.h"
#include "proof/run_texts.h"
#include "proof/ui/progress_dlg.h"
#include "proof/ui/view_run_link.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/fake_run.h"
#include "tests/support/gbk_text.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

const char* const kSamples[] = {"sample.s2",     "sample_k1.s2", "sample_k2.s72", "sample_k3.ps2",
                                "sample_k4.s92", "sample_k5.s2", "sample_k6.s2",  "sample_k7.mps"};

// A run's marks as the checker gives them in a plain loop, through the same sort, compaction
// and line starts.
MarkBlock PlainRun(const PageMemory& memory, PageFileKind kind, CheckLexicon* lexicon, CQuorvexApp* app) {
  DocumentMarks marks;
  marks.InitResultsBlock();
  CProofChecker::Services services;
  services.lexicon = lexicon;
  services.app = app;
  CProofChecker checker(memory, kind, 0, std::move(services));
  checker.ResetMarkQueue();
  for (;;) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) marks.AppendRunRecord(m);
  }
  marks.CloseResultsRun(memory, kind);
  return *marks.results();
}

std::string FullCheckText(const MarkBlock& b) {
  return "本次共发现 " + std::to_string(b.count()) + " 处疑问,其中错误 " + std::to_string(b.header.errors) +
         " ,怀疑有错 " + std::to_string(b.header.suspects);
}

class CheckRunTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    program_.AddSampleWrongWords();
    lexicon_.AddWord(testing::Gbk("纸商"), 2);
    app_->m_nCheckMode = 1;
    app_->m_bOptionChkChar = true;
    ASSERT_TRUE(program_.Start({.runs = true}));
  }

  CChildFrame* Open(const char* sample) { return program_.OpenSample(sample, std::string("books/") + sample); }
  ViewRunLink* Link(CChildFrame* child) { return runs_->LinkOf(child); }
  RunController& Runs() { return runs_->runs(); }
  void PressF8(CChildFrame* child) {
    QApplication::setActiveWindow(shell_->main_frame());
    child->GetPageView()->setFocus();
    QTest::keyClick(child->GetPageView(), Qt::Key_F8);
  }
  // A check command's item in the main window's menus, its state brought up to date.
  QAction* MenuItem(int id) {
    for (QMenu* menu : shell_->main_frame()->menuBar()->findChildren<QMenu*>()) {
      for (QAction* a : menu->actions()) {
        if (a->data().toInt() != id) continue;
        emit menu->aboutToShow();
        return a;
      }
    }
    ADD_FAILURE() << "no menu item " << id;
    return nullptr;
  }
  bool MenuItemEnabled(int id) {
    QAction* a = MenuItem(id);
    return a && a->isEnabled();
  }
  // Runs the event loop until no run or batch is left.
  bool WaitIdle(int ms = 180000) {
    return QTest::qWaitFor([this] { return Runs().state() == RunState::kIdle && !Runs().batch_check(); }, ms);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : prompter_.messages) t.push_back(m.text);
    return t;
  }

};

TEST_F(CheckRunTest, F8RunsInTheBackgroundAndLeavesTheCheckersOwnMarks) {
  // Exactly one step per event-loop turn, so that the test sees the steps one by one.
  runs_->idle().set_slice_micros(0);
  for (const char* sample : kSamples) {
    SCOPED_TRACE(sample);
    prompter_.messages.clear();
    CChildFrame* child = Open(sample);
    CQuorvexDoc& doc = child->document();
    const MarkBlock expected = PlainRun(doc.page_memory(), doc.file_kind(), &lexicon_, app_.get());

    PressF8(child);
    ASSERT_EQ(Runs().state(), RunState::kRunning);
    ViewRunLink* link = Link(child);
    ASSERT_NE(link->progress_dialog(), nullptr);
    EXPECT_TRUE(link->progress_dialog()->isVisible());
    EXPECT_EQ(link->progress_dialog()->task_text().toStdString(), doc.path());
    CommandState state = child->OnUpdateCommand(cmd::kCheckCurrentFile);
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(child->OnUpdateCommand(cmd::kExtractNewWords).enabled);
    EXPECT_FALSE(MenuItemEnabled(cmd::kCheckCurrentFile));
    EXPECT_TRUE(MenuItemEnabled(cmd::kExtractNewWords));
    // Batch find and find-all have no update handler either; a start is refused while a run is on.
    EXPECT_TRUE(MenuItemEnabled(cmd::kBatchFind));
    EXPECT_TRUE(MenuItemEnabled(cmd::kFindAll));

    // A timer of the test fires between the steps: the window stays usable.
    std::vector<long> steps_seen;
    QTimer between;
    QObject::connect(&between, &QTimer::timeout, [&] {
      if (Runs().checking()) steps_seen.push_back(runs_->idle().turns());
    });
    between.start(0);
    ASSERT_TRUE(WaitIdle());
    between.stop();
    EXPECT_GE(steps_seen.size(), 2u);
    for (size_t i = 1; i < steps_seen.size(); ++i) EXPECT_LE(steps_seen[i] - steps_seen[i - 1], 2) << i;
    EXPECT_EQ(runs_->idle().steps(), runs_->idle().turns());  // one step in each turn

    EXPECT_FALSE(link->progress_dialog()->isVisible());
    EXPECT_TRUE(link->progress_dialog()->progress_text().contains(QString::fromUtf8("万字/小时")));
    ASSERT_NE(doc.marks().results(), nullptr);
    EXPECT_EQ(*doc.marks().results(), expected);
    EXPECT_EQ(Texts(), std::vector<std::string>{FullCheckText(expected)});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(child->OnUpdateCommand(cmd::kCheckCurrentFile).enabled);

    // The .chk written by save holds them.
    ASSERT_TRUE(doc.OnSaveDocument(doc.path(), prompter_));
    OptionalMarkBlock saved = LoadCheckResultsFile(ChkPathFor(doc.path()));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->records, expected.records);
    child->close();
    QCoreApplication::processEvents();
  }
}

TEST_F(CheckRunTest, TheWalkVisitsTheSameMarksOneAtATime) {
  CChildFrame* child = Open("sample.s2");
  CQuorvexDoc& doc = child->document();
  const MarkBlock expected = PlainRun(doc.page_memory(), doc.file_kind(), &lexicon_, app_.get());
  ASSERT_GT(expected.count(), 2);
  app_->m_nCheckMode = 0;
  ViewRunLink* link = Link(child);
  link->SetWalkDriven(true);  // the test presses the popup's "下一处"
  PressF8(child);
  ASSERT_EQ(Runs().state(), RunState::kWalking);
  EXPECT_TRUE(link->progress_dialog() == nullptr || !link->progress_dialog()->isVisible());
  EXPECT_FALSE(child->OnUpdateCommand(cmd::kCheckCurrentFile).enabled);
  std::vector<int32_t> visited = {doc.caret_offset()};
  for (int i = 0; i < 10000 && prompter_.messages.empty(); ++i) {
    QCoreApplication::processEvents();  // nothing steps the walk meanwhile
    link->OnPopupNextMark();
    if (prompter_.messages.empty()) visited.push_back(doc.caret_offset());
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{kNoFurtherMarkText});
  ASSERT_TRUE(WaitIdle());  // the posted end of the walk
  std::vector<int32_t> positions;
  for (const MarkRecord& r : doc.marks().results()->records) positions.push_back(r.pos[0]);
  std::vector<int32_t> sorted_visits = visited;
  std::sort(sorted_visits.begin(), sorted_visits.end());
  sorted_visits.erase(std::unique(sorted_visits.begin(), sorted_visits.end()), sorted_visits.end());
  EXPECT_EQ(sorted_visits, positions);
  EXPECT_EQ(*doc.marks().results(), expected);
  EXPECT_EQ(doc.caret_offset(), expected.records.front().pos[0]);  // back to the first mark
}

TEST_F(CheckRunTest, WithoutSomethingToDriveTheWalkCheckModeZeroRunsInTheBackground) {
  CChildFrame* child = Open("sample.s2");
  app_->m_nCheckMode = 0;
  PressF8(child);
  EXPECT_EQ(Runs().state(), RunState::kRunning);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(CheckRunTest, StopsClosesAndMessageBoxesAtAwkwardMoments) {
  CChildFrame* first = Open("sample.s2");
  CChildFrame* second = Open("sample_k1.s2");
  CQuorvexDoc& doc = first->document();
  const MarkBlock earlier = PlainRun(doc.page_memory(), doc.file_kind(), &lexicon_, app_.get());
  ASSERT_TRUE(doc.marks().SetResults(earlier));

  // A second run from another window is refused; stop twice through the button; a message box
  // of the finish that runs the event loop and presses stop again.
  Link(first)->OnCheckCurrentFile();
  QTest::qWait(1);
  Link(second)->OnCheckCurrentFile();
  EXPECT_EQ(Texts(), std::vector<std::string>{kRunBusyText});
  EXPECT_FALSE(second->document().marks().run_active());
  int nested = 0;
  prompter_.during = [&](const std::string&) {
    if (nested++) return;
    Link(first)->progress_dialog()->stop_button()->click();
    QTest::qWait(5);
    EXPECT_EQ(Runs().state(), RunState::kFinishing);
  };
  QPushButton* stop = Link(first)->progress_dialog()->stop_button();
  stop->click();
  stop->click();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Texts().size(), 2u);  // the refusal and one result message
  EXPECT_TRUE(Runs().check_stopped());
  // Merged exactly once: the earlier marks, none twice.
  EXPECT_EQ(*doc.marks().results(), earlier);
  Link(first)->OnStopCheck();  // after the end
  EXPECT_EQ(Texts().size(), 2u);

  // Closing the window in the middle: the run ends as stopped and the close asks to save.
  prompter_.during = nullptr;
  prompter_.messages.clear();
  Link(second)->OnCheckCurrentFile();
  QTest::qWait(1);
  prompter_.answers = {PromptAnswer::kOk, PromptAnswer::kNo};
  second->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0].find("本次共发现"), 0u);
  EXPECT_NE(Texts()[1].find("的校对结果吗"), std::string::npos);
  EXPECT_EQ(windows_->Documents().size(), 1u);
  EXPECT_EQ(Runs().state(), RunState::kIdle);
  EXPECT_EQ(Runs().run_view(), nullptr);
  EXPECT_TRUE(WaitIdle(100));
}

TEST_F(CheckRunTest, BatchOverEverySampleChecksEachOnceCountsAndSaves) {
  std::vector<CChildFrame*> children;
  int total = 0;
  for (const char* sample : kSamples) {
    children.push_back(Open(sample));
    const CQuorvexDoc& doc = children.back()->document();
    if (children.size() != 3) total += PlainRun(doc.page_memory(), doc.file_kind(), &lexicon_, app_.get()).count();
  }
  app_->m_nCheckMode = 0;  // a batch runs in the background all the same
  ASSERT_NE(MenuItem(cmd::kBatchCheck), nullptr);
  EXPECT_EQ(MenuItem(cmd::kBatchCheck)->text(), QString::fromUtf8("批量校对\t[Ctrl+8]"));
  // The key is the main window's own.
  bool has_key = false;
  for (QAction* a : shell_->main_frame()->key_actions())
    if (a->data().toInt() == cmd::kBatchCheck) has_key = a->shortcut() == QKeySequence(QStringLiteral("Ctrl+8"));
  EXPECT_TRUE(has_key);
  EXPECT_EQ(MenuItem(cmd::kCheckCurrentFile)->text(), QString::fromUtf8("校对当前文件\t[F8]"));
  EXPECT_TRUE(MenuItemEnabled(cmd::kSaveAll));
  prompter_.answers = {PromptAnswer::kYes};
  QTest::keyClick(shell_->main_frame(), Qt::Key_8, Qt::ControlModifier);
  ASSERT_TRUE(Runs().batch_check());
  EXPECT_EQ(Texts(), std::vector<std::string>{kBatchQuestion});
  // The third closes before its turn.
  children[2]->close();
  QCoreApplication::processEvents();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Texts(), (std::vector<std::string>{kBatchQuestion, BatchTotalsText(7, total)}));
  for (CChildFrame* child : windows_->Documents()) {
    const CQuorvexDoc& doc = child->document();
    EXPECT_FALSE(doc.IsModified()) << doc.path();
    OptionalMarkBlock saved = LoadCheckResultsFile(ChkPathFor(doc.path()));
    ASSERT_TRUE(saved.has_value()) << doc.path();
    EXPECT_EQ(saved->records, doc.marks().results()->records);
  }
  EXPECT_EQ(Runs().batch_files(), 7);
}

TEST(CheckRunProgressBar, PaintsTheDonePartBlueFromTheLeft) {
  CProgressBar bar;
  bar.setFrameStyle(QFrame::NoFrame);
  bar.resize(200, 10);
  bar.m_fFraction = 0.333f;
  QImage image(200, 10, QImage::Format_RGB32);
  bar.render(&image);
  EXPECT_EQ(image.pixelColor(0, 5), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(65, 5), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(66, 5), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(199, 5), QColor(Qt::white));
}

TEST(CheckRunProgressDialog, StopEscAndCloseBoxAskForTheStopAndTheWindowStays) {
  int stops = 0;
  CProgressDlg dialog([&] { ++stops; });
  dialog.Show();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("校对进度"));
  EXPECT_EQ(dialog.stop_button()->text(), QString::fromUtf8("停止"));
  dialog.stop_button()->click();
  EXPECT_EQ(stops, 0);  // posted, not called
  QCoreApplication::processEvents();
  EXPECT_EQ(stops, 1);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  dialog.close();
  QCoreApplication::processEvents();
  EXPECT_EQ(stops, 3);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace quorvex
