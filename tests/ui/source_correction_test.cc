// One-step corrections of the source text in a document window with the bundled sample book and
// its source text: the report pane's correction menu (strip cell 10), the suggestion popup's
// "改写小样" and the source view's context menu. Each writes exactly the chosen text into the
// saved file, moves the source-side marks behind it and leaves the clipboard alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/report_pane.h"
#include "app/ui/source_pane.h"
#include "document/quorvex_doc.h"
#include "editor/ui/new_qx_view.h"
#include "lexicon/korv_api.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/korv_check_lexicon.h"
#include "proof/proof_checker.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/mark_commands.h"
#include "proof/ui/report_strip.h"
#include "proof/ui/suggest_dlg.h"
#include "tests/support/full_check_marks.h"
#include "tests/support/gbk_text.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

// Initialised at namespace scope, so the application object exists before the fixture builds
// widgets or a test touches the clipboard.
QApplication* const g_app = testing::TestApplication();

using testing::FullCheckMarks;

// Both strings are UTF-8 and must go through Gbk() before they are compared with source bytes. In
// the pairs below both sides have four characters, 8 bytes in GBK, so these corrections leave the
// text length unchanged.
struct Fix {
  const char* wrong;
  const char* right;
};
// The planted wrong words whose source text has them as the page shows them.
constexpr Fix kPlanted[] = {{"迫不急待", "迫不及待"}, {"谈笑风声", "谈笑风生"}, {"走头无路", "走投无路"},
                            {"一股作气", "一鼓作气"}, {"再接再励", "再接再厉"}};

