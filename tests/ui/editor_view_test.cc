// The source-text view with real events, offscreen: typing by keys and by an input method,
// Enter, Backspace and Delete at block ends, caret keys, selection by keys and by mouse, the
// clipboard with multi-line text, and saving: the file on disk is the original with exactly
// those edits. Also the view in a document window: the placeholder and the close question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QTest>

#include <string>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/document_windows.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "app/ui/source_pane.h"
#include "document/quorvex_doc.h"
#include "editor/ui/auto_save_dlg.h"
#include "editor/ui/edit_font_size_dlg.h"
#include "editor/ui/new_qx_view.h"
#include "platform/file_io.h"
#include "platform/settings_ini.h"
#include "tests/support/fake_source_host.h"
#include "tests/support/gbk_text.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();
using testing::Gbk;

constexpr int B = TEXT_BLOCK_SIZE;

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

class EditorViewTest : public ::testing::Test {
 protected:
  // A shown, focused view of the file `name` holding `bytes`.
  CNewQXView* Open(const std::string& name, const std::string& bytes) {
    path_ = dir_.Write(name, bytes);
    host_.source_path = path_;
    host_.pending = true;
    view_ = std::make_unique<CNewQXView>(host_, &timer_);
    view_->resize(700, 400);
    view_->show();
    view_->OnInitialUpdate();
    QApplication::setActiveWindow(view_.get());
    view_->setFocus();
    QCoreApplication::processEvents();
    return view_.get();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(view_.get(), key, mods); }
  void Commit(const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(view_.get(), &event);
  }
  std::string Text() { return view_->editor().store().Text(); }
  // The client point of a text offset's cell.
  QPoint PointOf(TextOffset offset) {
    SourceEditor& e = view_->editor();
    const TextOffset keep = e.caret_pos();
    e.SetCaret(offset);
    const QPoint p(e.caret_x() + 1, e.caret_y() + e.line_pitch() / 2);
    e.SetCaret(keep);
    return p;
  }

  testing::TempDir dir_;
  testing::FakeSourceHost host_;
  testing::FakeSaveTimer timer_;
  std::string path_;
  std::unique_ptr<CNewQXView> view_;
};

TEST_F(EditorViewTest, TypingByKeysAndInputMethodThenSaveWritesExactlyTheEdits) {
  const std::string original = "ab\r\n" + Gbk("中文") + "\r\ncd\x80\r";
  Open("t.txt", original);
  QTest::keyClicks(view_.get(), "xy");               // at the start
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);                                 // behind "ab"
  Commit(QString::fromUtf8("汉字"));
  Key(Qt::Key_Return);
  Key(Qt::Key_Down);
  Key(Qt::Key_End);                                   // behind 中文
  Key(Qt::Key_Backspace);                             // removes 文
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(), "xyab" + Gbk("汉字") + "\r\n\r\n" + Gbk("中") + "\t\r\ncd\x80\r");
  // A character without a GBK form is refused with a message and nothing changes.
  const std::string before = Text();
  Commit(QString::fromUtf8("😀"));
  EXPECT_EQ(Text(), before);
  ASSERT_FALSE(host_.fake_prompter.messages.empty());
  EXPECT_TRUE(view_->session().IsModified());
  view_->OnCommand(cmd::kFileSave);
  EXPECT_FALSE(view_->session().IsModified());
  EXPECT_EQ(Read(path_), before);
  EXPECT_EQ(Read(path_ + ".bak"), original);
}

