// The find dialog's find step with its end-of-text questions, and the find-all step that turns
// each occurrence into a source-side mark, across edits between the steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/source_editor.h"
#include "editor/source_find_all.h"
#include "editor/source_find_next.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/gbk_text.h"

namespace quorvex {
namespace {

using ::quorvex::testing::Gbk;

// Stands in for the dialog side of FindNext. It counts the calls that focus or destroy the dialog,
// and its two boxes can be set apart from the options in SourceFindState, so a test can tell which
// of the two a search went by.
struct FakeDialog : FindDialogLink {
  int focused = 0, destroyed = 0;
  bool match_case = false, whole_word = false;
  void FocusDialog() override { ++focused; }
  void DestroyDialog() override { ++destroyed; }
  bool MatchCase() const override { return match_case; }
  bool WholeWord() const override { return whole_word; }
};

class SourceFindNextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_.SetFontMetrics(8, 16);
    editor_.SetClientSize(640, 170);
    // With their CR LF the lines are 9, 9 and 11 bytes long, so the hits lie at 0, 9 and 18, the
    // last one only without match case.
    ASSERT_TRUE(editor_.SetText("cat one\r\ncat two\r\nCAT three\r\n").ok());
    state_.m_strFind = "cat";
    state_.m_bFindBegun = true;
  }
  // Runs FindNext and gives where it selected (-1: no hit).
  TextOffset Next() {
    // Set again before each search because FindNext clears it; otherwise the check below would
    // prove nothing from the second call on.
    state_.m_bFindBegun = true;
    const FindResult r = FindNext(editor_, state_, prompter_, "/books/a.fbd", &dialog_);
    EXPECT_FALSE(state_.m_bFindBegun) << "cleared at the end";
    // Takes the place from the editor's selection and not from the result, so each caller also
    // checks that the hit was selected.
    return r.hit() ? editor_.SelectionStart() : -1;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : prompter_.messages) out.push_back(m.text);
    return out;
  }
  SourceEditor editor_;
  SourceFindState state_;
  testing::FakePrompter prompter_;
  FakeDialog dialog_;
};

TEST_F(SourceFindNextTest, FromTheTopItRunsToTheEndAndSaysSo) {
  editor_.SetCaret(1);
  state_.m_bSearchFromTop = SearchStartsAtTop(editor_);
  ASSERT_TRUE(state_.m_bSearchFromTop) << "offset 1 counts as the top";
  // Back to 0, since a search from offset 1 would miss the hit there and begin with the one at 9.
  editor_.SetCaret(0);
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Next(), 9);
  EXPECT_EQ(Next(), 18) << "without match case";
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"查找完毕!"});
  EXPECT_EQ(prompter_.messages[0].caption, "/books/a.fbd");
  EXPECT_EQ(prompter_.messages[0].icon, PromptIcon::kWarning);
  // One focus for each of the four searches, the one without a hit included.
  EXPECT_EQ(dialog_.focused, 4);
  EXPECT_EQ(editor_.SelectionStart(), 18) << "the selection stays where the search left it";
}

TEST_F(SourceFindNextTest, FromTheMiddleItOffersToGoOnFromTheTop) {
  editor_.SetCaret(5);
  state_.m_bSearchFromTop = SearchStartsAtTop(editor_);
  state_.m_bMatchCase = true;
  EXPECT_EQ(Next(), 9);
  // Yes: the dialog's boxes are read again (match case off now), the search runs from the top.
  dialog_.match_case = false;
  prompter_.answers = {PromptAnswer::kYes};
  // Behind the hit at 9 only "CAT" at 18 is left, which match case rejects, so this call reaches
  // the end and asks. After Yes the same call goes on to the hit at 0.
  EXPECT_EQ(Next(), 0);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "到文件尾，不能找到\"cat\"，从文件头开始继续查找吗?");
  EXPECT_EQ(prompter_.messages[0].buttons, PromptButtons::kYesNo);
  EXPECT_FALSE(state_.m_bMatchCase);
  EXPECT_TRUE(state_.m_bSearchFromTop);
  EXPECT_EQ(Next(), 9);
  EXPECT_EQ(Next(), 18);
  // The Yes above set m_bSearchFromTop, so the end is now reported without another question.
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(prompter_.messages.back().text, "查找完毕!");
  EXPECT_EQ(dialog_.destroyed, 0);
}

TEST_F(SourceFindNextTest, NoClosesTheDialogAndAnEmptyPatternIsReported) {
  // Offset 20 lies inside the last "CAT", so no hit is left behind the caret.
  editor_.SetCaret(20);
  state_.m_bSearchFromTop = false;
  prompter_.answers = {PromptAnswer::kNo};
  state_.m_bFindDlgClosed = false;
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(dialog_.destroyed, 1);
  EXPECT_TRUE(state_.m_bFindDlgClosed);
  // A pattern with a quotation mark and a percent sign is shown as it is.
  state_.m_strFind = "%s\"";
  prompter_.answers = {PromptAnswer::kNo};
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(prompter_.messages.back().text, "到文件尾，不能找到\"%s\"\"，从文件头开始继续查找吗?");
  state_.m_strFind.clear();
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(prompter_.messages.back().text, "不能找到\"\"");
}

