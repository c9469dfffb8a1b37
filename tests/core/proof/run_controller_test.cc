/*
 * Drives the run controller through whole checking runs with fake views, documents, engine and
 * message boxes, and compares what they recorded. A test opens documents in a RunRig, gives each a
 * script of marks, starts a run and lets Drive, or single OnCheckStep calls, carry it to the
 * finish. A run goes from idle to running or walking, then through finishing back to idle, and one
 * controller holds at most one run. The tests read the order of events from the view's log, the
 * messages and the engine's log, so they depend on sequence as much as on results. Later groups
 * cover stopping, closing, re-entry, the step-by-step walk and batches over several documents.
 */
#include "proof/run_controller.h"

#include <gtest/gtest.h>

#include "proof/run_texts.h"
#include "tests/support/fake_run.h"

namespace quorvex {
namespace {

using testing::FakeRunDocument;
using testing::FakeRunView;
using testing::RunRecord;
using testing::RunRig;
using testing::ScriptedRunEngine;

// A script of two marks (an error at 300, a suspect at 100, handed out unsorted) with an empty
// slice between them.
ScriptedRunEngine TwoMarks() {
  // The first number is the class, 1 for an error, 2 for a suspect and 0 for a slice without a
  // mark; the second is the position and the third the start of the step.
  ScriptedRunEngine e;
  e.marks = {RunRecord(1, 300, 290), RunRecord(0, 0, 400), RunRecord(2, 100, 90)};
  return e;
}

// A run starts at the current page (800), at the place the previous run left (64) or at the top
// (0), depending on its kind. The other columns tell which block of marks the run takes over and
// which lists and queues it prepares.
TEST(RunStart, EachKindSetsUpAsItsTableSays) {
  struct Case {
    CheckKind kind;
    const char* task;  // nullptr: the document's path
    int32_t start;     // with the current page starting at 800 and the previous run at 64
    bool results, find_marks, queue_reset, structure_emptied;
    int leader_loads;  // with the leader-sort option on
  };
  const Case cases[] = {
      {CheckKind::Full, nullptr, 800, true, false, true, false, 1},
      {CheckKind::Punctuation, "正在校对标点......", 800, true, false, true, false, 1},
      {CheckKind::MeasurementSymbols, "正在校对科技计量符号......", 800, true, false, true, false, 1},
      {CheckKind::RepeatedSentences, "正在检查重句......", 0, true, false, true, false, 1},
      {CheckKind::NewWords, "正在提取生词......", 0, false, false, false, false, 0},
      {CheckKind::BatchFind, "正在成批查找......", 64, true, false, true, false, 0},
      {CheckKind::FindAllInPage, "正在查找所有（S2版面中）......", 0, false, true, true, false, 0},
      {CheckKind::FindAllInSource, "正在查找所有（小样中）......", 0, false, true, true, false, 0},
      {CheckKind::ContentsPrepass, "正在校对目录(预处理)......", 0, true, false, true, true, 1},
      {CheckKind::Contents, "正在校对目录......", 0, true, false, true, false, 1},
      {CheckKind::Titles, "正在校对标题......", 0, true, false, true, true, 1},
      {CheckKind::Numbering, "正在校对图例、公式序号......", 800, true, false, true, false, 1},
      {CheckKind::LeaderOrder, "正在校对领导人排序......", 800, true, false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    RunRig rig;
    // Switched on so that the table shows which kinds load the leader list because of the option;
    // new words and the three find kinds do without it even then.
    rig.app.options.optionLeaderSort = true;
    FakeRunDocument& doc = rig.Open(1);
    doc.page_start = 800;
    doc.m_nCheckStart = 64;
    // Set beforehand, so that the check further down proves that kinds other than find-all clear
    // it.
    doc.m_bFindMarksShown = true;
    FakeRunView& view = rig.view(1);
    ASSERT_TRUE(rig.runs->StartCheckRun(view, doc, c.kind));
    EXPECT_EQ(rig.app.kind, c.kind);
    EXPECT_EQ(rig.runs->state(), RunState::kRunning);
    EXPECT_TRUE(rig.runs->checking());
    EXPECT_TRUE(rig.runs->IsActiveIn(&view));
    EXPECT_FALSE(rig.runs->CheckCommandEnabled(&view));
    EXPECT_EQ(view.progress_open, 1);
    EXPECT_EQ(view.log[1], std::string("task ") + (c.task ? c.task : doc.DisplayPath()));
    // The layout must be the last thing logged: the first step has not been taken when the start
    // returns.
    EXPECT_EQ(view.log.back(), "layout");
    EXPECT_EQ(doc.m_nCheckStart, c.start);
    EXPECT_EQ(doc.doc_marks.results_owned_by_run(), c.results);
    EXPECT_EQ(doc.doc_marks.find_marks_owned_by_run(), c.find_marks);
    EXPECT_EQ(doc.m_bFindMarksShown, c.find_marks);
    // The whole log is compared, so for new words it proves that the engine's queue was not reset,
    // and for the others that nothing but the reset took place.
    EXPECT_EQ(rig.engine_log == std::vector<std::string>{"reset"}, c.queue_reset);
    EXPECT_EQ(rig.app.structure_empties, c.structure_emptied ? 1 : 0);
    EXPECT_EQ(rig.app.leader_loads, c.leader_loads);
  }
}

// With the option left off, a full check does not load the table, but the check of the leaders'
// order cannot do without it.
TEST(RunStart, LeaderTableOnlyForLeaderOrderWithoutTheOption) {
  for (CheckKind kind : {CheckKind::Full, CheckKind::LeaderOrder}) {
    RunRig rig;
    rig.Open(1);
    rig.runs->StartCheckRun(rig.view(1), rig.doc(1), kind);
    EXPECT_EQ(rig.app.leader_loads, kind == CheckKind::LeaderOrder ? 1 : 0);
  }
}

// Follows one background run from start to finish. The marks come in the order 300, 100 and are
// stored as found; sorting, counting and the totals message wait for the finish.
TEST(RunSteps, MarksAreStoredCaretFollowsAndTheFinishSortsAndReports) {
  RunRig rig;
  // Mode 1 makes OnCheckCurrentFile run in the background; with 0 it would walk from mark to mark.
  rig.app.options.checkMode = 1;
  FakeRunDocument& doc = rig.Open(1);
  rig.scripts[1] = TwoMarks();
  FakeRunView& view = rig.view(1);
  ASSERT_TRUE(rig.runs->OnCheckCurrentFile(view, doc));
  EXPECT_EQ(rig.Drive(), 4);  // three slices, then the end with the finish
  EXPECT_EQ(rig.runs->state(), RunState::kIdle);
  EXPECT_FALSE(rig.runs->IsActiveIn(&view));
  EXPECT_EQ(view.progress_open, 0);
  EXPECT_EQ(rig.Texts(), std::vector<std::string>{"本次共发现 2 处疑问,其中错误 1 ,怀疑有错 1"});
  EXPECT_EQ(rig.prompter.messages[0].caption, kRunCaption);
  // Caret offsets: each mark's first byte, a slice's step start, then the first mark.
  EXPECT_EQ(doc.caret_offsets, (std::vector<int32_t>{300, 400, 100, 100}));
  // Two marks and the jump at the finish make three. The empty slice moves the caret to 400 but is
  // not a place to go to, so it adds none.
  EXPECT_EQ(view.Count("goto "), 3);
  EXPECT_EQ(view.log[view.log.size() - 1], "goto 100");  // the first mark after sorting
  EXPECT_EQ(view.Count("progress "), 4);
  const MarkBlock* results = doc.doc_marks.results();
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->count(), 2);
  EXPECT_EQ(results->records[0].pos[0], 100);
  EXPECT_EQ(results->header.errors, 1);
  EXPECT_EQ(results->header.suspects, 1);
  EXPECT_FALSE(doc.doc_marks.run_active());
  EXPECT_TRUE(doc.modified);
  // The finish only marks the document as modified; saving is left to the user outside a batch.
  EXPECT_EQ(doc.saves, 0);
  EXPECT_EQ(rig.engine_log, (std::vector<std::string>{"reset", "free"}));
}

// Source and synchronised display are on in both rounds, so the first round shows the source being
// located and the second that an open report pane takes its place.
TEST(RunSteps, ReportPaneOrSynchronisedSourceFollowsEachMark) {
  for (int open_report : {0, 1}) {
    RunRig rig;
    FakeRunDocument& doc = rig.Open(1);
    doc.m_bReportShown = open_report;
    doc.has_source = true;
    rig.app.options.showSampleSynch = true;
    rig.scripts[1] = TwoMarks();
    rig.runs->StartCheckRun(rig.view(1), doc, CheckKind::Punctuation);
    rig.Drive();
    const FakeRunView& view = rig.view(1);
    if (open_report) {
      // The selection follows the mark just stored, 0 and then 1, and the finish puts it back on
      // the first.
      EXPECT_EQ(view.Count("report 1010 sel 0"), 1);
      EXPECT_EQ(view.Count("report 1010 sel 1"), 1);
      EXPECT_EQ(view.Count("report 1011 sel 0"), 1);  // the finish
      EXPECT_EQ(view.Count("locate "), 0);
    } else {
      EXPECT_EQ(view.Count("report"), 0);
      EXPECT_EQ(view.Count("locate "), 2);
    }
  }
}

// This kind leaves no marks, no totals and no count of checked files; its outcome is the dialog
// alone.
TEST(RunSteps, NewWordsMoveTheCaretAndShowTheDialogAfterTheRun) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  ScriptedRunEngine e;
  e.new_word_offsets = {1000, 2000};
  rig.scripts[1] = e;
  FakeRunView& view = rig.view(1);
  bool idle_in_dialog = false;
  // Notes the state at the moment the dialog opens. The controller must already be idle then,
  // since the dialog comes after the run and not inside its finish.
  view.on_new_words = [&] { idle_in_dialog = rig.runs->state() == RunState::kIdle; };
  rig.runs->StartCheckRun(view, doc, CheckKind::NewWords);
  rig.Drive();
  EXPECT_EQ(view.Count("caret 5,6,0"), 2);
  EXPECT_EQ(view.Count("new-words"), 1);
  EXPECT_TRUE(idle_in_dialog);
  EXPECT_TRUE(rig.Texts().empty());
  EXPECT_EQ(doc.doc_marks.results(), nullptr);
  EXPECT_EQ(rig.runs->batch_files(), 0);
}

// The finish of every kind: messages in order, the blocks afterwards, chaining.
TEST(RunFinish, EveryKindTable) {
  // The texts list the messages in the order shown. A contents pre-pass shows no totals of its own
  // but goes on to the contents check, unless it was stopped. A find in the page goes on to the
  // source even after a stop, so its single message counts both: 2 + 1 = 3, or 1 + 1 = 2 when
  // stopped.
  struct Case {
    CheckKind kind;
    bool stop;  // stopped after the first step
    std::vector<std::string> texts;
    std::vector<CheckKind> chained;  // kinds that ran after the first
  };
  const Case cases[] = {
      {CheckKind::Full, false, {"本次共发现 2 处疑问,其中错误 1 ,怀疑有错 1"}, {}},
      {CheckKind::Punctuation, false, {"本次共发现 2 处标点错误。"}, {}},
      {CheckKind::MeasurementSymbols, false, {"本次共发现 2 处科技计量错误。"}, {}},
      {CheckKind::RepeatedSentences, false, {"本次共发现 2 处重句错误。"}, {}},
      {CheckKind::ContentsPrepass, false, {"本次共发现 2 处目录错误。"}, {CheckKind::Contents}},
      {CheckKind::ContentsPrepass, true, {"用户中断校对目录操作!"}, {}},
      {CheckKind::Contents, false, {"本次共发现 2 处目录错误。"}, {}},
      {CheckKind::Contents, true, {"本次共发现 1 处目录错误。", "用户中断校对目录操作!"}, {}},
      {CheckKind::Titles, false, {"本次共发现 2 处标题错误。"}, {}},
      {CheckKind::Numbering, false, {"本次共发现 2 处序号错误。"}, {}},
      {CheckKind::LeaderOrder, true, {"本次共发现 1 处领导人排序错误。"}, {}},
      {CheckKind::FindAllInPage, false, {"本次共找到 3 处词"}, {CheckKind::FindAllInSource}},
      {CheckKind::FindAllInPage, true, {"本次共找到 2 处词"}, {CheckKind::FindAllInSource}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.stop ? " stopped" : ""));
    RunRig rig;
    FakeRunDocument& doc = rig.Open(1);
    ScriptedRunEngine e = TwoMarks();
    // Find kinds take their hits from a list of their own, so the script is given to both and one
    // table serves every kind.
    e.find_marks = e.marks;
    rig.scripts[1] = e;
    FakeRunView& view = rig.view(1);
    view.source_pane.hits = {RunRecord(1, 7)};
    std::vector<CheckKind> kinds;
    rig.runs->StartCheckRun(view, doc, c.kind);
    if (c.stop) {
      rig.runs->OnCheckStep();
      rig.runs->OnStopCheck(&view);
    }
    // Steps by hand instead of with Drive, to see the kind change between steps. The limit of 100
    // turns a chain without end into a failed test instead of a hang.
    for (int i = 0; i < 100 && rig.runs->checking(); ++i) {
      if (kinds.empty() || kinds.back() != rig.runs->kind()) {
        // Notes a kind only when it differs from the first and from the last one noted, so a
        // chained run of many steps is listed once.
        if (rig.runs->kind() != c.kind) kinds.push_back(rig.runs->kind());
      }
      rig.runs->OnCheckStep();
    }
    EXPECT_EQ(rig.Texts(), c.texts);
    EXPECT_EQ(kinds, c.chained);
    EXPECT_EQ(rig.runs->state(), RunState::kIdle);
    EXPECT_EQ(view.progress_open, 0);
    EXPECT_FALSE(doc.doc_marks.run_active());
  }
}

