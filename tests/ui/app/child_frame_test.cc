// The document window with real widgets, offscreen: its rows and columns at creation and when
// the windows are laid out, and commands reaching the pane that handles them from whichever
// pane has the focus, by key and from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>

#include "app/edition.h"
#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/child_frame_placeholder.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "app/ui/source_pane.h"
#include "document/quorvex_doc.h"
#include "editor/ui/new_qx_view.h"
#include "app/ui/document_windows.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "platform/settings_ini.h"
#include "proof/chk_file.h"
#include "page/ui/print_dialog.h"
#include "tests/ui/pdf_print.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/test_program.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

class ChildFrameTest : public testing::ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.Start()); }

  CChildFrame* Open(const std::string& name) { return program_.OpenSmallPage(name); }

  static PlaceholderPane* Page(CChildFrame* f) { return dynamic_cast<PlaceholderPane*>(f->PaneWidget(Pane::kPage)); }
  static PlaceholderPane* Report(CChildFrame* f) { return dynamic_cast<PlaceholderPane*>(f->GetInfoView()); }
  static PlaceholderSourcePane* Source(CChildFrame* f) {
    return dynamic_cast<PlaceholderSourcePane*>(f->GetSourceView());
  }

};

TEST_F(ChildFrameTest, ANewWindowShowsThePageViewAloneAndLayingOutFollowsTheDocument) {
  CChildFrame* child = Open("a.s2");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetPageView(), nullptr);  // the page view itself
  const QSize client = child->widget()->size();
  ASSERT_GT(client.height(), 100);
  // Opened maximised, the frames are laid out: without the report and a source text the page
  // row and column ask for more than the whole client.
  EXPECT_TRUE(child->isMaximized());
  EXPECT_EQ(child->row_splitter()->first_pane().minimum, 5);
  EXPECT_GT(child->row_splitter()->first_pane().ideal, client.height());
  EXPECT_GT(child->column_splitter()->first_pane().ideal, client.width());
  EXPECT_EQ(child->row_splitter()->sizes()[1], 0);     // report row out of sight
  EXPECT_EQ(child->column_splitter()->sizes()[1], 0);  // source column closed

  // The report shown and a source text attached: two thirds for the page row and column.
  CQuorvexDoc& doc = child->document();
  doc.SetReportShown(true);
  doc.SetSourcePath("/x.fbd");
  EXPECT_EQ(CChildFrame::LayoutAllFrames(shell_->main_frame()->mdiArea()), 0);
  EXPECT_EQ(child->row_splitter()->first_pane(), (PaneExtent{2 * client.height() / 3, 5}));
  EXPECT_EQ(child->column_splitter()->first_pane(), (PaneExtent{2 * client.width() / 3, 10}));
  EXPECT_EQ(child->row_splitter()->sizes()[0], 2 * client.height() / 3);
  EXPECT_GT(child->row_splitter()->sizes()[1], 0);
  EXPECT_GT(child->column_splitter()->sizes()[1], 0);

  // Maximising lays out every window: the second window's report stays hidden.
  CChildFrame* second = Open("b.s2");
  second->showMaximized();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const QSize big = second->widget()->size();
  EXPECT_EQ(second->row_splitter()->first_pane(), (PaneExtent{big.height() + 600, 5}));
  EXPECT_EQ(second->column_splitter()->first_pane(), (PaneExtent{big.width() + 400, 5}));
  EXPECT_EQ(second->row_splitter()->sizes()[1], 0);
  EXPECT_EQ(child->row_splitter()->first_pane().minimum, 5);  // the first window was laid out too
}