class FindAllStepTest : public ::testing::Test {
 protected:
  // The cursor is tied to the editor's store and is made once the text is in place. A test must
  // call Load before Step, which dereferences cursor_.
  void Load(const std::string& text) {
    editor_.SetFontMetrics(8, 16);
    editor_.SetClientSize(640, 170);
    ASSERT_TRUE(editor_.SetText(text).ok());
    cursor_ = std::make_unique<FindAllCursor>(editor_.store());
  }
  // Starting from a fresh record lets markClass tell the outcome: 1 for a hit, -1 at the end, 0
  // when the step left the record alone.
  MarkRecord Step(bool mark = true) {
    MarkRecord r;
    InitMark(r);
    FindAllStep(editor_, state_, *cursor_, mark, r);
    return r;
  }
  SourceEditor editor_;
  SourceFindState state_;
  std::unique_ptr<FindAllCursor> cursor_;
};

TEST_F(FindAllStepTest, EachHitBecomesASourceSideMarkWithItsSentence) {
  // Each Chinese character or mark takes 2 bytes: the first three put a hit at 6, the comma and 丙
  // put the next at 14, and the full stop with CR LF puts the last at 22.
  Load(Gbk("前言。甲乙，丙甲乙。\r\n甲乙") + "\r\n");
  editor_.SetCaret(10);
  StartFindAll(editor_, state_, Gbk("甲乙"));
  EXPECT_EQ(editor_.caret_pos(), 0);
  EXPECT_EQ(editor_.top_line(), 0);
  EXPECT_TRUE(state_.m_bFindBegun);
  // char_index counts characters from the start of the sentence, not bytes: 丙 before the word
  // gives 1. The last sentence ends with its paragraph and leaves out the CR LF.
  struct Want {
    TextOffset at;
    int32_t char_index;
    std::string sentence;
  } want[] = {{6, 0, Gbk("甲乙，")}, {14, 1, Gbk("丙甲乙。")}, {22, 0, Gbk("甲乙")}};
  for (const Want& w : want) {
    const MarkRecord r = Step();
    EXPECT_EQ(r.markClass, 1);
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.sourceSide, 1);
    EXPECT_EQ(r.word, Gbk("甲乙"));
    EXPECT_EQ(r.pos[0], w.at);
    EXPECT_EQ(r.pos[3], w.at + 3);
    EXPECT_EQ(r.pos[4], 0) << "only the word's bytes";
    EXPECT_EQ(r.charIndex, w.char_index);
    EXPECT_EQ(r.sentence, w.sentence);
    EXPECT_EQ(editor_.SelectionStart(), w.at) << "the hit is selected";
  }
  EXPECT_EQ(Step().markClass, -1);
  EXPECT_EQ(Step(false).markClass, -1) << "and stays at the end";
  cursor_->Reset();
  EXPECT_EQ(Step(false).valid, 0) << "valid follows the find-all option";
  state_.m_strFind.clear();
  EXPECT_EQ(Step().markClass, 0) << "an empty pattern leaves the record";
}

TEST_F(FindAllStepTest, EditsAndCaretMovesBetweenStepsKeepTheRunInStep) {
  // The hits lie at 0, 5 and 10. Typing "zz" moves them to 2, 7 and 12, and deleting it moves them
  // back, so the next steps must give 7 and then 10. A search from the caret would give 2 again.
  Load("ab x ab x ab\r\n");
  StartFindAll(editor_, state_, "AB");
  EXPECT_EQ(Step().pos[0], 0);
  // The user types in front of the hit and clicks elsewhere: the run goes on behind its hit.
  editor_.ClearSelection();
  editor_.SetCaret(0);
  ASSERT_TRUE(editor_.InsertText("zz").ok());
  editor_.SetCaret(0);
  MarkRecord r = Step();
  EXPECT_EQ(r.pos[0], 7);
  EXPECT_EQ(r.word, "AB") << "the word as searched";
  EXPECT_EQ(editor_.store().Text().substr(7, 2), "ab");
  ASSERT_TRUE(editor_.DeleteRange(0, 2).ok());
  r = Step();
  EXPECT_EQ(r.pos[0], 10);
  EXPECT_EQ(Step().markClass, -1);
}

TEST_F(FindAllStepTest, ALongSentenceIsCutOnCharacterBoundaries) {
  std::string pairs;
  for (int i = 0; i < 1000; ++i) pairs += Gbk("中");
  // Each side has 2000 bytes without punctuation, so only the size limit can cut the sentence. The
  // leading "a" puts every pair at an odd offset, where a cut at an even one would split a
  // character.
  Load("a" + pairs + Gbk("词") + pairs + "\r\n");
  StartFindAll(editor_, state_, Gbk("词"));
  const MarkRecord r = Step();
  ASSERT_EQ(r.markClass, 1);
  EXPECT_LE(r.sentence.size(), 511u);
  EXPECT_GT(r.sentence.size(), 400u);
  EXPECT_EQ(r.sentence.size() % 2, 0u) << "no half character: all pairs";
  const size_t word = r.sentence.find(Gbk("词"));
  ASSERT_NE(word, std::string::npos);
  EXPECT_EQ(static_cast<int32_t>(word / 2), r.charIndex);
}

}  // namespace
}  // namespace quorvex
