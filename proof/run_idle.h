// The idle driver's decision: what one idle turn of the event loop does. Exactly one of a step
// of the background run, a step of the batch, a pending repaint, or nothing; the driver runs
// only while the answer is not kNothing.
#pragma once

#include <cstdint>

namespace quorvex {

enum class IdleAction : uint8_t { kNothing, kCheckStep, kBatchStep, kRepaint };

// `checking`: a background run wants steps; `batch`: a batch check is under way;
// `repaint_pending`: m_bRepaintPending of the application.
constexpr IdleAction DecideIdle(bool checking, bool batch, bool repaint_pending) {
  if (checking) return IdleAction::kCheckStep;
  if (batch) return IdleAction::kBatchStep;
  if (repaint_pending) return IdleAction::kRepaint;
  return IdleAction::kNothing;
}

}  // namespace quorvex
