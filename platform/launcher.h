// The launcher: hands a file or a link to another program. The Qt implementation is
// QtLauncher (platform/ui/); tests use FakeLauncher.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex {

class Launcher {
 public:
  virtual ~Launcher() = default;

  // Opens a file (a native path) or a link ("http://...", "mailto:...") with the desktop's
  // opener for it.
  virtual Status OpenWithDesktop(const std::string& path_or_link) = 0;
  // Opens a text file in the user's text editor ($VISUAL, else $EDITOR), else with the
  // desktop's opener. The editor is started with an argument list, never through a shell.
  virtual Status OpenInTextEditor(const std::string& path) = 0;
};

// The program and arguments of an editor setting such as "gedit" or "code --wait": words
// split at blanks and tabs, nothing interpreted. Empty when the setting holds no word.
std::vector<std::string> SplitEditorCommand(std::string_view setting);

}  // namespace quorvex