// These checks can hold back marks until the whole text is read. The flush must come before
// sorting and counting: the held mark at 50 then makes the total 3 and stands first.
TEST(RunFinish, TheStructureChecksFlushBeforeTheTotals) {
  for (CheckKind kind : {CheckKind::Contents, CheckKind::Titles}) {
    RunRig rig;
    FakeRunDocument& doc = rig.Open(1);
    ScriptedRunEngine e = TwoMarks();
    e.flush_adds = RunRecord(1, 50);
    rig.scripts[1] = e;
    rig.runs->StartCheckRun(rig.view(1), doc, kind);
    rig.Drive();
    EXPECT_EQ(rig.engine_log[1], kind == CheckKind::Contents ? "flush-contents" : "flush-titles");
    ASSERT_EQ(doc.doc_marks.results()->count(), 3);
    EXPECT_EQ(doc.doc_marks.results()->records[0].pos[0], 50);
    // Position 0 means that the message begins with these words; what follows differs between the
    // two kinds.
    EXPECT_EQ(rig.Texts()[0].find("本次共发现 3 处"), 0u);
  }
}

// The document already has one mark at 10. With the option on, the two hits join it and make 3;
// with it off, the earlier block must come back exactly as it was and the document must stay
// unmodified.
TEST(RunFinish, BatchFindKeepsTheHitsOnlyWhenAskedTo) {
  for (bool mark : {false, true}) {
    RunRig rig;
    rig.app.options.findMarkWords = mark;
    rig.app.options.findWritePosFile = true;
    FakeRunDocument& doc = rig.Open(1);
    doc.doc_marks.SetResults(MarkBlock{NewMarkBlock().header, {RunRecord(1, 10)}});
    // Copied by value, because the run replaces the document's block.
    const MarkBlock before = *doc.doc_marks.results();
    ScriptedRunEngine e;
    e.find_marks = {RunRecord(2, 500), RunRecord(2, 200)};
    rig.scripts[1] = e;
    rig.runs->StartCheckRun(rig.view(1), doc, CheckKind::BatchFind);
    rig.Drive();
    EXPECT_EQ(rig.Texts(), std::vector<std::string>{"本次共找到 2 处词"});
    EXPECT_EQ(rig.view(1).Count("positions"), 1);
    const std::vector<std::string>& log = rig.view(1).log;
    // The hits were handed out as 500, 200, so a jump to 200 shows that they were sorted before
    // the jump.
    EXPECT_EQ(log[log.size() - 2], "goto 200");  // the first hit, before the position file
    if (mark) {
      EXPECT_EQ(doc.doc_marks.results()->count(), 3);
      EXPECT_TRUE(doc.modified);
    } else {
      EXPECT_EQ(*doc.doc_marks.results(), before);
      EXPECT_FALSE(doc.modified);
    }
  }
}

