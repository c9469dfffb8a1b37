// The idle driver: a zero-interval timer that, while there is work, performs the action of
// DecideIdle in each event-loop turn (steps of the background run, a step of the batch, or the
// pending repaint) and stops itself when there is none, so an idle program never spins.
// Wake() starts it again; the run controller calls it when a run or a batch starts.
//
// A turn of the event loop costs about as much as an engine step that finds a mark at once,
// so a turn performs steps until it has used its slice (one step at least, and always whole
// steps): the events of the user wait at most a slice and a step, and the run costs little
// more than its checker. A slice of 0 gives exactly one step per turn.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "proof/run_controller.h"

namespace quorvex {

class RunIdleDriver : public QObject {
  Q_OBJECT

 public:
  // `repaint_pending` reads and clears m_bRepaintPending (none: never pending); `runs`
  // outlives the driver.
  RunIdleDriver(RunController& runs, std::function<bool()> take_repaint_pending = {}, QObject* parent = nullptr);

  static constexpr int kDefaultSliceMicros = 1000;

  void Wake();
  bool active() const { return timer_.isActive(); }
  void set_slice_micros(int micros) { slice_ns_ = static_cast<qint64>(micros) * 1000; }
  // Idle turns that did something, and the run steps performed, since the driver was made.
  long turns() const { return turns_; }
  long steps() const { return steps_; }

 private:
  void OnIdle();
  bool RepaintPending() const;

  RunController& runs_;
  std::function<bool()> take_repaint_pending_;
  QTimer timer_;
  qint64 slice_ns_ = static_cast<qint64>(kDefaultSliceMicros) * 1000;
  long turns_ = 0;
  long steps_ = 0;
};

}  // namespace quorvex