// Opens a private copy of the sample with its source and report panes and answers menus without
// showing them. Tests first fill the results with CheckAndShowReport, then select a mark through
// the pane and correct it, comparing the outcome with original_ edited at the same byte offset.
class SourceCorrectionTest : public testing::ProgramTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(KorvInit(QUORVEX_DATA_DIR).ok()); }

  void SetUp() override {
    dir_.Write("program/apr/user.lib", "");
    dir_.Write("program/apr/qslsug.usr", "");
    ASSERT_TRUE(program_.Start({.panes = {.source = MakeSourcePane, .report = MakeReportPane}, .activate = false}));
    app_->m_bOpenSample = true;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/sample.fbd", &original_).ok());
    dir_.Write("book.fbd", original_);
    frame_ = program_.OpenSample("sample.s2", "book.s2");
    ASSERT_NE(frame_, nullptr);
    QCoreApplication::processEvents();
    doc_ = &frame_->document();
    pane_ = qobject_cast<CInfoWndView*>(frame_->GetInfoView());
    source_ = qobject_cast<CNewQXView*>(frame_->GetSourceView());
    ASSERT_TRUE(pane_);
    ASSERT_TRUE(source_);
    ASSERT_TRUE(doc_->HasSourceText());
    // The editor must hold the file's bytes unchanged, because the tests use editor offsets
    // directly as indexes into original_.
    ASSERT_EQ(source_->editor().store().Text(), original_);
    // Menus choose the item with the id asked for, and remember what they offered.
    source_->SetMenuExec([this](QMenu& menu, const QPoint&) -> QAction* {
      // Cleared whenever a menu opens, so a value planted beforehand survives exactly when no menu
      // was shown.
      offered_.clear();
      QAction* pick = nullptr;
      for (QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        offered_.push_back(a->text().toStdString());
        // The loop goes on after a match so that offered_ lists the whole menu. With no matching
        // id, pick stays null, as if the menu had been dismissed.
        if (a->data().toInt() == choose_) pick = a;
      }
      return pick;
    });
  }
  void TearDown() override {
    // Drops unsaved edits before the base class tears the window down, since a test may end with a
    // changed text. source_ is still null if SetUp stopped at an early assertion.
    if (source_) source_->ClearModified();
    ProgramTest::TearDown();
  }

  void CheckAndShowReport() {
    // Fills the results block from ready-made records in the order of a run: init, append, close.
    // The report pane is toggled only afterwards, when there are results to list.
    ASSERT_TRUE(doc_->marks().InitResultsBlock());
    for (const MarkRecord& m : FullCheckMarks(doc_->page_memory(), doc_->file_kind())) doc_->marks().AppendRunRecord(m);
    doc_->marks().CloseResultsRun(doc_->page_memory(), doc_->file_kind());
    ToggleReportPane(*frame_);
    QCoreApplication::processEvents();
    ASSERT_TRUE(doc_->report_shown());
  }
  // Takes GBK bytes and returns the first record with exactly that word, or -1 when there is no
  // results block or no match.
  int IndexOf(const std::string& word) const {
    const MarkBlock* results = doc_->marks().results();
    for (int i = 0; results && i < results->count(); ++i) {
      if (results->records[static_cast<size_t>(i)].word == word) return i;
    }
    return -1;
  }
  // Makes entry `i` current as a move of the pane does: the source text selects its mark.
  void GoToEntry(int i) {
    // Entry 3 is the first entry plus three steps, so this relies on the pane listing the records
    // in the order of the results block.
    pane_->OnFirstEntry();
    for (int k = 0; k < i; ++k) pane_->OnNextEntry();
    QCoreApplication::processEvents();
  }
  // Source-side marks on every occurrence of `word` (a find-all of the source text's).
  void MarkInSource(const std::string& word) {
    ASSERT_TRUE(doc_->marks().InitFindMarksBlock(true));
    const std::string text = source_->editor().store().Text();
    // The search resumes behind the hit, so occurrences never overlap.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) {
      MarkRecord m;
      InitMark(m);
      m.valid = 1;
      m.markClass = 1;
      m.sourceSide = 1;
      m.word = FitField(word, MarkRecord::kWordBytes);
      // One position per byte, not per character: a two-character word found at 100 gets 100, 101,
      // 102 and 103.
      for (size_t i = 0; i < word.size(); ++i) m.pos[i] = static_cast<int32_t>(at + i);
      doc_->marks().AppendRunRecord(m);
    }
    doc_->marks().CloseFindAllSourceRun();
  }
  // Every source-side mark stands on its word in the text.
  void ExpectSourceMarksOnTheirWords() {
    const std::string text = source_->editor().store().Text();
    const MarkBlock* found = doc_->marks().find_marks();
    ASSERT_TRUE(found);
    // Guards against the loop below passing on an empty block.
    ASSERT_GT(found->count(), 1);
    for (const MarkRecord& m : found->records) {
      EXPECT_EQ(text.substr(static_cast<size_t>(m.pos[0]), m.word.size()), m.word) << m.pos[0];
    }
  }
  std::string Saved() {
    // Saves through the view's own handler and reads the file back, so callers compare what
    // reached the disk, not the editor's buffer.
    source_->OnFileSave();
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(dir_.File("book.fbd"), &bytes).ok());
    return bytes;
  }

  CChildFrame* frame_ = nullptr;
  CQuorvexDoc* doc_ = nullptr;
  CInfoWndView* pane_ = nullptr;
  CNewQXView* source_ = nullptr;
  std::string original_;
  // Compared with the data of the menu's actions to decide which one is picked.
  int choose_ = 32980;
  std::vector<std::string> offered_;
};