// The page pass and the source pass put their hits into one block, apart from the results of
// checks. Whatever class a hit came with, it is stored as found.
TEST(RunFinish, FindAllStoresFoundMarksAndCountsBothPasses) {
  RunRig rig;
  rig.app.options.findAllMark = false;
  FakeRunDocument& doc = rig.Open(1);
  doc.m_bReportShown = true;
  ScriptedRunEngine e;
  e.find_marks = {RunRecord(2, 500)};
  rig.scripts[1] = e;
  FakeRunView& view = rig.view(1);
  MarkRecord source_hit = RunRecord(1, 9);
  source_hit.sourceSide = 1;
  view.source_pane.hits = {source_hit};
  rig.runs->StartCheckRun(view, doc, CheckKind::FindAllInPage);
  rig.Drive();
  const MarkBlock* found = doc.doc_marks.find_marks();
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->count(), 2);
  for (const MarkRecord& r : found->records) EXPECT_EQ(r.markClass, ClassValue(MarkClass::Found));
  // The hit is stored as not valid but still counts: the block holds 2 records and the message
  // says 2.
  EXPECT_EQ(found->records[0].valid, 0);  // m_bFindAllMark off
  EXPECT_EQ(found->records[1].sourceSide, 1);
  // Once for both passes: a second deletion at the hand-over would take away the page's hits.
  EXPECT_EQ(view.Count("delete-list"), 1);
  EXPECT_EQ(view.Count("source-reset"), 1);
  // The hand-over: the source view back at its top and the first page current before the
  // source pass starts; the search string was read once, for the page pass.
  EXPECT_EQ(view.Count("source-top"), 1);
  EXPECT_EQ(doc.current_pages, std::vector<int32_t>{0});
  EXPECT_EQ(rig.app.find_list_loads, std::vector<CheckKind>{CheckKind::FindAllInPage});
  EXPECT_EQ(view.Count("report 1111 sel 0"), 1);  // page hit
  EXPECT_EQ(view.Count("report 1111 sel 1"), 1);  // source hit
  EXPECT_EQ(rig.Texts(), std::vector<std::string>{"本次共找到 2 处词"});
  EXPECT_TRUE(doc.m_bFindMarksShown);
  EXPECT_EQ(doc.doc_marks.results(), nullptr);
}

