// Opening page documents in the real main window, offscreen: from the command line and from
// File/Open, every kind of page file (the bundled samples when the build made them, and files
// built here), one window per file, the failure messages, the source text found beside a page
// file, and closing with the results question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/edition.h"
#include "document/frame_title.h"
#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "document/quorvex_doc.h"
#include "app/ui/document_windows.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/settings_ini.h"
#include "proof/chk_file.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/mark_factory.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

QApplication* const g_app = testing::TestApplication();

// A page file of `kind` with a line of text on each of two pages.
std::string BuildPageFile(PageFileKind kind) {
  testing::PageBuilder b(kind);
  EXPECT_TRUE(b.TextLine(200, 300, "校对样张").ok());
  b.PageEnd();
  EXPECT_TRUE(b.TextLine(200, 300, "第二页").ok());
  b.DataEnd();
  return b.Build().bytes;
}

// The page files to open: the bundled samples of the build's program folder, then one built
// file of each kind with the usual extension of the kind.
struct PageFileCase {
  std::string path;
  PageFileKind kind;  // expected; kNotAPageFile: whatever the detection says (samples)
};

class DocOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeDir("program/font");
    dir_.MakeDir("program/apr");
    std::string ver;
    ASSERT_TRUE(EncodeEditionLine("Pro 9", &ver).ok());
    dir_.Write("program/prof/prof.ver", ver);
    app_ = std::make_unique<CQuorvexApp>(dir_.File("program"));
    store_ = std::make_unique<IniSettingsStore>(dir_.File("config/Quorvex.ini"));
    shell_ = std::make_unique<QuorvexShell>(*app_, *store_, prompter_);
    windows_ = std::make_unique<DocumentWindows>(*shell_, *app_, prompter_);
  }
  void TearDown() override {
    if (shell_ && shell_->main_frame()) {
      // Close the windows without questions: nothing here is modified unless a test says so.
      for (CChildFrame* child : windows_->Documents()) child->document().SetModifiedFlag(false);
      shell_->main_frame()->mdiArea()->closeAllSubWindows();
    }
    if (shell_) shell_->ExitInstance();
  }

  bool Start(const QStringList& args) {
    bool ok = shell_->InitInstance(args);
    windows_->main_frame();
    return ok;
  }

  std::vector<PageFileCase> Cases() {
    std::vector<PageFileCase> cases;
    QDir samples(QString::fromUtf8(QUORVEX_DATA_DIR "/samples"));
    for (const QString& name : samples.entryList(QDir::Files, QDir::Name)) {
      std::string path = samples.filePath(name).toStdString();
      // sample.s2 is of kind 0, sample_k<n>.* of kind n.
      const int k = name.startsWith(QStringLiteral("sample_k")) ? name.mid(8, 1).toInt() : 0;
      if (CQuorvexApp::IsPageFile(path)) cases.push_back({path, static_cast<PageFileKind>(k)});
    }
    for (PageFileKind kind : {0, 1, 2, 3, 4, 5, 6, 7}) {
      std::string ext(KindExtension(kind));
      cases.push_back({dir_.Write("books/kind" + std::to_string(kind) + ext, BuildPageFile(kind)), kind});
    }
    return cases;
  }

  testing::TempDir dir_;
  testing::FakePrompter prompter_;
  std::unique_ptr<CQuorvexApp> app_;
  std::unique_ptr<IniSettingsStore> store_;
  std::unique_ptr<QuorvexShell> shell_;
  std::unique_ptr<DocumentWindows> windows_;
};

void ExpectOpened(CChildFrame* child, const PageFileCase& c) {
  ASSERT_NE(child, nullptr) << c.path;
  const CQuorvexDoc& doc = child->document();
  EXPECT_EQ(doc.path(), c.path);
  if (c.kind != kNotAPageFile) {
    EXPECT_EQ(doc.file_kind(), c.kind) << c.path;
  }
  EXPECT_NE(doc.file_kind(), kNotAPageFile) << c.path;
  EXPECT_GE(doc.page_count(), 1) << c.path;
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.current_page(), 0);
  EXPECT_TRUE(child->isVisible());
  EXPECT_NE(child->GetPageView(), nullptr);
  EXPECT_NE(child->GetSourceView(), nullptr);
  EXPECT_NE(child->GetInfoView(), nullptr);
}

TEST_F(DocOpenTest, EveryKindOpensFromTheCommandLine) {
  for (const PageFileCase& c : Cases()) {
    SCOPED_TRACE(c.path);
    TearDown();
    SetUp();
    ASSERT_TRUE(Start({QString::fromStdString(c.path)}));
    std::vector<CChildFrame*> docs = windows_->Documents();
    ASSERT_EQ(docs.size(), 1u);
    ExpectOpened(docs[0], c);
    EXPECT_TRUE(docs[0]->isMaximized());  // a new document window opens maximised
    EXPECT_EQ(shell_->main_frame()->mdiArea()->activeSubWindow(), docs[0]);
    EXPECT_NE(shell_->main_frame()->windowTitle().toStdString().find("★大样:" + c.path + "★"), std::string::npos);
    EXPECT_TRUE(prompter_.messages.empty());
  }
}

