#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

#include "app/program_folder.h"
#include "app/quorvex_app.h"
#include "app/ui/main_frame.h"
#include "app/ui/quorvex_shell.h"
#include "platform/settings_ini.h"
#include "platform/ui/qt_prompter.h"

int main(int argc, char** argv) {
  QApplication qt_app(argc, argv);
  const std::string folder = quorvex::FindProgramFolder(
      QFile::encodeName(QDir::currentPath()).toStdString(),
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(), QUORVEX_DATA_DIR);

  quorvex::CQuorvexApp app(folder);
  std::unique_ptr<quorvex::IniSettingsStore> store =
      quorvex::IniSettingsStore::ForUser(quorvex::kSettingsOrganisation, quorvex::kSettingsApplication);
  quorvex::QtPrompter prompter;
  quorvex::QuorvexShell shell(app, *store, prompter);

  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!shell.InitInstance(arguments)) {
    shell.ExitInstance();
    return 1;
  }
  prompter.SetParent(shell.main_frame());
  int code = qt_app.exec();
  shell.ExitInstance();
  return code;
}