TEST_F(EditorViewTest, EnterBackspaceAndDeleteAtBlockEnds) {
  std::string original(2 * B + 10, 'a');
  for (size_t i = 0; i < original.size(); i += 97) original[i] = 'b';
  Open("blocks.txt", original);
  SourceEditor& e = view_->editor();
  std::string expected = original;
  e.SetCaret(B);
  Key(Qt::Key_Return);  // CR LF at the first byte of the second block
  expected.insert(B, "\r\n");
  Key(Qt::Key_Backspace);  // and away again
  expected.erase(B, 2);
  Key(Qt::Key_Backspace);  // the last byte of the first block
  expected.erase(B - 1, 1);
  e.SetCaret(2 * B - 1);
  Key(Qt::Key_Delete);  // a byte carried over the second block end
  expected.erase(2 * B - 1, 1);
  e.SetCaret(2 * B - 1);
  QTest::keyClicks(view_.get(), "Z");
  expected.insert(2 * B - 1, "Z");
  EXPECT_EQ(Text(), expected);
  view_->OnCommand(cmd::kFileSave);
  EXPECT_EQ(Read(path_), expected);
}

TEST_F(EditorViewTest, CaretKeysAndCaretCommands) {
  Open("k.txt", "abc\r\ndefgh\r\ni");
  SourceEditor& e = view_->editor();
  Key(Qt::Key_Down);
  Key(Qt::Key_End);
  EXPECT_EQ(e.caret_pos(), 10);
  Key(Qt::Key_Home);
  EXPECT_EQ(e.caret_pos(), 5);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(e.caret_line(), 2);
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(e.caret_line(), 0);
  view_->OnCommand(cmd::kKeyRight);
  view_->OnCommand(cmd::kKeyDown);
  EXPECT_EQ(e.caret_pos(), 7);  // line 1, column 2
  view_->OnCommand(cmd::kKeyCtrlEnd);
  EXPECT_EQ(e.caret_pos(), 13);
  view_->OnCommand(cmd::kKeyPageUp);
  EXPECT_EQ(e.caret_line(), 0);
}

TEST_F(EditorViewTest, CaretHistoryCommandsGoBackAndSaveAsWritesANewFile) {
  Open("h.txt", "abcdefgh\r\nijkl");
  SourceEditor& e = view_->editor();
  // Push records the caret two characters to its left; pop walks back newest first.
  e.SetCaret(6);
  view_->OnCommand(cmd::kHistoryPush);
  EXPECT_EQ(e.caret_pos(), 4);
  e.SetCaret(13);
  view_->OnCommand(cmd::kHistoryPush);
  EXPECT_EQ(e.caret_pos(), 11);
  EXPECT_EQ(view_->session().history_count(), 2);
  e.SelectRange(0, 2);
  EXPECT_TRUE(view_->OnCommand(cmd::kHistoryPop));
  EXPECT_EQ(e.caret_pos(), 11);
  EXPECT_FALSE(e.HasSelection());
  view_->OnCommand(cmd::kHistoryPop);
  EXPECT_EQ(e.caret_pos(), 4);
  view_->OnCommand(cmd::kHistoryPop);  // empty: the caret stays
  EXPECT_EQ(e.caret_pos(), 4);
  EXPECT_EQ(view_->session().history_count(), 0);

  // Save as writes the edited text to the chosen file and leaves the original alone.
  QTest::keyClicks(view_.get(), "x");
  CommandState state;
  view_->OnUpdateCommand(cmd::kFileSaveAs, state);
  EXPECT_TRUE(state.enabled);
  const std::string copy = dir_.File("copy.txt");
  host_.fake_prompter.chosen_files = {{copy}};
  EXPECT_TRUE(view_->OnCommand(cmd::kFileSaveAs));
  ASSERT_EQ(host_.fake_prompter.dialogs.size(), 1u);
  EXPECT_EQ(host_.fake_prompter.dialogs[0].kind, testing::FakePrompter::DialogKind::kSave);
  EXPECT_EQ(Read(copy), "abcdx" + std::string("efgh\r\nijkl"));
  EXPECT_EQ(Read(path_), "abcdefgh\r\nijkl");
  EXPECT_EQ(view_->session().path(), copy);
  // Not while printing: disabled, and the command does nothing.
  view_->session().set_printing(true);
  view_->OnUpdateCommand(cmd::kFileSaveAs, state);
  EXPECT_FALSE(state.enabled);
  view_->OnCommand(cmd::kFileSaveAs);
  EXPECT_EQ(host_.fake_prompter.dialogs.size(), 1u);
  view_->session().set_printing(false);
}