TEST_F(DocOpenTest, EveryKindOpensFromFileOpenAndASecondOpenActivatesItsWindow) {
  ASSERT_TRUE(Start({}));
  std::vector<PageFileCase> cases = Cases();
  std::vector<std::string> paths;
  for (const PageFileCase& c : cases) paths.push_back(c.path);

  // The main window's key of File/Open opens the dialog; all files chosen at once.
  QAction* open = nullptr;
  for (QAction* a : shell_->main_frame()->key_actions())
    if (a->data().toInt() == cmd::kFileOpen) open = a;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  prompter_.chosen_files.push_back(paths);
  open->trigger();

  ASSERT_EQ(prompter_.dialogs.size(), 1u);
  const FileDialogRequest& request = prompter_.dialogs[0].request;
  EXPECT_EQ(request.title, "打开");
  EXPECT_EQ(request.default_suffix, "s2");
  ASSERT_EQ(request.filters.size(), 7u);
  EXPECT_EQ(request.filters[0].label, "所有大样文件");
  EXPECT_EQ(request.filters[0].patterns, "*.s2;*.s72;*.ps2;*.s92;*.s2a;*.s2k;*.mps");
  EXPECT_EQ(request.filters[6].label, "所有文件 (*.*)");
  EXPECT_TRUE(prompter_.messages.empty());

  std::vector<CChildFrame*> docs = windows_->Documents();
  ASSERT_EQ(docs.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) ExpectOpened(docs[i], cases[i]);
  // Each window opens maximised; the last one opened is active and stays so.
  EXPECT_TRUE(docs.back()->isMaximized());
  EXPECT_EQ(shell_->main_frame()->mdiArea()->activeSubWindow(), docs.back());

  // Opening the first file again, by another spelling of its path, activates its window.
  prompter_.chosen_files.push_back({QFileInfo(QString::fromStdString(paths[0])).absolutePath().toStdString() +
                                    "/./" + QFileInfo(QString::fromStdString(paths[0])).fileName().toStdString()});
  windows_->OnFileOpen();
  EXPECT_EQ(windows_->Documents().size(), cases.size());
  EXPECT_EQ(shell_->main_frame()->mdiArea()->activeSubWindow(), docs[0]);
  EXPECT_EQ(windows_->OpenDocumentFile(paths[1]), docs[1]);
  EXPECT_EQ(shell_->main_frame()->mdiArea()->activeSubWindow(), docs[1]);
  EXPECT_EQ(windows_->Documents().size(), cases.size());
  EXPECT_TRUE(prompter_.messages.empty());
  // One file chosen: the folder of the next dialog is its folder, separator kept.
  EXPECT_EQ(app_->m_szCurrentDir, QFileInfo(QString::fromStdString(paths[0])).absolutePath().toStdString() + "/./");
}

TEST_F(DocOpenTest, FilesThatAreNoPageFilesAreNamedAndTheOthersStillOpen) {
  ASSERT_TRUE(Start({}));
  const std::string good = dir_.Write("books/a.s2", BuildPageFile(1));
  const std::string word = dir_.Write("books/letter.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  const std::string missing = dir_.File("books/gone.s2");
  prompter_.chosen_files.push_back({word, good, missing});
  windows_->OnFileOpen();
  ASSERT_EQ(windows_->Documents().size(), 1u);
  EXPECT_EQ(windows_->Documents()[0]->document().path(), good);
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[0].text, word + "  文件格式错误");
  EXPECT_EQ(prompter_.messages[1].text, missing + "  文件格式错误");
  EXPECT_EQ(prompter_.messages[0].caption, kProductCaption);
  EXPECT_EQ(prompter_.messages[0].icon, PromptIcon::kError);
  // Several files: the folder without its separator.
  EXPECT_EQ(app_->m_szCurrentDir, dir_.File("books"));

  // Cancel opens nothing; the find-in-page dialog refuses File/Open before any dialog.
  windows_->OnFileOpen();
  EXPECT_EQ(windows_->Documents().size(), 1u);
  app_->m_nFindDlgOpen = 1;
  const size_t dialogs = prompter_.dialogs.size();
  windows_->OnFileOpen();
  EXPECT_EQ(prompter_.dialogs.size(), dialogs);
  EXPECT_EQ(prompter_.messages.back().text, "请先取消查找对话框!");
}