TEST_F(SourceCorrectionTest, TheCorrectionMenuWritesEachPlantedWrongWordIntoTheSavedFile) {
  CheckAndShowReport();
  MarkInSource(Gbk("水车"));
  QApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
  // Corrections pile up in one document, so the expected text carries the earlier ones into the
  // next round.
  std::string expected = original_;
  for (const Fix& f : kPlanted) {
    SCOPED_TRACE(f.wrong);
    const int i = IndexOf(Gbk(f.wrong));
    ASSERT_GE(i, 0);
    GoToEntry(i);
    std::string selected;
    ASSERT_TRUE(source_->editor().GetSelectionText(&selected).ok());
    ASSERT_EQ(selected, Gbk(f.wrong)) << "the pane's move selected the mark in the source text";
    // Taken before the correction: it is both the place to edit in expected and the start the new
    // selection must keep.
    const TextOffset at = source_->editor().SelectionStart();
    pane_->OnStripCell(10);
    ASSERT_FALSE(offered_.empty());
    EXPECT_EQ(offered_[0], std::string("改为:( ") + f.right + " )");
    // The first suggestion is the wrong word itself, not a correction.
    EXPECT_EQ(gbk::ToUtf8(source_->suggestions()[0]), f.wrong);
    expected.replace(static_cast<size_t>(at), Gbk(f.wrong).size(), Gbk(f.right));
    EXPECT_EQ(source_->editor().SelectionStart(), at);
    EXPECT_EQ(source_->editor().SelectionLength(), static_cast<TextOffset>(Gbk(f.right).size()));
    const std::string saved = Saved();
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected) << "the saved file differs from the original only in the corrected words";
    ExpectSourceMarksOnTheirWords();
  }
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
  // The streamed front() is evaluated only when the expectation fails, that is, when there is a
  // message to show.
  EXPECT_TRUE(prompter_.messages.empty()) << prompter_.messages.front().text;
}

TEST_F(SourceCorrectionTest, ALongerCorrectionShiftsTheLaterSourceMarks) {
  CheckAndShowReport();
  MarkInSource(Gbk("水车"));
  // A copy, not a reference, because the correction changes the records in place.
  const std::vector<MarkRecord> before = doc_->marks().find_marks()->records;
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  const int i = IndexOf(Gbk("再接再励"));
  ASSERT_GE(i, 0);
  GoToEntry(i);
  const TextOffset at = source_->editor().SelectionStart();
  // The context menu with the library's answer for the selected text.
  source_->SetSuggestFunction([](const char* word, char* out) {
    EXPECT_EQ(std::string(word), Gbk("再接再励"));
    // One answer holding two suggestions: it is split at the apostrophe and the blank after it is
    // dropped, which gives the two menu items expected below.
    std::strcpy(out, Gbk("再接再厉地干' 努力").c_str());
    return 1;
  });
  choose_ = 32980;
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), source_->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(source_->viewport(), &event);
  ASSERT_GE(offered_.size(), 2u);
  // The corrections close the context menu, so they are counted from its end, whatever entries
  // come before them.
  EXPECT_EQ(offered_[offered_.size() - 2], "改为:( 再接再厉地干 )");
  EXPECT_EQ(offered_.back(), "改为:( 努力 )");
  // Six characters replace four at two bytes each, so delta is 12 - 8 = 4.
  const TextOffset delta = static_cast<TextOffset>(Gbk("再接再厉地干").size() - Gbk("再接再励").size());
  std::string expected = original_;
  expected.replace(static_cast<size_t>(at), Gbk("再接再励").size(), Gbk("再接再厉地干"));
  EXPECT_TRUE(Saved() == expected);
  const std::vector<MarkRecord>& after = doc_->marks().find_marks()->records;
  ASSERT_EQ(after.size(), before.size());
  int moved = 0;
  for (size_t k = 0; k < after.size(); ++k) {
    // Marks behind the corrected word move by delta and those before it stay. With the word at
    // 1000, a mark at 1200 goes to 1204 and one at 900 remains.
    const TextOffset shift = before[k].pos[0] > at ? delta : 0;
    moved += shift != 0;
    EXPECT_EQ(after[k].pos[0], before[k].pos[0] + shift);
  }
  // Without a mark behind the correction, the loop above would prove nothing about shifting.
  EXPECT_GT(moved, 0);
  ExpectSourceMarksOnTheirWords();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(SourceCorrectionTest, NoSelectionNotesAndThePopupsRewrite) {
  CheckAndShowReport();
  const int i = IndexOf(Gbk("走头无路"));
  ASSERT_GE(i, 0);
  GoToEntry(i);
  // Without a selection the correction menu only says so.
  const TextOffset at = source_->editor().SelectionStart();
  source_->editor().ClearSelection();
  // A sentinel: an opened menu would replace it.
  offered_ = {"none"};
  pane_->OnStripCell(10);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "小样修改窗口中没有选中文字!");
  EXPECT_EQ(prompter_.messages[0].caption, "Velmora校对 2004  S2版");
  EXPECT_EQ(offered_, std::vector<std::string>{"none"}) << "no menu";
  // An order note is offered but changes nothing.
  source_->editor().SelectRange(at, at + 8);
  // Works on a copy, so the record in the results keeps its own suggestions for the popup below.
  MarkRecord note = doc_->marks().results()->records[static_cast<size_t>(i)];
  note.sugg = {Gbk("应在<甲>之前"), "", "", "", ""};
  source_->ShowCorrectionMenu(note);
  ASSERT_EQ(offered_.size(), 1u);
  EXPECT_EQ(offered_[0], "改为:( 应在<甲>之前 )");
  EXPECT_EQ(source_->editor().store().Text(), original_);
  EXPECT_FALSE(source_->session().IsModified());

  // The suggestion popup's "改写小样" for the mark it shows.
  doc_->SetCaretOffset(doc_->marks().results()->records[static_cast<size_t>(i)].FirstPos());
  MarkCommands* marks = MarkCommandsOf(*frame_);
  ASSERT_TRUE(marks);
  marks->OnSuggestion();
  ASSERT_TRUE(marks->popup());
  QPushButton* rewrite = marks->popup()->button(CSuggestDlg::kRewrite);
  ASSERT_TRUE(rewrite->isEnabled());
  // The offset from the start of the test still holds, because the text has not changed so far.
  source_->editor().SelectRange(at, at + 8);
  EXPECT_EQ(marks->popup()->suggestion_edit()->text(), QString::fromUtf8("走投无路"));
  rewrite->click();
  std::string expected = original_;
  expected.replace(static_cast<size_t>(at), 8, Gbk("走投无路"));
  EXPECT_EQ(source_->editor().store().Text(), expected);
}

