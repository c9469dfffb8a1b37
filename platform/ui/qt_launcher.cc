/*
 * Hands files and links to the desktop, or a file to the editor named in the environment, falling
 * back to the desktop when none is named.
 */
#include "platform/ui/qt_launcher.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <cstdlib>

namespace quorvex {

namespace {
bool LooksLikeLink(const std::string& s) {
  // A scheme of two or more letters before ':' ("http:", "mailto:"); "c:" is a drive.
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = s[i];
    // Digits and "+-." may not come first. A path such as "/tmp/a:b" fails at its "/", so it stays
    // a file.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' ||
                                                                           c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}
}  // namespace

Status QtLauncher::OpenWithDesktop(const std::string& path_or_link) {
  QUrl url = LooksLikeLink(path_or_link) ? QUrl(QString::fromUtf8(path_or_link.c_str()))
                                         : QUrl::fromLocalFile(QFile::decodeName(path_or_link.c_str()));
  if (!QDesktopServices::openUrl(url)) return Status::Error("cannot open " + path_or_link);
  return Status::Ok();
}

Status QtLauncher::OpenInTextEditor(const std::string& path) {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    // The first variable that holds a command decides: when the one in VISUAL fails to start,
    // EDITOR is not tried.
    const char* setting = std::getenv(variable);
    std::vector<std::string> words = SplitEditorCommand(setting ? setting : "");
    if (words.empty()) continue;
    QStringList arguments;
    for (size_t i = 1; i < words.size(); ++i) arguments << QString::fromLocal8Bit(words[i].c_str());
    arguments << QFile::decodeName(path.c_str());
    // Success means only that the editor was started; it runs on its own and is not waited for.
    if (QProcess::startDetached(QString::fromLocal8Bit(words[0].c_str()), arguments)) return Status::Ok();
    return Status::Error("cannot start the editor " + words[0] + " for " + path);
  }
  return OpenWithDesktop(path);
}

}  // namespace quorvex
