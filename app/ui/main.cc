#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8("Velmora校对 2004  S2版"));
  window.showMaximized();
  return app.exec();
}