// Stops each kind before its first step, so that the block is empty when the finish selects a line
// in the report.
TEST(RunFinish, ReportSelectionIsNeverNegative) {
  for (CheckKind kind : {CheckKind::Full, CheckKind::BatchFind, CheckKind::FindAllInPage}) {
    RunRig rig;
    rig.app.options.findMarkWords = true;
    FakeRunDocument& doc = rig.Open(1);
    doc.m_bReportShown = true;
    FakeRunView& view = rig.view(1);
    rig.runs->StartCheckRun(view, doc, kind);
    rig.runs->OnStopCheck(&view);  // stopped with nothing found: count - 1 would be -1
    rig.Drive();
    EXPECT_GE(view.Count("report"), 1);
    // The pattern ends at the minus sign and so matches any negative selection.
    EXPECT_EQ(view.Count("report 1011 sel -"), 0);
    EXPECT_EQ(doc.doc_marks.report_sel, 0);
  }
}

// Earlier marks are set aside while a run is active and merged back at its finish. A second stop
// and a late step must not merge them again, or 50 and 700 would stand there twice.
TEST(RunFinish, EarlierResultsAreMergedExactlyOnceAndTheNewRecordWins) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  MarkRecord old_same = RunRecord(2, 100);
  old_same.word = "old";
  doc.doc_marks.SetResults(MarkBlock{NewMarkBlock().header, {RunRecord(1, 50), old_same, RunRecord(1, 700)}});
  rig.scripts[1] = TwoMarks();
  FakeRunView& view = rig.view(1);
  rig.runs->StartCheckRun(view, doc, CheckKind::Full);
  rig.runs->OnCheckStep();
  rig.runs->OnStopCheck(&view);
  rig.runs->OnStopCheck(&view);  // a second stop
  rig.runs->OnCheckStep();       // a step queued before the stop
  rig.Drive();
  const MarkBlock* results = doc.doc_marks.results();
  ASSERT_NE(results, nullptr);
  // The stopped run found 300 only; 50, 100 (old) and 700 stay.
  std::vector<int32_t> positions;
  for (const MarkRecord& r : results->records) positions.push_back(r.pos[0]);
  EXPECT_EQ(positions, (std::vector<int32_t>{50, 100, 300, 700}));
  EXPECT_EQ(results->records[1].word, "old");
  EXPECT_EQ(rig.Texts().size(), 1u);
  EXPECT_EQ(rig.runs->batch_files(), 1);
  EXPECT_TRUE(rig.runs->check_stopped());
  // The block set aside is let go after the merge, so that the next finish has nothing old to
  // merge.
  EXPECT_EQ(doc.doc_marks.previous_results(), nullptr);

  // Run again to the end: 100 now comes from the run.
  rig.runs->StartCheckRun(view, doc, CheckKind::Full);
  rig.Drive();
  positions.clear();
  for (const MarkRecord& r : doc.doc_marks.results()->records) positions.push_back(r.pos[0]);
  EXPECT_EQ(positions, (std::vector<int32_t>{50, 100, 300, 700}));
  // Old and new both have a mark at 100; the new one replaces the old, so there are still four
  // records and the word is no longer "old".
  EXPECT_EQ(doc.doc_marks.results()->records[1].word, "\xB4\xED");
}

