// Find and find-all in the source text of a document window with the bundled sample book and
// its source text: the find dialog with its messages, and find-all's source pass as a check run
// whose hits stand in the find-marks block beside the page's and in the report pane's find
// mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "app/ui/report_pane.h"
#include "app/ui/source_pane.h"
#include "document/quorvex_doc.h"
#include "editor/ui/new_qx_view.h"
#include "editor/ui/source_find_dlg.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "proof/ui/find_all_dlg.h"
#include "proof/ui/info_wnd_view.h"
#include "proof/ui/view_run_link.h"
#include "tests/support/gbk_text.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

QApplication* const g_app = testing::TestApplication();

class SourceFindTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.Start({.runs = true, .panes = {.source = MakeSourcePane, .report = MakeReportPane}, .activate = false}));
    app_->m_bOpenSample = true;
    ASSERT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/sample.fbd", &source_text_).ok());
    dir_.Write("book.fbd", source_text_);
    frame_ = program_.OpenSample("sample.s2", "book.s2");
    ASSERT_NE(frame_, nullptr);
    QCoreApplication::processEvents();
    doc_ = &frame_->document();
    source_ = qobject_cast<CNewQXView*>(frame_->GetSourceView());
    pane_ = qobject_cast<CInfoWndView*>(frame_->GetInfoView());
    ASSERT_TRUE(source_ && pane_);
    ASSERT_TRUE(doc_->HasSourceText());
  }
  bool WaitIdle() {
    return QTest::qWaitFor([this] { return runs_->runs().state() == RunState::kIdle; }, 60000);
  }
  // Offsets of every occurrence of `word` in the source text.
  std::vector<int32_t> Occurrences(const std::string& word) const {
    std::vector<int32_t> out;
    for (size_t at = source_text_.find(word); at != std::string::npos; at = source_text_.find(word, at + word.size()))
      out.push_back(static_cast<int32_t>(at));
    return out;
  }
  std::vector<int32_t> SourceHits() const {
    std::vector<int32_t> out;
    for (const MarkRecord& m : doc_->marks().find_marks()->records)
      if (m.sourceSide == 1) out.push_back(m.pos[0]);
    return out;
  }

  std::string source_text_;
  CChildFrame* frame_ = nullptr;
  CQuorvexDoc* doc_ = nullptr;
  CNewQXView* source_ = nullptr;
  CInfoWndView* pane_ = nullptr;
};

TEST_F(SourceFindTest, TheFindDialogFindsAndAsksAtTheEnd) {
  const std::vector<int32_t> hits = Occurrences(Gbk("水车"));
  ASSERT_GE(hits.size(), 3u);
  // Two find commands make one dialog; the second only focuses it.
  frame_->OnCommandFrom(Pane::kPage, cmd::kFindInSource);
  CSourceFindDlg* dialog = source_->find_dialog();
  ASSERT_TRUE(dialog);
  frame_->OnCommandFrom(Pane::kSource, cmd::kFindInSource);
  EXPECT_EQ(source_->find_dialog(), dialog);
  // 查找 (Ctrl+F) with the focus in the source text is its own find.
  frame_->OnCommandFrom(Pane::kSource, cmd::kFindInPage);
  EXPECT_EQ(source_->find_dialog(), dialog);
  EXPECT_FALSE(source_->find_state().m_bFindDlgClosed);
  EXPECT_TRUE(source_->find_state().m_bSearchFromTop) << "the caret stands at the text's start";
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查找(小样中)"));
  dialog->edit()->setText(QStringLiteral("水车"));
  for (int32_t at : hits) {
    dialog->find_next_button()->click();
    EXPECT_EQ(source_->editor().SelectionStart(), at);
    EXPECT_EQ(source_->editor().SelectionLength(), 4);
  }
  EXPECT_TRUE(prompter_.messages.empty());
  dialog->find_next_button()->click();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "查找完毕!");
  EXPECT_EQ(prompter_.messages[0].caption, dir_.File("book.fbd"));

  // From the middle: the question; No closes the dialog.
  source_->editor().SetCaret(hits[1] + 4);
  dialog->edit()->setText(QStringLiteral("水车日夜"));  // a new text drops the selection
  prompter_.answers = {PromptAnswer::kNo};
  for (int i = 0; i < 20 && source_->find_dialog() && prompter_.messages.size() == 1; ++i)
    dialog->find_next_button()->click();
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[1].text, "到文件尾，不能找到\"水车日夜\"，从文件头开始继续查找吗?");
  QCoreApplication::processEvents();
  EXPECT_TRUE(source_->find_state().m_bFindDlgClosed);
  EXPECT_FALSE(source_->find_state().m_bFindBegun);
}