TEST_F(ChildFrameTest, CommandsReachTheirPaneWhicheverPaneHasTheFocus) {
  // A page pane that records what reaches it, in place of the page view.
  CChildFrame::SetPaneFactories({[](CChildFrame&, CQuorvexDoc&) -> PaneView {
                                   return new PlaceholderPane(Pane::kPage, {800, 500}, "page");
                                 },
                                 {}, {}});
  CChildFrame* child = Open("c.s2");
  ASSERT_NE(child, nullptr);
  Source(child)->setFocus();
  ASSERT_EQ(child->FocusPane(), Pane::kSource);
  child->OnCommand(cmd::kFirstPage);  // "首页" from the source text: the page view acts
  EXPECT_EQ(Page(child)->received(), (std::vector<int>{cmd::kFirstPage}));
  EXPECT_TRUE(Source(child)->received().empty());

  Page(child)->setFocus();
  ASSERT_EQ(child->FocusPane(), Pane::kPage);
  child->OnCommand(cmd::kFindInSource);  // "查找(小样中)" from the page view: the source view acts
  EXPECT_EQ(Source(child)->received(), (std::vector<int>{cmd::kFindInSource}));
  // Its menu item is enabled as the source view says: not without a source text.
  EXPECT_FALSE(child->OnUpdateCommand(cmd::kCloseSource).enabled);
  child->document().SetSourcePath("/x.fbd");
  EXPECT_TRUE(child->OnUpdateCommand(cmd::kCloseSource).enabled);
  // The source view disables the marking commands while it has the focus.
  EXPECT_FALSE(child->OnUpdateCommandFrom(Pane::kSource, cmd::kDefineWrongWord).enabled);
  EXPECT_TRUE(child->OnUpdateCommandFrom(Pane::kReport, cmd::kDefineWrongWord).enabled);

  // F8 in the report pane checks the page file; the plain key "+" zooms from the report pane
  // but is typing in the source text.
  Report(child)->setFocus();
  QTest::keyClick(Report(child), Qt::Key_F8);
  QTest::keyClick(Report(child), Qt::Key_Plus);
  Source(child)->setFocus();
  QTest::keyClick(Source(child), Qt::Key_Plus);
  EXPECT_EQ(Page(child)->received(), (std::vector<int>{cmd::kFirstPage, cmd::kCheckCurrentFile, cmd::kZoomIn}));
  // The arrow keys stay in the pane that has the focus.
  QTest::keyClick(Source(child), Qt::Key_Up);
  EXPECT_EQ(Source(child)->received().back(), cmd::kKeyUp);

  // Ctrl+S in the page view saves the document's results.
  ASSERT_TRUE(child->document().marks().SetResults(testing::MakeBlock({{40}})));
  Page(child)->setFocus();
  QTest::keyClick(Page(child), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(FileExists(ChkPathFor(child->document().path())));
}

TEST_F(ChildFrameTest, ThePageViewTurnsPagesByKeyAndFromTheSourcePane) {
  testing::PageBuilder b(1);
  for (const char* text : {"第一页", "第二页", "第三页"}) {
    ASSERT_TRUE(b.TextLine(200, 300, text).ok());
    b.PageEnd();
  }
  b.DataEnd();
  CChildFrame* child = windows_->OpenDocumentFile(dir_.Write("pages.s2", b.Build().bytes));
  ASSERT_NE(child, nullptr);
  QCoreApplication::processEvents();
  CQuorvexView* view = child->GetPageView();
  ASSERT_NE(view, nullptr);
  CQuorvexDoc& doc = child->document();
  ASSERT_EQ(doc.page_count(), 3);
  view->setFocus();
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);  // the last page
  EXPECT_EQ(doc.current_page(), 2);
  // "首页" chosen while the source text has the focus turns the page view's page.
  child->GetSourceView()->setFocus();
  ASSERT_EQ(child->FocusPane(), Pane::kSource);
  child->OnCommand(cmd::kFirstPage);
  EXPECT_EQ(doc.current_page(), 0);
  // "下一页" from the report pane is enabled as the page view says.
  EXPECT_TRUE(child->OnUpdateCommandFrom(Pane::kReport, cmd::kNextPage).enabled);
  EXPECT_FALSE(child->OnUpdateCommandFrom(Pane::kReport, cmd::kPrevPage).enabled);
}