// A stop counts only while a run is active and only from that run's own view. Neither a missing
// view nor a stop after the end may raise the stopped flag or show a second message.
TEST(RunStop, StopIsIgnoredWhenNothingRunsOrFromAnotherView) {
  RunRig rig;
  rig.Open(1);
  rig.Open(2);
  rig.runs->OnStopCheck(&rig.view(1));
  rig.runs->OnCheckStep();
  EXPECT_TRUE(rig.Texts().empty());
  rig.runs->StartCheckRun(rig.view(1), rig.doc(1), CheckKind::Punctuation);
  rig.runs->OnStopCheck(&rig.view(2));
  rig.runs->OnStopCheck(nullptr);
  EXPECT_TRUE(rig.runs->checking());
  rig.Drive();
  rig.runs->OnStopCheck(&rig.view(1));  // after the end
  EXPECT_EQ(rig.Texts().size(), 1u);
  EXPECT_FALSE(rig.runs->check_stopped());
}

// A message box runs its own event loop, in which steps, stops and commands can arrive while the
// finish is half done. The finishing state must turn all of them away, so that the totals are
// shown and the file is counted once.
TEST(RunReentry, NestedEventLoopsInTheFinishCannotStepOrFinishAgain) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  rig.Open(2);
  rig.scripts[1] = TwoMarks();
  FakeRunView& view = rig.view(1);
  int nested = 0;
  rig.prompter.during = [&](const std::string&) {
    // The refused start below shows a message of its own, which calls this function again; without
    // the counter it would go on calling itself.
    if (nested++) return;
    EXPECT_EQ(rig.runs->state(), RunState::kFinishing);
    EXPECT_FALSE(rig.runs->checking());
    rig.runs->OnCheckStep();
    rig.runs->OnStopCheck(&view);
    rig.runs->OnCheckFinished(&view);
    EXPECT_FALSE(rig.runs->StartCheckRun(rig.view(2), rig.doc(2), CheckKind::Full));  // refused
    EXPECT_FALSE(rig.runs->CheckCommandEnabled(&view));
  };
  rig.runs->StartCheckRun(view, doc, CheckKind::Full);
  rig.Drive();
  // The busy message comes second, as it was raised while the totals were still on the screen.
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{"本次共发现 2 处疑问,其中错误 1 ,怀疑有错 1", kRunBusyText}));
  EXPECT_EQ(doc.doc_marks.results()->count(), 2);
  EXPECT_EQ(rig.runs->batch_files(), 1);
  EXPECT_EQ(view.progress_open, 0);
  EXPECT_EQ(rig.runs->state(), RunState::kIdle);
}

// One run at a time holds for all documents together, and also for a second run in the same view.
TEST(RunReentry, ASecondRunIsRefusedWithAMessageAndTheFirstGoesOn) {
  RunRig rig;
  rig.app.options.checkMode = 1;
  rig.Open(1);
  rig.Open(2);
  rig.scripts[1] = TwoMarks();
  ASSERT_TRUE(rig.runs->StartCheckRun(rig.view(1), rig.doc(1), CheckKind::Full));
  rig.runs->OnCheckStep();
  EXPECT_FALSE(rig.runs->OnCheckCurrentFile(rig.view(2), rig.doc(2)));
  EXPECT_FALSE(rig.runs->StartCheckRun(rig.view(2), rig.doc(2), CheckKind::NewWords));
  EXPECT_FALSE(rig.runs->StartCheckRun(rig.view(1), rig.doc(1), CheckKind::BatchFind));
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{kRunBusyText, kRunBusyText, kRunBusyText}));
  // The command stays enabled in the other view, so it is the start itself that refuses and tells
  // the user why.
  EXPECT_TRUE(rig.runs->CheckCommandEnabled(&rig.view(2)));
  // A refusal must come before anything is set up: the second document has no active run and its
  // view no open progress display.
  EXPECT_FALSE(rig.doc(2).doc_marks.run_active());
  EXPECT_EQ(rig.view(2).progress_open, 0);
  rig.Drive();
  EXPECT_EQ(rig.doc(1).doc_marks.results()->count(), 2);
}