TEST_F(EditorViewTest, SelectionByShiftAndMouseAndTheClipboard) {
  Open("c.txt", "one\r\ntwo\r\nthree");
  SourceEditor& e = view_->editor();
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_TRUE(e.HasSelection());
  EXPECT_EQ(e.SelectionEnd(), 6);
  view_->OnCommand(cmd::kEditCopy);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "one\nt");
  // A drag from "w" on line 1 back to "n" on line 0.
  QTest::mousePress(view_->viewport(), Qt::LeftButton, {}, PointOf(6));
  QTest::mouseMove(view_->viewport(), PointOf(1));
  QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, PointOf(1));
  EXPECT_EQ(e.anchor().m_pos, 1);
  EXPECT_EQ(e.extent().m_pos, 6);
  view_->OnCommand(cmd::kEditCut);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "ne\nt");
  EXPECT_EQ(Text(), "owo\r\nthree");
  // Paste multi-line UTF-8 text: LF becomes CR LF, the text GBK.
  QApplication::clipboard()->setText(QString::fromUtf8("甲\n乙\r\n"));
  e.SetCaret(e.store().GetTextLength());
  CommandState state;
  view_->OnUpdateCommand(cmd::kEditPaste, state);
  EXPECT_TRUE(state.enabled);
  view_->OnCommand(cmd::kEditPaste);
  const std::string expected = "owo\r\nthree" + Gbk("甲") + "\r\n" + Gbk("乙") + "\r\n";
  EXPECT_EQ(Text(), expected);
  EXPECT_EQ(view_->editor().layout().ParagraphCount(), 4);
  // 删除 with a selection, and the commands' state without one.
  e.SelectRange(0, 1);
  view_->OnCommand(cmd::kEditDelete);
  EXPECT_EQ(Text(), expected.substr(1));
  view_->OnUpdateCommand(cmd::kEditCopy, state);
  EXPECT_FALSE(state.enabled);
  view_->OnCommand(cmd::kFileSave);
  EXPECT_EQ(Read(path_), expected.substr(1));
}

TEST_F(EditorViewTest, MarkColoursAndTheCaretArePainted) {
  std::string text(B + 40, 'x');
  text.replace(B + 4, 4, Gbk("错字"));
  host_.marks.SetResults(testing::MakeBlock({{.first = B + 4, .cls = MarkClass::Error, .word = Gbk("错字"), .side = 1}}));
  Open("p.txt", text);
  SourceEditor& e = view_->editor();
  e.SetCaret(B + 4);
  e.EnsureCaretVisible();
  view_->viewport()->update();
  QCoreApplication::processEvents();
  const QRect cells(e.caret_x() + 2, e.caret_y(), 4 * e.char_width() - 2, e.font_height());
  auto red_pixels = [&] {
    const QImage image = view_->viewport()->grab().toImage();
    int red = 0;
    for (int y = cells.top(); y < cells.bottom(); ++y) {
      for (int x = cells.left(); x < cells.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
      }
    }
    return red;
  };
  EXPECT_GT(red_pixels(), 10);
  // The mark cleared: the same line, drawn again, is black.
  host_.marks.SetResults(std::nullopt);
  view_->OnDocumentChanged(change::kResults);
  QCoreApplication::processEvents();
  EXPECT_EQ(red_pixels(), 0);
}

