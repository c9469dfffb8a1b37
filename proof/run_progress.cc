#include "proof/run_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvex {

namespace {

// Seconds left are shown as whole minutes and seconds; beyond a hundred days they say nothing.
constexpr double kMaxRemainingSeconds = 100.0 * 24 * 3600;

Progress Finish(float f, int64_t chars, uint32_t elapsed_ms) {
  Progress p;
  p.fraction = f;
  // A step within the first millisecond counts as one millisecond.
  const uint32_t t = std::max<uint32_t>(elapsed_ms, 1);
  const float r = static_cast<float>(chars) * f / static_cast<float>(t);  // characters per ms
  double remaining = 0;
  if (r > 0 && std::isfinite(r)) remaining = (1.0f - f) * static_cast<float>(chars) / r * 0.001;
  if (!std::isfinite(remaining) || remaining < 0) remaining = 0;
  p.remaining_s = static_cast<int>(std::min(remaining, kMaxRemainingSeconds));
  // In double: the single-precision 0.01 shows as 0 per cent.
  p.percent = static_cast<int>(static_cast<double>(f) * 100.0);
  p.speed = std::isfinite(r) ? static_cast<double>(r) * 360.0 : 0.0;
  return p;
}

// A fraction that is not above 0 (also NaN) becomes `floor`; above 1 it is 1.
float Bounded(float f, float floor) {
  if (!(f > 0)) return floor;
  return std::min(f, 1.0f);
}

}  // namespace

std::string Progress::Text() const {
  char buffer[128];
  if (remaining_s < 60) {
    std::snprintf(buffer, sizeof buffer, "%.2f万字/小时,完成%d%%,剩余%d秒", speed, percent, remaining_s);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f万字/小时,完成%d%%,剩余%d分%d秒", speed, percent, remaining_s / 60,
                  remaining_s % 60);
  }
  return buffer;
}

Progress PageProgress(const ProgressInput& in, float last_fraction) {
  float f;
  if (in.position == 0) {
    f = std::isfinite(last_fraction) ? std::clamp(last_fraction, 0.0f, 1.0f) : 0.0f;
  } else if (in.length > in.start) {
    f = Bounded(static_cast<float>(in.position - in.start) / static_cast<float>(in.length - in.start), in.floor);
  } else {
    // Nothing lies after the start: a step is at the end.
    f = in.position >= in.start ? 1.0f : in.floor;
  }
  return Finish(f, in.chars, in.elapsed_ms);
}

Progress SourceProgress(int caret_line, int line_count, int64_t chars, uint32_t elapsed_ms) {
  const int lines = std::max(line_count, 1);
  const float f = Bounded(static_cast<float>(caret_line) / static_cast<float>(lines), 0.01f);
  return Finish(f, chars, elapsed_ms);
}

}  // namespace quorvex
