// Start-up and shut-down of the application shell with its real main window, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QSettings>

#include <string>

#include "app/edition.h"
#include "document/frame_title.h"
#include "app/quorvex_app.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "platform/file_io.h"
#include "platform/settings_ini.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex {
namespace {

// Starts and ends the application shell in a temporary program folder and checks the main window,
// the prompts and the files left behind. The fixture lays out the folder with a valid edition
// file; each test then builds an app, a settings store and a shell on it, calls InitInstance,
// looks at the state and calls ExitInstance. The settings and the user library file are checked
// after the exit. The fake prompter records messages, so a silent start can be told from one that
// reported something.
QApplication* const g_app = testing::TestApplication();

class AppShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    dir_.MakeDir("program/font");
    dir_.MakeDir("program/apr");
    std::string ver;
    // The edition file is stored encoded, so the plain text goes through the program's own
    // encoder; the title test later expects "Pro 9" back from it.
    ASSERT_TRUE(EncodeEditionLine("Pro 9", &ver).ok());
    dir_.Write("program/prof/prof.ver", ver);
  }
  std::string Program() const { return dir_.File("program"); }
  std::string Ini() const { return dir_.File("config/Quorvex.ini"); }

  testing::TempDir dir_;
  testing::FakePrompter prompter_;
};

TEST_F(AppShellTest, StartsMaximisedWithTheFrameTitleAndWritesEverythingAtExit) {
  CQuorvexApp app(Program());
  IniSettingsStore store(Ini());
  // Declared after the app and the store, so it is destroyed before them.
  QuorvexShell shell(app, store, prompter_);
  ASSERT_TRUE(shell.InitInstance({}));
  CMainFrame* frame = shell.main_frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(CQuorvexApp::Running(), &app);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_EQ(frame->windowTitle().toStdString(), kFrameBaseTitle);  // no document: the frame's own title
  EXPECT_NE(frame->mdiArea(), nullptr);
  EXPECT_TRUE(prompter_.messages.empty());

  // With a document window active, the title carries the edition and the file's path.
  frame->SetDocumentTitleSource([](QMdiSubWindow*) {
    return std::optional<CMainFrame::DocumentTitle>({"/books/第一章.s2", ""});
  });
  // The MDI area takes ownership of the bare widget through its subwindow, so nothing here deletes
  // it.
  QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(new QWidget);
  sub->show();
  frame->mdiArea()->setActiveSubWindow(sub);
  frame->OnUpdateFrameTitle();
  EXPECT_EQ(frame->windowTitle().toStdString(),
            "Velmora校对 2004  S2版  Pro 9     ★大样:/books/第一章.s2★");

  // Changed only after start-up, so finding 20 in the ini shows that the exit writes the app's
  // current fields.
  app.m_nEditorFontSize = 20;
  EXPECT_EQ(shell.ExitInstance(), 0);
  EXPECT_EQ(CQuorvexApp::Running(), nullptr);
  QSettings written(QString::fromStdString(Ini()), QSettings::IniFormat);
  written.beginGroup("EnvDescription");
  // An exact count: a setting added to or dropped from this group has to change it.
  EXPECT_EQ(written.childKeys().size(), 25);
  EXPECT_EQ(written.value("NewQxFontSize").toInt(), 20);
  EXPECT_TRUE(FileExists(Program() + "/_usr_add."));
}

TEST_F(AppShellTest, ACommandLineFileIsHandedOnAndTheProgramGoesOn) {
  const std::string text_file = dir_.Write("notes.txt", "not a page file at all\n");
  const std::string empty_file = dir_.Write("empty.s2", "");
  for (const std::string& file : {text_file, empty_file, dir_.File("missing.s2")}) {
    testing::FakePrompter prompter;
    CQuorvexApp app(Program());
    // The name comes from the length of the path, not of the contents: notes.txt, empty.s2 and
    // missing.s2 have 9, 8 and 10 characters, so each round gets its own ini.
    IniSettingsStore store(dir_.File("config/" + std::to_string(file.size()) + ".ini"));
    QuorvexShell shell(app, store, prompter);
    // The switch before the path must not be taken for a file: one message is expected, and it
    // names the path.
    ASSERT_TRUE(shell.InitInstance({"-style", QString::fromStdString(file)})) << file;
    EXPECT_TRUE(shell.main_frame()->isMaximized()) << file;
    ASSERT_EQ(prompter.messages.size(), 1u) << file;
    EXPECT_NE(prompter.messages[0].text.find(file), std::string::npos) << prompter.messages[0].text;
    EXPECT_EQ(prompter.messages[0].caption, kProductCaption);
    shell.ExitInstance();
  }

  // A document layer that opens the file gets its absolute path; one that fails ends start-up.
  for (bool opens : {true, false}) {
    CQuorvexApp app(Program());
    IniSettingsStore store(dir_.File(opens ? "config/opens.ini" : "config/fails.ini"));
    testing::FakePrompter prompter;
    QuorvexShell shell(app, store, prompter);
    std::string asked;
    shell.SetOpenDocumentHook([&](const std::string& path) {
      asked = path;
      return opens;
    });
    // The hook's result becomes the result of InitInstance, and a refusal adds no message of the
    // shell's own.
    EXPECT_EQ(shell.InitInstance({QString::fromStdString(text_file)}), opens);
    EXPECT_EQ(asked, text_file);
    EXPECT_TRUE(prompter.messages.empty());
    shell.ExitInstance();
  }
}

TEST_F(AppShellTest, BrokenDataFilesAndSettingsGiveDefaultsWithoutAMessage) {
  // The section header lacks its closing bracket, so CheckSpeed=2 must not get through; the value
  // stays 1.
  const std::string broken_ini = "[EnvDescription\nCheckSpeed=2\n";
  dir_.Write("config/Quorvex.ini", broken_ini);
  dir_.Write("program/_usr_add.", "\x05\x00");
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once;
  // 8 counts the seven bytes written out and the literal's terminating zero.
  dir_.Write("program/CZ/KBASE.DEF", std::string("\x00\xFF\"\r\n\"\x81", 8) + std::string(5000, '"'));
  dir_.Write("program/apr/leader.str", "\r\n\r\n\n");
  // Replaces the valid edition file from SetUp, hence the empty edition text below.
  dir_.Write("program/prof/prof.ver", "\r");
  CQuorvexApp app(Program());
  IniSettingsStore store(Ini());
  QuorvexShell shell(app, store, prompter_);
  ASSERT_TRUE(shell.InitInstance({}));
  app.LoadLeaderList();
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_EQ(app.m_nCheckSpeed, 1);
  EXPECT_TRUE(app.m_userLibs.empty());
  EXPECT_EQ(app.m_nUserLibInUse, -1);
  EXPECT_EQ(app.m_nKBaseCount, 0);
  EXPECT_EQ(app.m_nLeaders, 0);
  EXPECT_EQ(app.m_szEditionText, "");
  EXPECT_EQ(shell.main_frame()->windowTitle().toStdString(), kFrameBaseTitle);
  shell.ExitInstance();
  std::string after;
  ASSERT_TRUE(ReadFileToString(Ini(), &after).ok());
  EXPECT_EQ(after, broken_ini);  // the settings the user had are not written over
  EXPECT_TRUE(prompter_.messages.empty());
}

}  // namespace
}  // namespace quorvex
