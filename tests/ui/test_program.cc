/*
 * Runs a whole program inside one test process. The constructor prepares only the folders and the
 * application object; Start() then builds the settings store, shell, document windows and optional
 * run driver, each taking references to the ones before it. The open helpers write bytes to the
 * scratch folder and load them through the document windows, so they need a successful Start()
 * first. Stop() undoes the start and may be called more than once.
 */
#include "tests/ui/test_program.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>

#include <utility>

#include "document/quorvex_doc.h"
#include "platform/file_io.h"
#include "proof/proof_checker.h"
#include "tests/support/gbk_text.h"
#include "tests/support/page_builder.h"
#include "tests/ui/qt_test_app.h"

namespace quorvex::testing {

TestProgram::TestProgram() {
  TestApplication();
  dir.MakeDir("program/font");
  dir.MakeDir("program/apr");
  app = std::make_unique<CQuorvexApp>(dir.File("program"));
}

TestProgram::~TestProgram() { Stop(); }

bool TestProgram::Start(const Options& options) {
  store = std::make_unique<IniSettingsStore>(dir.File("config/Quorvex.ini"));
  shell = std::make_unique<QuorvexShell>(*app, *store, prompter);
  windows = std::make_unique<DocumentWindows>(*shell, *app, prompter);
  // On failure started_ is still false, so a later Stop() returns at once and ExitInstance() is
  // not called.
  if (!shell->InitInstance({})) {
    ADD_FAILURE() << "the shell did not start";
    return false;
  }
  started_ = true;
  // The factories belong to the class, not to one window, so they are set before any document
  // opens, and Stop() resets them so that the next test does not inherit them.
  CChildFrame::SetPaneFactories(options.panes);
  windows->main_frame();
  if (options.runs) {
    CQuorvexApp* a = app.get();
    CheckLexicon* l = &lexicon;
    runs = std::make_unique<RunDriver>(*app, prompter, *windows, CheckerEngineFactory([a, l] {
                                         CProofChecker::Services s;
                                         s.app = a;
                                         s.lexicon = l;
                                         return s;
                                       }));
    runs->AttachFrame(shell->main_frame());
  }
  shell->main_frame()->resize(options.size);
  if (options.show) {
    shell->main_frame()->showNormal();
    if (options.activate) QApplication::setActiveWindow(shell->main_frame());
  }
  QCoreApplication::processEvents();
  return true;
}

void TestProgram::Stop() {
  if (!started_) return;
  started_ = false;
  // With the modified flag cleared, closing a changed document has no reason to ask about saving.
  for (CChildFrame* child : windows->Documents()) child->document().SetModifiedFlag(false);
  prompter.during = nullptr;
  shell->main_frame()->mdiArea()->closeAllSubWindows();
  QCoreApplication::processEvents();
  runs.reset();
  CChildFrame::ResetPaneFactories();
  shell->ExitInstance();
}

CChildFrame* TestProgram::OpenBytes(const std::string& name, const std::string& bytes) {
  CChildFrame* child = windows->OpenDocumentFile(dir.Write(name, bytes));
  EXPECT_NE(child, nullptr) << name;
  QCoreApplication::processEvents();
  return child;
}

CChildFrame* TestProgram::OpenSmallPage(const std::string& name) {
  PageBuilder b(1);
  EXPECT_TRUE(b.TextLine(200, 300, "正文").ok());
  b.DataEnd();
  return OpenBytes(name, b.Build().bytes);
}

CChildFrame* TestProgram::OpenSample(const std::string& sample, const std::string& name) {
  return OpenBytes(name, SampleBytes(sample));
}

std::string TestProgram::SampleBytes(const std::string& sample) {
  std::string bytes;
  // EXPECT_TRUE does not end the test: after a failed read the caller still gets a string.
  EXPECT_TRUE(ReadFileToString(std::string(QUORVEX_DATA_DIR) + "/samples/" + sample, &bytes).ok()) << sample;
  return bytes;
}

void TestProgram::AddSampleWrongWords() {
  // The first element spells out std::pair so that the list's type can be deduced; the other
  // braces take that type.
  for (auto [w, s] : {std::pair{"按步就班", "按部就班"}, {"迫不急待", "迫不及待"}, {"再接再励", "再接再厉"}})
    lexicon.AddWord(Gbk(w), 1, {Gbk(s)});
}

}  // namespace quorvex::testing