// StopForClose finishes the run before it returns. The mark found so far is in the results and the
// document is modified while the window still exists, so the closing code can still offer to save.
TEST(RunClose, ClosingDuringARunFinishesItAsStoppedAndModified) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  rig.scripts[1] = TwoMarks();
  FakeRunView& view = rig.view(1);
  rig.runs->StartCheckRun(view, doc, CheckKind::Full);
  rig.runs->OnCheckStep();
  rig.runs->StopForClose(&view);
  EXPECT_TRUE(doc.modified);
  EXPECT_EQ(doc.doc_marks.results()->count(), 1);
  EXPECT_FALSE(doc.doc_marks.run_active());
  EXPECT_TRUE(rig.runs->check_stopped());
  rig.Close(1);
  EXPECT_EQ(rig.runs->run_view(), nullptr);
  EXPECT_EQ(rig.Drive(), 0);
}

// The window goes while the finish is waiting for its message box. When the box returns, the
// finish must find its view gone and end without touching it or starting the contents check.
TEST(RunClose, AWindowDestroyedInsideTheFinishEndsItQuietly) {
  RunRig rig;
  rig.Open(1);
  rig.scripts[1] = TwoMarks();
  rig.prompter.during = [&](const std::string&) { rig.Close(1); };
  rig.runs->StartCheckRun(rig.view(1), rig.doc(1), CheckKind::ContentsPrepass);
  rig.runs->OnCheckStep();
  rig.runs->OnStopCheck(&rig.view(1));  // "用户中断校对目录操作!", during which the window goes
  EXPECT_EQ(rig.Texts(), std::vector<std::string>{"用户中断校对目录操作!"});
  EXPECT_EQ(rig.runs->state(), RunState::kIdle);
  EXPECT_EQ(rig.runs->run_view(), nullptr);
  // Nothing is left to do, so no step is still waiting for the closed window.
  EXPECT_EQ(rig.Drive(), 0);
}

// The block takes one record, so the error at 300 is kept and the suspect at 100 fails. The run
// then ends as if stopped: the memory message comes first, then totals of one error and no
// suspects.
TEST(RunMemory, ABlockThatCannotGrowEndsTheRunAsStoppedKeepingItsMarks) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  doc.append_limit = 1;
  rig.scripts[1] = TwoMarks();
  rig.runs->StartCheckRun(rig.view(1), doc, CheckKind::Full);
  rig.Drive();
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{kOutOfMemoryText, "本次共发现 1 处疑问,其中错误 1 ,怀疑有错 0"}));
  EXPECT_EQ(rig.prompter.messages[0].caption, kOutOfMemoryCaption);
  EXPECT_TRUE(rig.runs->check_stopped());
  EXPECT_EQ(doc.doc_marks.results()->count(), 1);
}

// --- the interactive walk -----------------------------------------------------------------------

TEST(RunWalk, VisitsTheMarksOneAtATimeWithoutProgressOrIdleSteps) {
  // In mode 0 the controller stops at each mark and waits for FindNextError. Such a run is active
  // in its view but is not checking, so the idle driver must leave it alone.
  RunRig rig;
  rig.app.options.checkMode = 0;
  FakeRunDocument& doc = rig.Open(1);
  doc.page_start = 64;
  rig.scripts[1] = TwoMarks();
  FakeRunView& view = rig.view(1);
  ASSERT_TRUE(rig.runs->OnCheckCurrentFile(view, doc));
  EXPECT_EQ(rig.runs->state(), RunState::kWalking);
  EXPECT_FALSE(rig.runs->checking());
  EXPECT_TRUE(rig.runs->IsActiveIn(&view));
  EXPECT_EQ(doc.m_nCheckStart, 64);
  EXPECT_EQ(view.progress_open, 0);
  EXPECT_EQ(view.Count("suggest"), 1);
  EXPECT_EQ(view.Count("point 300,10"), 1);
  EXPECT_EQ(rig.Drive(), 0);  // the idle driver has nothing to do
  EXPECT_TRUE(rig.runs->FindNextError());  // the empty slice is passed over
  EXPECT_EQ(view.Count("point 100,10"), 1);
  // There is no 400 here: unlike a background run, the walk passes over an empty slice without
  // moving the caret to it.
  EXPECT_EQ(doc.caret_offsets, (std::vector<int32_t>{300, 100}));
  // No marks are left, but the walk is not over yet; OnCheckFinished sorts the results and gives
  // the run back.
  EXPECT_FALSE(rig.runs->FindNextError());
  rig.runs->OnCheckFinished(&view);
  EXPECT_EQ(rig.runs->state(), RunState::kIdle);
  EXPECT_EQ(doc.doc_marks.results()->count(), 2);
  EXPECT_EQ(doc.doc_marks.results()->records[0].pos[0], 100);
  EXPECT_FALSE(doc.doc_marks.run_active());
  EXPECT_TRUE(rig.Texts().empty());  // the walk shows no totals
  // The end may be asked for twice, so a call in the idle state must leave the results as they
  // are.
  rig.runs->OnCheckFinished(&view);  // a second end changes nothing
  EXPECT_EQ(doc.doc_marks.results()->count(), 2);
}