TEST_F(DocOpenTest, ACommandLineFileOfNoKindOpensAsKindFF) {
  // The command line opens without the page-file test: text, a foreign binary file, a file
  // too short for any header and an empty one each open as kind 0xFF, drawn without a message.
  const std::string files[] = {
      dir_.Write("books/notes.txt", "plain words, no page file\r\n"),
      dir_.Write("books/letter.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)),
      dir_.Write("books/short.s2", std::string("\xB1", 1)),
      dir_.Write("books/empty.s2", ""),
  };
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    TearDown();
    SetUp();
    ASSERT_TRUE(Start({QString::fromStdString(path)}));
    std::vector<CChildFrame*> docs = windows_->Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->document().path(), path);
    EXPECT_EQ(docs[0]->document().file_kind(), kNotAPageFile);
    EXPECT_GE(docs[0]->document().page_count(), 1);
    ASSERT_NE(docs[0]->GetPageView(), nullptr);
    docs[0]->GetPageView()->grab();
    EXPECT_TRUE(prompter_.messages.empty());
  }
}

TEST_F(DocOpenTest, AnUnreadablePageFileNamedAtStartEndsStartUpWithTheOpenFailure) {
  const std::string dir_path = dir_.MakeDir("books/folder.s2");
  EXPECT_FALSE(Start({QString::fromStdString(dir_path)}));
  EXPECT_TRUE(windows_->Documents().empty());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "打开文档失败。");
}

// A page file of 2 GiB or more is refused with a message that names it, from the command line
// and from File/Open, before it is read (a sparse file: no disk space is used).
TEST_F(DocOpenTest, APageFileTooLargeForItsOffsetsIsRefusedWithAMessage) {
  const std::string big = dir_.Write("books/big.s2", BuildPageFile(0));
  if (::truncate(big.c_str(), static_cast<off_t>(uint64_t{9} << 28)) != 0)  // 2.25 GiB
    GTEST_SKIP() << "the temporary folder holds no sparse file of 2.25 GiB";
  EXPECT_FALSE(Start({QString::fromStdString(big)}));
  EXPECT_TRUE(windows_->Documents().empty());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, big + "  文件太大（2 GB 或以上），不能打开。");

  TearDown();
  SetUp();
  ASSERT_TRUE(Start({}));
  prompter_.chosen_files.push_back({big});
  windows_->OnFileOpen();
  EXPECT_TRUE(windows_->Documents().empty());
  ASSERT_GE(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, big + "  文件太大（2 GB 或以上），不能打开。");
}

TEST_F(DocOpenTest, TheSourceTextBesideThePageFileShowsInTheSourcePane) {
  // The option "启动时打开小样" on, as the settings hold it at start.
  store_->WriteInt(kSettingsSection, "OpenSample", 1);
  const std::string page = dir_.Write("books/Book.s2", BuildPageFile(1));
  std::string gbk;
  ASSERT_TRUE(gbk::FromUtf8("小样正文", &gbk).ok());
  dir_.Write("books/BOOK.FBD", gbk);
  dir_.Write("books/book.txt", "other");
  ASSERT_TRUE(Start({QString::fromStdString(page)}));
  ASSERT_EQ(windows_->Documents().size(), 1u);
  CChildFrame* child = windows_->Documents()[0];
  const CQuorvexDoc& doc = child->document();
  EXPECT_EQ(doc.source_path(), dir_.File("books/BOOK.FBD"));
  EXPECT_TRUE(doc.source_open());
  EXPECT_FALSE(doc.source_pending());
  auto* source = qobject_cast<QPlainTextEdit*>(child->GetSourceView());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->toPlainText().toStdString(), "小样正文");
  EXPECT_NE(shell_->main_frame()->windowTitle().toStdString().find("☆小样:" + doc.source_path() + "☆"),
            std::string::npos);
}

TEST_F(DocOpenTest, ClosingAskAboutChangedResultsAndCancelKeepsTheWindow) {
  const std::string page = dir_.Write("books/marks.s2", BuildPageFile(1));
  ASSERT_TRUE(Start({QString::fromStdString(page)}));
  CChildFrame* child = windows_->Documents()[0];
  CQuorvexDoc& doc = child->document();
  MarkBlock block = testing::MakeBlock({{100, MarkClass::Error, "ab"}});
  ASSERT_TRUE(doc.marks().SetResults(block));
  doc.SetModifiedFlag(true);

  prompter_.answers = {PromptAnswer::kCancel};
  EXPECT_FALSE(child->close());
  ASSERT_EQ(windows_->Documents().size(), 1u);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "保存 " + page + " 的校对结果吗?");
  EXPECT_EQ(prompter_.messages[0].buttons, PromptButtons::kYesNoCancel);
  EXPECT_EQ(prompter_.messages[0].icon, PromptIcon::kWarning);
  EXPECT_FALSE(FileExists(ChkPathFor(page)));

  // Yes saves the results beside the page file and the window goes.
  prompter_.answers = {PromptAnswer::kYes};
  EXPECT_TRUE(child->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(windows_->Documents().empty());
  OptionalMarkBlock saved = LoadCheckResultsFile(ChkPathFor(page));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->count(), 1);

  // Opening it again reads those results back.
  CChildFrame* again = windows_->OpenDocumentFile(page);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->document().marks().results(), nullptr);
  EXPECT_EQ(again->document().marks().results()->records[0].word, saved->records[0].word);
}

}  // namespace
}  // namespace quorvex
