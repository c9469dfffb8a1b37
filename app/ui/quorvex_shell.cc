/*
 * Takes the application through start-up and shut-down around its main window. The order in
 * InitInstance() matters: the running application is published and its settings are read before
 * the window is built on it, and a named file is opened before the window is shown.
 */
#include "app/ui/quorvex_shell.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <vector>

#include "app/command_line.h"
#include "document/frame_title.h"
#include "app/quorvex_app.h"
#include "app/ui/main_frame.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"

namespace quorvex {

QuorvexShell::QuorvexShell(CQuorvexApp& app, SettingsStore& store, Prompter& prompter)
    : app_(app), store_(store), prompter_(prompter) {}

// Defined here because the unique_ptr needs the complete CMainFrame type to delete it.
QuorvexShell::~QuorvexShell() = default;

bool QuorvexShell::OpenPlaceholder(const std::string& path) {
  prompter_.Message("此版本还不能打开大样文件：\n" + QFile::decodeName(path.c_str()).toStdString(), kProductCaption,
                    PromptButtons::kOk, PromptIcon::kInformation);
  // True lets start-up go on although no document was opened.
  return true;
}

bool QuorvexShell::InitInstance(const QStringList& arguments) {
  CQuorvexApp::SetRunning(&app_);
  app_.InitFromSettings(store_);

  main_frame_ = std::make_unique<CMainFrame>(app_);

  std::vector<std::string> args;
  for (const QString& a : arguments) args.push_back(QFile::encodeName(a).toStdString());
  if (std::optional<std::string> file = PageFileArgument(args)) {
    // A relative name is resolved against the current directory, since the hook expects an
    // absolute path.
    std::string path = QFile::encodeName(QFileInfo(QFile::decodeName(file->c_str())).absoluteFilePath()).toStdString();
    bool opened = open_document_ ? open_document_(path) : OpenPlaceholder(path);
    if (!opened) return false;
  }

  main_frame_->showMaximized();
  return true;
}

int QuorvexShell::ExitInstance() {
  // A second call does nothing, so the settings are written at most once.
  if (exited_) return 0;
  exited_ = true;
  // Failures at exit are not shown: the old files stay as they were.
  if (Status s = app_.ExitInstance(store_); !s.ok()) qWarning("%s", s.message().c_str());
  // Cleared only while it still points to this application, so another one set since is left in
  // place.
  if (CQuorvexApp::Running() == &app_) CQuorvexApp::SetRunning(nullptr);
  return 0;
}

}  // namespace quorvex
