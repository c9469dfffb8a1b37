#include "proof/ui/run_idle_driver.h"

#include <QElapsedTimer>

#include "proof/run_idle.h"

namespace quorvex {

RunIdleDriver::RunIdleDriver(RunController& runs, std::function<bool()> take_repaint_pending, QObject* parent)
    : QObject(parent), runs_(runs), take_repaint_pending_(std::move(take_repaint_pending)) {
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &RunIdleDriver::OnIdle);
}

void RunIdleDriver::Wake() {
  if (!timer_.isActive()) timer_.start();
}

void RunIdleDriver::OnIdle() {
  // Inside a finish (a message box of it is open) nothing may step; the end of the run wakes
  // the driver again.
  if (runs_.state() == RunState::kFinishing) {
    timer_.stop();
    return;
  }
  // The repaint flag is only read here, so a repaint waits while a run or batch goes on.
  const bool checking = runs_.checking();
  const bool batch = runs_.batch_check();
  const bool repaint = !checking && !batch && take_repaint_pending_ && take_repaint_pending_();
  switch (DecideIdle(checking, batch, repaint)) {
    case IdleAction::kCheckStep: {
      ++turns_;
      QElapsedTimer slice;
      slice.start();
      do {
        ++steps_;
        runs_.OnCheckStep();
      } while (runs_.checking() && slice.nsecsElapsed() < slice_ns_);
      break;
    }
    case IdleAction::kBatchStep:
      ++turns_;
      runs_.CheckNextDocument();
      break;
    case IdleAction::kRepaint:
      ++turns_;
      if (RunView* view = runs_.run_view()) view->InvalidateView();
      break;
    case IdleAction::kNothing:
      timer_.stop();
      break;
  }
}

}  // namespace quorvex