// Without any mark the start returns false but does not finish on the spot: it posts the end to
// the view, and the run is over only when that arrives.
TEST(RunWalk, NoMarkAtAllSaysSoAndPostsTheEnd) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  FakeRunView& view = rig.view(1);
  EXPECT_FALSE(rig.runs->OnCheckCurrentFile(view, doc));
  EXPECT_EQ(rig.Texts(), std::vector<std::string>{kNoFurtherMarkText});
  EXPECT_EQ(view.Count("post-finished"), 1);
  EXPECT_EQ(view.progress_open, 0);
  // Stands in for the arrival of the posted end. The results are then an empty block, not a
  // missing one.
  rig.runs->OnCheckFinished(&view);
  EXPECT_EQ(rig.runs->state(), RunState::kIdle);
  EXPECT_EQ(doc.doc_marks.results()->count(), 0);
}

// The walk had stopped at the first of two marks, so closing keeps that one alone.
TEST(RunWalk, ClosingTheWindowEndsTheWalk) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  rig.scripts[1] = TwoMarks();
  rig.runs->OnCheckCurrentFile(rig.view(1), doc);
  rig.runs->StopForClose(&rig.view(1));
  EXPECT_TRUE(doc.modified);
  EXPECT_EQ(doc.doc_marks.results()->count(), 1);
  EXPECT_EQ(rig.runs->state(), RunState::kIdle);
}

// The question comes only with synchronised display on, a source present and more than 5000 lines:
// 5001 asks, 5000 does not. Answering yes switches the option off, and the run starts in every
// case.
TEST(RunWalk, ALargeSourceOffersToSwitchSynchronisedDisplayOff) {
  struct Case {
    bool synch, source;
    int lines;
    bool asked;
  };
  const Case cases[] = {{true, true, 5001, true}, {true, true, 5000, false}, {false, true, 9000, false},
                        {true, false, 9000, false}};
  for (const Case& c : cases) {
    RunRig rig;
    rig.app.options.showSampleSynch = c.synch;
    rig.app.options.checkMode = 1;
    FakeRunDocument& doc = rig.Open(1);
    doc.has_source = c.source;
    rig.view(1).source_pane.lines = c.lines;
    rig.prompter.answers = {PromptAnswer::kYes};
    rig.runs->OnCheckCurrentFile(rig.view(1), doc);
    // The emptiness test must come first, because most cases show no message and have no element
    // 0.
    EXPECT_EQ(!rig.Texts().empty() && rig.Texts()[0] == kLargeSourceQuestion, c.asked) << c.lines;
    EXPECT_EQ(rig.app.options.showSampleSynch, c.synch && !c.asked);
    EXPECT_TRUE(rig.runs->checking());
  }
}

// --- batch --------------------------------------------------------------------------------------

TEST(RunBatch, ChecksEveryOpenDocumentOnceCountsAndSaves) {
  RunRig rig;
  rig.app.options.checkMode = 0;  // a batch runs in the background all the same
  for (int id : {1, 2, 3}) {
    rig.Open(id);
    rig.scripts[id] = TwoMarks();
  }
  // The scripts now hold 2, 1 and 2 marks, which gives the total of 5.
  rig.scripts[2].marks.pop_front();  // one mark fewer
  std::vector<bool> batch_during_question;
  rig.prompter.during = [&](const std::string& text) {
    // Notes whether the batch is already on while the question about saving is open; it must begin
    // only after the answer.
    if (text == kBatchQuestion) batch_during_question.push_back(rig.runs->batch_check());
  };
  rig.runs->OnBatchCheck();
  EXPECT_EQ(batch_during_question, std::vector<bool>{false});
  EXPECT_EQ(rig.prompter.messages[0].caption, kBatchCaption);
  EXPECT_EQ(rig.view(1).Count("first-page"), 1);
  rig.Drive();
  EXPECT_FALSE(rig.runs->batch_check());
  EXPECT_EQ(rig.checked, (std::vector<int32_t>{1, 2, 3}));
  // A batch replaces the totals of the single files by one message at its end.
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{kBatchQuestion, "校对3个文件，共发现 5 处错误"}));
  for (int id : {1, 2, 3}) {
    // Saved once and no longer modified: the save has to follow the storing of the results.
    EXPECT_EQ(rig.doc(id).saves, 1);
    EXPECT_FALSE(rig.doc(id).modified);
    EXPECT_EQ(rig.view(id).progress_open, 0);
  }
  EXPECT_EQ(rig.runs->batch_files(), 3);
  EXPECT_EQ(rig.runs->batch_errors(), 5);
}

