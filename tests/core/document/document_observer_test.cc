// Change notices of the page document: each setter and each change of a mark block reaches
// the observers with its flag, once and only when something changed; observers may come and
// go while they are told.
#include "document/document_observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/quorvex_doc.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

// Keeps the notices in the order they arrive. A notice is stored before `then` runs, so a change
// made inside `then` is recorded after the one that caused it.
struct Recorder : DocumentObserver {
  std::vector<DocumentChanges> heard;
  std::function<void()> then;  // run after each notice
  void OnDocumentChanged(DocumentChanges changes) override {
    heard.push_back(changes);
    if (then) then();
  }
};

TEST(DocumentObserver, EachSetterTellsItsChangeOnlyWhenTheValueChanges) {
  CQuorvexDoc doc(nullptr);
  Recorder r;
  doc.AddObserver(&r);
  // If the second call registered it again, each change below would be heard twice and the
  // one-element comparisons would fail.
  doc.AddObserver(&r);  // once only
  struct Case {
    const char* what;
    std::function<void()> set;
    DocumentChanges expected;  // 0: no notice
  };
  // The cases run in order on one document, so a repeated value is a repeat only because the case
  // before it set it. The last two expect silence although they store a new value.
  const Case cases[] = {
      {"page", [&] { doc.SetCurrentPage(2); }, change::kPage},
      {"same page", [&] { doc.SetCurrentPage(2); }, 0},
      {"caret", [&] { doc.SetCaretOffset(64); }, change::kCaret},
      {"find marks shown", [&] { doc.SetFindMarksShown(true); }, change::kFindMarks},
      {"report row", [&] { doc.SetReportShown(true); }, change::kLayout},
      {"pane layout", [&] { doc.SetPaneLayout(2); }, change::kLayout},
      {"source path", [&] { doc.SetSourcePath("/a.fbd"); }, change::kSource},
      {"same source path", [&] { doc.SetSourcePath("/a.fbd"); }, 0},
      {"source pending", [&] { doc.SetSourcePending(true); }, change::kSource},
      {"source open", [&] { doc.SetSourceOpen(true); }, change::kSource},
      {"run start: none", [&] { doc.SetCheckStart(10); }, 0},
      {"report layout record: none", [&] { doc.SetLayoutFindMarks(true); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.heard.clear();
    c.set();
    // An expected 0 must become an empty list; {0} would mean one notice with no flag in it.
    EXPECT_EQ(r.heard, c.expected ? std::vector<DocumentChanges>{c.expected} : std::vector<DocumentChanges>{});
  }
  EXPECT_EQ(doc.current_page(), 2);
  EXPECT_EQ(doc.caret_offset(), 64);
  // The silent setters store their values all the same.
  EXPECT_EQ(doc.check_start(), 10);
  EXPECT_EQ(doc.source_path(), "/a.fbd");
  EXPECT_TRUE(doc.find_marks_shown() && doc.layout_find_marks() && doc.report_shown());
  EXPECT_EQ(doc.pane_layout(), 2);

  doc.RemoveObserver(&r);
  r.heard.clear();
  // The page goes from 2 to 0, a real change, so the silence comes from the removal.
  doc.SetCurrentPage(0);
  EXPECT_TRUE(r.heard.empty());
}

TEST(DocumentObserver, MarkBlocksTellTheirChangesThroughTheDocument) {
  CQuorvexDoc doc(nullptr);
  Recorder r;
  doc.AddObserver(&r);
  DocumentMarks& marks = doc.marks();
  const PageMemory memory;
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<DocumentChanges> expected;
  };
  // These steps depend on each other: EditResults needs the block set before it, and
  // InitResultsBlock hands the results to a run, which is why SetResults is refused until
  // CloseResultsRun.
  const Case cases[] = {
      {"results replaced", [&] { ASSERT_TRUE(marks.SetResults(testing::MakeBlock({{40}}))); }, {change::kResults}},
      {"results edited", [&] { ASSERT_NE(marks.EditResults(), nullptr); }, {change::kResults}},
      {"run start", [&] { ASSERT_TRUE(marks.InitResultsBlock()); }, {change::kResults}},
      {"refused while the run owns them", [&] { EXPECT_FALSE(marks.SetResults(std::nullopt)); }, {}},
      // A run's records are gathered until the run gives its block back.
      {"two run records", [&] {
         marks.AppendRunRecord(testing::MakeMark({80}));
         marks.AppendRunRecord(testing::MakeMark({90}));
       }, {}},
      {"run close", [&] { marks.CloseResultsRun(memory, 1); }, {change::kResults}},
      {"find-all start", [&] { ASSERT_TRUE(marks.InitFindMarksBlock(true)); }, {change::kFindMarks}},
      {"find-all hit", [&] { marks.AppendRunRecord(testing::MakeMark({12})); }, {}},
      {"find-all source pass close", [&] { marks.CloseFindAllSourceRun(); }, {change::kFindMarks}},
      {"find marks freed", [&] { ASSERT_TRUE(marks.SetFindMarks(std::nullopt)); }, {change::kFindMarks}},
      {"source shift that moves nothing", [&] { marks.ShiftSourceMarks(0, 4); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.heard.clear();
    c.act();
    EXPECT_EQ(r.heard, c.expected);
  }
}

// While a run owns a block, the notices of its steps are gathered into one, told when the run's
// display flushes them, with any other notice, or when the run closes; the run's first notice
// and notices between runs go out at once.
TEST(DocumentObserver, ARunsStepNoticesAreGatheredIntoOne) {
  CQuorvexDoc doc(nullptr);
  Recorder r;
  doc.AddObserver(&r);
  DocumentMarks& marks = doc.marks();
  const PageMemory memory;
  using Heard = std::vector<DocumentChanges>;
  struct Case {
    const char* what;
    std::function<void()> act;
    Heard expected;
  };
  // One document lives through two runs, results first and find marks second; moving a case
  // changes which notices are pending when the next one starts.
  const Case cases[] = {
      {"caret between runs", [&] { doc.SetCaretOffset(4); }, {change::kCaret}},
      {"flush with nothing gathered", [&] { doc.FlushGatheredNotices(); }, {}},
      {"run start", [&] { ASSERT_TRUE(marks.InitResultsBlock()); }, {change::kResults}},
      {"steps: records and caret moves", [&] {
         // Three records and three caret moves make six steps, which the flush in the next case
         // tells as one notice with both flags.
         for (int32_t pos : {80, 90, 100}) {
           marks.AppendRunRecord(testing::MakeMark({pos}));
           doc.SetCaretOffset(pos);
         }
       }, {}},
      {"the display flushes them as one", [&] { doc.FlushGatheredNotices(); }, {change::kResults | change::kCaret}},
      {"flushed twice: nothing more", [&] { doc.FlushGatheredNotices(); }, {}},
      {"a record, then a page move: told together", [&] {
         // A page move is not held back during a run. It goes out at once and takes the pending
         // results flag with it, so nothing is left to tell later.
         marks.AppendRunRecord(testing::MakeMark({110}));
         doc.SetCurrentPage(3);
       }, {change::kPage | change::kResults}},
      {"a record, then the close", [&] {
         // Closing the run changes the results too, but its flag joins the pending ones, so one
         // notice comes instead of two.
         marks.AppendRunRecord(testing::MakeMark({120}));
         doc.SetCaretOffset(120);
         marks.CloseResultsRun(memory, 1);
       }, {change::kResults | change::kCaret}},
      {"caret after the run: at once", [&] { doc.SetCaretOffset(8); }, {change::kCaret}},
      {"a second run's start: at once", [&] { ASSERT_TRUE(marks.InitFindMarksBlock(true)); }, {change::kFindMarks}},
      {"its hit, flushed", [&] {
         marks.AppendRunRecord(testing::MakeMark({12}));
         doc.FlushGatheredNotices();
       }, {change::kFindMarks}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.heard.clear();
    c.act();
    EXPECT_EQ(r.heard, c.expected);
  }
  // Records 80, 90, 100, 110 and 120; the hit at 12 went to the find marks, because
  // AppendRunRecord adds to the block of the run that is open.
  EXPECT_EQ(doc.marks().results()->count(), 5);
}

TEST(DocumentObserver, ObserversMayComeAndGoWhileTheyAreTold) {
  CQuorvexDoc doc(nullptr);
  Recorder first, second, late;
  doc.AddObserver(&first);
  doc.AddObserver(&second);
  // The first removes the second and adds a late one: the second is not told, the late one
  // only hears the next change.
  first.then = [&] {
    // This happens while the document is going through its observers. A removed observer must not
    // be called afterwards, since its owner may destroy it right after the removal.
    doc.RemoveObserver(&second);
    doc.AddObserver(&late);
  };
  doc.SetCurrentPage(1);
  EXPECT_EQ(first.heard.size(), 1u);
  EXPECT_TRUE(second.heard.empty());
  EXPECT_TRUE(late.heard.empty());
  // Otherwise the next notice would run the removal and the addition again.
  first.then = nullptr;
  doc.SetCaretOffset(8);
  EXPECT_EQ(late.heard, std::vector<DocumentChanges>{change::kCaret});

  // An observer that changes the document while it is told: every observer hears both.
  first.heard.clear();
  late.heard.clear();
  // Setting the same value a second time tells nothing, so the nested notice, which runs `then`
  // again, ends the recursion there.
  first.then = [&] { doc.SetSourceOpen(true); };
  doc.SetReportShown(true);
  first.then = nullptr;
  EXPECT_EQ(first.heard, (std::vector<DocumentChanges>{change::kLayout, change::kSource}));
  // The nested notice reaches `late` while the outer one is still at `first`, so `late` hears the
  // source change before the layout change that led to it.
  EXPECT_EQ(late.heard, (std::vector<DocumentChanges>{change::kSource, change::kLayout}));
}

TEST(DocumentObserver, LoadingAPageFileTellsEverything) {
  testing::TempDir dir;
  testing::PageBuilder b(1);
  ASSERT_TRUE(b.TextLine(200, 300, "正文").ok());
  b.DataEnd();
  const std::string path = dir.Write("a.s2", b.Build().bytes);
  CQuorvexDoc doc(nullptr);
  Recorder r;
  doc.AddObserver(&r);
  ASSERT_TRUE(doc.OnOpenDocument(path).ok());
  ASSERT_FALSE(r.heard.empty());
  // Only the first notice is fixed: it must carry the full set of flags, so that observers refresh
  // completely. Later notices are not checked.
  EXPECT_EQ(r.heard.front(), change::kAll);
}

}  // namespace
}  // namespace quorvex
