// The Launcher on Qt: QDesktopServices for files and links, QProcess for the text editor.
#pragma once

#include "platform/launcher.h"

namespace quorvex {

class QtLauncher : public Launcher {
 public:
  Status OpenWithDesktop(const std::string& path_or_link) override;
  Status OpenInTextEditor(const std::string& path) override;
};

}  // namespace quorvex