TEST_F(SourceFindTest, FindAllMarksTheHitsOfThePageAndOfTheSourceInTheFindMarks) {
  const std::string word = Gbk("纸坊");
  const std::vector<int32_t> hits = Occurrences(word);
  ASSERT_GE(hits.size(), 3u);
  // The page pass's hits (two page-side Found records), then the source pass as a run.
  ASSERT_TRUE(doc_->marks().InitFindMarksBlock(true));
  for (int i = 0; i < 2; ++i) {
    MarkRecord m;
    InitMark(m);
    m.valid = 1;
    m.markClass = 1;
    m.word = word;
    m.sentence = word;
    m.pos[0] = 100 + 50 * i;
    m.page = i;
    doc_->marks().AppendRunRecord(m);
  }
  doc_->marks().CloseFindAllPageRun(doc_->page_memory(), doc_->file_kind());
  ToggleReportPane(*frame_);
  QCoreApplication::processEvents();
  source_->OnFindAllInSource(word);
  EXPECT_EQ(app_->m_szFindAllText, word);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(SourceHits(), hits);
  const MarkBlock& found = *doc_->marks().find_marks();
  ASSERT_EQ(found.count(), static_cast<int>(hits.size()) + 2);
  for (const MarkRecord& m : found.records) {
    EXPECT_EQ(m.markClass, ClassValue(MarkClass::Found));
    if (m.sourceSide == 1) EXPECT_EQ(source_text_.substr(static_cast<size_t>(m.pos[0]), word.size()), word);
  }
  ASSERT_FALSE(prompter_.messages.empty());
  EXPECT_EQ(prompter_.messages.back().text, "本次共找到 " + std::to_string(found.count()) + " 处词");
  // The report pane's find mode lists both sides; a source hit is drawn in blue in the source.
  EXPECT_TRUE(pane_->find_mode());
  ASSERT_TRUE(pane_->listing());
  int page_entries = 0, source_entries = 0;
  for (const ReportRow& row : pane_->listing()->text.rows) {
    const std::string text = row.Text();
    if (text.find(Gbk("（小样中）")) != std::string::npos) ++source_entries;
  }
  page_entries = static_cast<int>(pane_->listing()->records.size()) - source_entries;
  EXPECT_EQ(source_entries, static_cast<int>(hits.size()));
  EXPECT_EQ(page_entries, 2);
  // Picking a source hit in the pane selects it in the source text.
  source_->editor().SetCaret(0);
  pane_->OnLastEntry();
  QCoreApplication::processEvents();
  EXPECT_EQ(source_->editor().SelectionStart(), hits.back());
  EXPECT_EQ(source_->editor().SelectionLength(), static_cast<TextOffset>(word.size()));
}

TEST_F(SourceFindTest, FindAllInTheSourceTextAsksForItsTextAndMarksOnlyTheSource) {
  const std::string word = Gbk("水车");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CFindAllDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->text_edit()->setText(QStringLiteral("水车"));
    dialog->OnOK();
  });
  EXPECT_TRUE(frame_->OnUpdateCommandFrom(Pane::kSource, cmd::kFindAllInSource).enabled);
  frame_->OnCommandFrom(Pane::kSource, cmd::kFindAllInSource);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(app_->m_szFindAllText, word);
  EXPECT_EQ(SourceHits(), Occurrences(word));
  EXPECT_EQ(doc_->marks().find_marks()->count(), static_cast<int>(Occurrences(word).size())) << "no page pass";
  // It stands in the source view's context menu.
  bool offered = false;
  for (const SourceMenuEntry& e : source_->host().ContextMenuEntries()) offered |= e.id == cmd::kFindAllInSource && e.enabled;
  EXPECT_TRUE(offered);
}

TEST_F(SourceFindTest, ThePagePassHandsOverToTheSourcePass) {
  const std::string word = Gbk("水车");
  ViewRunLink* link = runs_->LinkOf(frame_);
  ASSERT_TRUE(link);
  // What 查找所有 does on OK, in the page view and then in the source view.
  source_->StartFindAll(word);
  source_->editor().SetCaret(500);  // the hand-over puts the source pass at the top again
  ASSERT_TRUE(link->StartCheckRun(CheckKind::FindAllInPage));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(SourceHits(), Occurrences(word));
}

}  // namespace
}  // namespace quorvex