TEST_F(ChildFrameTest, ClosingTheMainWindowAsksEachDocumentAndCancelKeepsItOpen) {
  CChildFrame* child = Open("d.s2");
  ASSERT_NE(child, nullptr);
  child->document().SetModifiedFlag(true);
  prompter_.answers = {PromptAnswer::kCancel};
  EXPECT_FALSE(shell_->main_frame()->close());
  EXPECT_EQ(windows_->Documents().size(), 1u);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  prompter_.answers = {PromptAnswer::kNo};
  EXPECT_TRUE(shell_->main_frame()->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(windows_->Documents().empty());
}

// A pane that records what the window asks of it, as any view of a pane would be asked.
class RecordingPane : public PlaceholderPane {
 public:
  RecordingPane(Pane pane, std::vector<std::string>* log) : PlaceholderPane(pane, {400, 300}, "pane"), log_(log) {}
  ~RecordingPane() override { log_->push_back(Name() + " gone"); }
  void OnInitialUpdate() override { log_->push_back(Name() + " initial update"); }
  PromptAnswer SaveModified() override {
    log_->push_back(Name() + " save?");
    return answer;
  }
  void ClearModified() override { log_->push_back(Name() + " cleared"); }
  void OnDocumentChanged(DocumentChanges changes) override {
    log_->push_back(Name() + " changed " + std::to_string(changes));
  }
  PromptAnswer answer = PromptAnswer::kCancel;

 private:
  std::string Name() const { return pane() == Pane::kPage ? "page" : pane() == Pane::kSource ? "source" : "report"; }
  std::vector<std::string>* log_;
};

TEST_F(ChildFrameTest, EveryPaneIsToldOfTheFirstShowingAndOfChangesAndTheSourcePaneIsAskedBeforeClosing) {
  std::vector<std::string> log;
  RecordingPane* source = nullptr;
  auto make = [&log](Pane pane) {
    return [&log, pane](CChildFrame&, CQuorvexDoc&) -> PaneView { return new RecordingPane(pane, &log); };
  };
  CChildFrame::PaneFactories factories{make(Pane::kPage), make(Pane::kSource), make(Pane::kReport)};
  factories.source = [&log, &source](CChildFrame&, CQuorvexDoc&) -> PaneView {
    source = new RecordingPane(Pane::kSource, &log);
    return source;
  };
  CChildFrame::SetPaneFactories(factories);
  CChildFrame* child = Open("e.s2");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(child->PaneTarget(Pane::kSource), source);
  EXPECT_EQ(log, (std::vector<std::string>{"page initial update", "source initial update", "report initial update"}));

  log.clear();
  child->document().SetCurrentPage(0);  // no change: nobody told
  child->document().SetReportShown(true);
  const std::string layout = " changed " + std::to_string(change::kLayout);
  EXPECT_EQ(log, (std::vector<std::string>{"page" + layout, "source" + layout, "report" + layout}));

  // Closing asks the source pane first (only while a source text is open); Cancel keeps the
  // window, Yes clears the pane's modified state and the window closes, its panes unhooked.
  log.clear();
  child->document().SetSourceOpen(true);
  log.clear();
  EXPECT_FALSE(child->close());
  EXPECT_EQ(log, std::vector<std::string>{"source save?"});
  log.clear();
  source->answer = PromptAnswer::kYes;
  EXPECT_TRUE(child->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(log.size(), 5u);  // the panes go in the widgets' own order
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2), (std::vector<std::string>{"source save?", "source cleared"}));
  std::sort(log.begin() + 2, log.end());
  EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.end()), (std::vector<std::string>{"page gone", "report gone", "source gone"}));
  EXPECT_TRUE(windows_->Documents().empty());
}

TEST_F(ChildFrameTest, EachPaneHandlesEveryCommandThatRoutingSendsIt) {
  // The panes of the program's windows: the page view, the source-text view, the report pane.
  CChildFrame::SetPaneFactories({.source = MakeSourcePane});
  // "打印" asks for a printer: the dialog answers Cancel without showing itself.
  testing::PdfPrintDialog no_printer("");
  no_printer.cancel = true;
  ScopedPrintDialogRunner print_dialog(&no_printer);
  CChildFrame* child = Open("f.s2");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetPageView(), nullptr);
  ASSERT_NE(qobject_cast<CNewQXView*>(child->GetSourceView()), nullptr);
  // A command that opens a modal dialog gets it closed at once.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(5);
  int routed = 0;
  testing::ModalDialogCanceller dialogs;  // the commands that open a dialog
  for (const CommandSpec& c : CommandTable()) {
    for (Pane focus : {Pane::kPage, Pane::kSource, Pane::kReport}) {
      const CommandRoute route = RouteCommand(focus, c.id);
      if (route.kind != CommandRoute::kPane) continue;
      ++routed;
      DocumentPane* pane = child->PaneTarget(route.pane);
      ASSERT_NE(pane, nullptr);
      EXPECT_TRUE(pane->OnCommand(c.id)) << c.id << " from pane " << static_cast<int>(focus) << " to pane "
                                         << static_cast<int>(route.pane);
    }
  }
  EXPECT_GT(routed, 150);
  // A command that is not the page view's own is not handled there.
  EXPECT_FALSE(child->PaneTarget(Pane::kPage)->OnCommand(cmd::kFileOpen));
  EXPECT_FALSE(child->PaneTarget(Pane::kPage)->OnCommand(cmd::kEditCopy));
}

}  // namespace
}  // namespace quorvex
