#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

#include "app/program_folder.h"
#include "app/quorvex_app.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "app/ui/report_pane.h"
#include "app/ui/run_driver.h"
#include "app/ui/source_pane.h"
#include "document/frame_title.h"
#include "lexicon/korv_api.h"
#include "page/glyph_font.h"
#include "page/glyph_font_startup.h"
#include "app/ui/document_windows.h"
#include "platform/settings_ini.h"
#include "platform/ui/qt_launcher.h"
#include "platform/ui/qt_prompter.h"

int main(int argc, char** argv) {
  QApplication qt_app(argc, argv);
  const std::string folder = quorvex::FindProgramFolder(
      QFile::encodeName(QDir::currentPath()).toStdString(),
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(), QUORVEX_DATA_DIR);

  // The glyph fonts and the lexicons are process-wide and read once, before anything draws or
  // checks; a missing file is named and the program goes on with what loaded.
  quorvex::QtPrompter prompter;
  quorvex::LoadGlyphFontsAtStart(quorvex::CGlyphFontSet::Instance(), folder, prompter);
  if (!quorvex::KorvInit(folder).ok()) {
    std::string text;  // every lexicon file that is missing or damaged, one a line
    for (const std::string& line : quorvex::KorvLoadMessages()) text += (text.empty() ? "" : "\n") + line;
    prompter.Message(text, quorvex::kProductCaption, quorvex::PromptButtons::kOk, quorvex::PromptIcon::kWarning);
  }

  quorvex::CQuorvexApp app(folder);
  std::unique_ptr<quorvex::IniSettingsStore> store =
      quorvex::IniSettingsStore::ForUser(quorvex::kSettingsOrganisation, quorvex::kSettingsApplication);
  quorvex::QuorvexShell shell(app, *store, prompter);
  // The source-text pane of every document window is the editor, its report row the report pane.
  quorvex::CChildFrame::SetPaneFactories({.source = quorvex::MakeSourcePane, .report = quorvex::MakeReportPane});
  // Page files named on the command line and chosen in File/Open open as document windows.
  quorvex::DocumentWindows documents(shell, app, prompter);

  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!shell.InitInstance(arguments)) {
    shell.ExitInstance();
    return 1;
  }
  prompter.SetParent(shell.main_frame());
  documents.main_frame();  // File/Open, also when no file was named
  quorvex::QtLauncher launcher;
  shell.main_frame()->SetLauncher(&launcher);
  // Check runs: the check commands of every document window, the batch and the idle driver.
  quorvex::RunDriver runs(app, prompter, documents);
  runs.AttachFrame(shell.main_frame());
  int code = qt_app.exec();
  shell.ExitInstance();
  return code;
}