// Answering no leaves saving to the user. The document counts as modified even though no mark was
// found.
TEST(RunBatch, NoAutoSaveLeavesTheResultsModified) {
  RunRig rig;
  rig.Open(1);
  rig.prompter.answers = {PromptAnswer::kNo};
  rig.runs->OnBatchCheck();
  rig.Drive();
  EXPECT_EQ(rig.doc(1).saves, 0);
  EXPECT_TRUE(rig.doc(1).modified);
  EXPECT_EQ(rig.Texts().back(), "校对1个文件，共发现 0 处错误");
}

// The list of waiting documents may change during a batch. Document 2 is closed before its turn
// and drops out, 4 is added at the end, and 3, whose check is refused, still counts as a file: 1,
// 3 and 4 make three.
TEST(RunBatch, ClosedDocumentsAreSkippedOpenedOnesJoinRefusedOnesCount) {
  RunRig rig;
  for (int id : {1, 2, 3}) rig.Open(id);
  rig.refuse = {3};
  rig.scripts[1] = TwoMarks();
  rig.runs->OnBatchCheck();
  rig.runs->CheckNextDocument();  // document 1 starts
  rig.Close(2);                   // waiting, closed
  rig.Open(4);                    // joins the end
  rig.Drive();
  EXPECT_EQ(rig.checked, (std::vector<int32_t>{1, 3, 4}));
  EXPECT_FALSE(rig.runs->batch_check());
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{kBatchQuestion, "校对3个文件，共发现 2 处错误"}));
}

// Stopping one file ends the whole batch: document 2 is not checked, and the totals cover the one
// file and the one mark reached.
TEST(RunBatch, AStopEndsTheBatchWithItsTotals) {
  RunRig rig;
  for (int id : {1, 2}) {
    rig.Open(id);
    rig.scripts[id] = TwoMarks();
  }
  rig.runs->OnBatchCheck();
  rig.runs->CheckNextDocument();
  rig.runs->OnCheckStep();
  rig.runs->OnStopCheck(&rig.view(1));
  EXPECT_FALSE(rig.runs->batch_check());
  rig.Drive();
  EXPECT_EQ(rig.checked, std::vector<int32_t>{1});
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{kBatchQuestion, "校对1个文件，共发现 1 处错误"}));
}

// With no document left to start, no run will finish and report, so the batch itself has to notice
// the empty list and show its totals.
TEST(RunBatch, ClosingAllWaitingDocumentsStillEndsWithTotals) {
  RunRig rig;
  for (int id : {1, 2}) rig.Open(id);
  rig.runs->OnBatchCheck();
  rig.Close(1);
  rig.Close(2);
  rig.Drive();
  EXPECT_FALSE(rig.runs->batch_check());
  EXPECT_EQ(rig.Texts().back(), "校对0个文件，共发现 0 处错误");
}

// With nothing open not even the question is asked. During a run the batch is refused before the
// question, and the run goes on.
TEST(RunBatch, RefusedWhileARunIsUnderWayAndNothingWithoutDocuments) {
  RunRig rig;
  rig.runs->OnBatchCheck();
  EXPECT_TRUE(rig.Texts().empty());
  rig.Open(1);
  rig.runs->StartCheckRun(rig.view(1), rig.doc(1), CheckKind::Punctuation);
  rig.runs->OnBatchCheck();
  EXPECT_EQ(rig.Texts(), std::vector<std::string>{kRunBusyText});
  EXPECT_FALSE(rig.runs->batch_check());
  EXPECT_EQ(rig.runs->CountOpenDocuments(), 1);
}

}  // namespace
}  // namespace quorvex

namespace quorvex::testing {
namespace {

// The list has to be read before the run takes over the marks or opens its progress display, so
// that a failure leaves nothing to undo: the state is idle and no step is waiting.
TEST(RunStart, AnUnreadableKeywordListIsToldOnceAndStartsNoRun) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  rig.app.find_list_readable = false;
  EXPECT_FALSE(rig.runs->StartCheckRun(rig.view(1), doc, CheckKind::BatchFind));
  EXPECT_EQ(rig.runs->state(), RunState::kIdle);
  EXPECT_EQ(rig.Texts(), std::vector<std::string>{"文件不存在"});
  EXPECT_EQ(rig.view(1).Count("progress-show"), 0);
  EXPECT_EQ(doc.doc_marks.results(), nullptr);
  EXPECT_EQ(rig.Drive(), 0);
}

// The three kinds run one after another in the same rig, so the counts also show that no kind
// loads a list that belongs to another.
TEST(RunStart, ListsAreReadOnceAtTheStartOfTheirKinds) {
  RunRig rig;
  FakeRunDocument& doc = rig.Open(1);
  for (CheckKind kind : {CheckKind::MeasurementSymbols, CheckKind::Punctuation, CheckKind::BatchFind}) {
    ASSERT_TRUE(rig.runs->StartCheckRun(rig.view(1), doc, kind));
    rig.Drive();
  }
  EXPECT_EQ(rig.app.symbol_loads, 1);
  EXPECT_EQ(rig.app.find_list_loads, std::vector<CheckKind>{CheckKind::BatchFind});
}

}  // namespace
}  // namespace quorvex::testing
