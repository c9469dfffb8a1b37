// The one QApplication of the UI test program: made on first use (offscreen unless the
// environment names a platform) and kept for the whole run, whichever test comes first.
#pragma once

#include <QApplication>

namespace quorvex::testing {

inline QApplication* TestApplication() {
  static QApplication* app = [] {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "ui_tests";
    static char* argv[] = {arg0, nullptr};
    return new QApplication(argc, argv);
  }();
  return app;
}

}  // namespace quorvex::testing
