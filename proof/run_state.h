// The state of the program's one check run. A run is either a background run, which the idle
// driver advances one step per event-loop turn, or the interactive walk of the full check,
// which the suggestion popup advances one mark at a time. Finishing is the time inside a
// run's finish: message boxes and dialogs shown there run nested event loops, and nothing
// may step, stop or finish the run again meanwhile.
#pragma once

#include <cstdint>

namespace quorvex {

enum class RunState : uint8_t {
  kIdle,       // no run
  kRunning,    // a background run (the idle driver steps it)
  kFinishing,  // a background run inside its finish
  kWalking,    // the interactive walk of the full check
};

}  // namespace quorvex
