// The program with its main window, for UI tests: a scratch program folder and settings file,
// the application object, the shell with its main window, the document windows and, when
// asked, a run driver whose checkers read a fake lexicon. Set up `app` and `lexicon` between
// construction and Start(); Stop() (or the destructor) closes every window unsaved.
#pragma once

#include <gtest/gtest.h>

#include <QSize>

#include <memory>
#include <string>

#include "app/quorvex_app.h"
#include "app/ui/child_frame.h"
#include "app/ui/document_windows.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "app/ui/run_driver.h"
#include "platform/settings_ini.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/fake_run.h"
#include "tests/support/temp_dir.h"

namespace quorvex::testing {

class TestProgram {
 public:
  struct Options {
    bool runs = false;                        // a run driver over `lexicon`
    CChildFrame::PaneFactories panes = {};    // panes of the document windows (empty: built-in)
    QSize size{1200, 900};
    bool show = true;                         // show the main window
    bool activate = true;                     // make the shown main window the active window
  };

  TestProgram();  // the program folder (font/, apr/) and the application object
  ~TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  // Starts the shell and shows the main window; false (a test failure) when start-up fails.
  bool Start(const Options& options);
  bool Start() { return Start(Options{}); }
  void Stop();

  CMainFrame* main_frame() const { return shell->main_frame(); }
  // Opens `bytes` written as `name` under the scratch folder; a test failure when it fails.
  CChildFrame* OpenBytes(const std::string& name, const std::string& bytes);
  // A one-page file whose only line is "正文".
  CChildFrame* OpenSmallPage(const std::string& name);
  // A bundled sample (data/samples/<sample>) copied to `name`.
  CChildFrame* OpenSample(const std::string& sample, const std::string& name);
  static std::string SampleBytes(const std::string& sample);
  // The sample book's planted wrong words (按步就班, 迫不急待, 再接再励) with their corrections.
  void AddSampleWrongWords();

  TempDir dir;
  ReentrantPrompter prompter;
  FakeLexicon lexicon;
  std::unique_ptr<CQuorvexApp> app;
  std::unique_ptr<IniSettingsStore> store;
  std::unique_ptr<QuorvexShell> shell;
  std::unique_ptr<DocumentWindows> windows;
  std::unique_ptr<RunDriver> runs;

 private:
  bool started_ = false;
};

// A fixture over one program, with the names the UI tests use; SetUp starts it as each test
// needs, TearDown stops it.
class ProgramTest : public ::testing::Test {
 protected:
  void TearDown() override { program_.Stop(); }

  TestProgram program_;
  TempDir& dir_ = program_.dir;
  ReentrantPrompter& prompter_ = program_.prompter;
  FakeLexicon& lexicon_ = program_.lexicon;
  std::unique_ptr<CQuorvexApp>& app_ = program_.app;
  std::unique_ptr<QuorvexShell>& shell_ = program_.shell;
  std::unique_ptr<DocumentWindows>& windows_ = program_.windows;
  std::unique_ptr<RunDriver>& runs_ = program_.runs;
};

}  // namespace quorvex::testing