TEST_F(EditorViewTest, ZoomClicksAndTheRightButtonFollowThePageTool) {
  Open("z.txt", "abc");
  host_.mouse_tool = 1;
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(view_->font_height(), 18);
  EXPECT_EQ(host_.font_size, 18);
  EXPECT_EQ(view_->editor().caret_pos(), 0);  // the click zoomed, it placed nothing
  QTest::mouseClick(view_->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(host_.mouse_tool, 0);
}

TEST_F(EditorViewTest, AutoSaveAndFontSizeDialogs) {
  testing::FakePrompter prompter;
  CAutoSaveDlg dialog(10, false, prompter);
  EXPECT_EQ(dialog.minutes_edit()->text(), "");
  dialog.check_box()->click();
  EXPECT_EQ(dialog.minutes_edit()->text(), "10");
  dialog.minutes_edit()->setText("0");
  dialog.accept();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, kAutoSaveRangeText);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.minutes_edit()->setText("45");
  dialog.accept();
  EXPECT_EQ(dialog.m_nMinutes, 45);
  EXPECT_TRUE(dialog.m_bEnabled);

  CEditFontSizeDlg sizes(15);
  EXPECT_EQ(sizes.list()->count(), 14);
  EXPECT_EQ(sizes.selected(), 16);
  CEditFontSizeDlg none(40);
  EXPECT_FALSE(none.selected().has_value());
}

// In a document window.
class EditorPaneTest : public testing::ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.Start({.panes = {.source = MakeSourcePane}, .activate = false})); }
  CChildFrame* Open(const std::string& name) { return program_.OpenSmallPage(name); }

};

TEST_F(EditorPaneTest, ThePlaceholderAsksOnlyOnceTypedInto) {
  CChildFrame* child = Open("nosrc.s2");
  auto* view = qobject_cast<CNewQXView*>(child->GetSourceView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->editor().store().Text(), Gbk("没有小样文件!!!") + "\r\n");
  EXPECT_FALSE(child->document().HasSourceText());
  EXPECT_EQ(view->SaveModified(), PromptAnswer::kYes);
  view->editor().InsertText("x");
  // Closing asks; Cancel keeps the window.
  prompter_.answers = {PromptAnswer::kCancel};
  EXPECT_FALSE(child->close());
  ASSERT_FALSE(prompter_.messages.empty());
  EXPECT_EQ(prompter_.messages.back().text, "小样文件已修改，存盘吗?");
  view->ClearModified();
}

TEST_F(EditorPaneTest, AnAttachedSourceLoadsAndItsCommandsAreEnabled) {
  app_->m_bOpenSample = true;
  dir_.Write("book.txt", "source text\r\n");
  CChildFrame* child = Open("book.s2");
  auto* view = qobject_cast<CNewQXView*>(child->GetSourceView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->editor().store().Text(), "source text\r\n");
  EXPECT_TRUE(child->document().source_open());
  EXPECT_TRUE(child->OnUpdateCommandFrom(Pane::kSource, cmd::kCloseSource).enabled);
  EXPECT_FALSE(child->OnUpdateCommandFrom(Pane::kSource, cmd::kDefineWrongWord).enabled);
  EXPECT_TRUE(FileExists(dir_.File("book.txt.bak")));
  // The context menu comes from the command table, with the window's enabled states.
  const std::vector<SourceMenuEntry> menu = view->host().ContextMenuEntries();
  auto entry = [&](int id) {
    for (const SourceMenuEntry& e : menu) {
      if (e.id == id) return e;
    }
    return SourceMenuEntry{};
  };
  EXPECT_EQ(entry(cmd::kEditCopy).text, "复制");
  EXPECT_FALSE(entry(cmd::kEditCopy).enabled);
  EXPECT_TRUE(entry(cmd::kCloseSource).enabled);
  // Ctrl+C reaches the view through the window's keys.
  child->setFocus();
  view->setFocus();
  view->editor().SelectRange(0, 6);
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "source");
  EXPECT_TRUE(entry(cmd::kEditCut).id == cmd::kEditCut);
  child->OnCommandFrom(Pane::kSource, cmd::kCloseSource);
  EXPECT_FALSE(child->document().HasSourceText());
  EXPECT_EQ(view->editor().store().Text(), Gbk("没有小样文件!!!") + "\r\n");
}

}  // namespace
}  // namespace quorvex