TEST_F(SourceCorrectionTest, ThePopupsRewriteOfAMarkTheSourceTextDoesNotHoldReplacesNothing) {
  CheckAndShowReport();
  const int i = IndexOf(Gbk("走头无路"));
  ASSERT_GE(i, 0);
  // A mark whose sentence and word stand nowhere in the source text.
  MarkBlock* results = doc_->marks().EditResults();
  ASSERT_TRUE(results);
  // A reference into the document's own block: the changed sentence and word must be in place
  // before the popup is opened for this mark. Its positions stay, so FirstPos still leads to it.
  MarkRecord& lost = results->records[static_cast<size_t>(i)];
  lost.sentence = Gbk("鑫鑫鑫鑫鑫鑫鑫鑫");
  lost.word = Gbk("鑫鑫");
  doc_->SetCaretOffset(lost.FirstPos());
  MarkCommands* marks = MarkCommandsOf(*frame_);
  ASSERT_TRUE(marks);
  marks->OnSuggestion();
  ASSERT_TRUE(marks->popup());
  // Something else is selected: it stays as it is.
  source_->editor().SelectRange(0, 4);
  // Leaves the single message counted below to the click alone.
  prompter_.messages.clear();
  marks->popup()->button(CSuggestDlg::kRewrite)->click();
  // An unchanged text shows that the rewrite did not fall back on the unrelated selection of the
  // first four bytes.
  EXPECT_EQ(source_->editor().store().Text(), original_);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "在小样中找不到这个错误的位置，没有改写小样。");
}

}  // namespace
}  // namespace quorvex
