// Driving a modal dialog that a command opens: the action runs on the dialog once its event
// loop has shown it (looked for every few milliseconds, for at most two seconds).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quorvex::testing {

// Runs `act` on the next modal dialog of type `Dialog` (it should close it).
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> act, int tries_left = 200) {
  QTimer::singleShot(tries_left == 200 ? 0 : 10, [act, tries_left] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      act(*dialog);
    } else if (tries_left > 0) {
      WhenModal<Dialog>(act, tries_left - 1);
    }
  });
}

}  // namespace quorvex::testing

namespace quorvex::testing {

// While it lives, every modal dialog that opens is cancelled at once (for tests that send
// commands without caring for the dialogs they open). `closed()` counts them.
class ModalDialogCanceller {
 public:
  ModalDialogCanceller() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++closed_;
        dialog->reject();
      }
    });
    timer_.start();
  }
  int closed() const { return closed_; }

 private:
  QTimer timer_;
  int closed_ = 0;
};

}  // namespace quorvex::testing
