// The progress of a background run: the fraction done, the speed in units of 10,000
// characters per hour and the time left, as the progress window shows them after every step.
//
// Outside values never make the arithmetic fail: a run that starts at or past the end of the
// text, a step within the run's first millisecond, a text of no characters and positions
// outside the text all give a fraction in [0, 1] and finite, bounded numbers.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

struct ProgressInput {
  int32_t position = 0;      // byte offset the step reached (page pass); 0: keep the last fraction
  int32_t start = 0;         // m_nCheckStart
  int32_t length = 0;        // the page memory's length in bytes
  float floor = 0.01f;       // the fraction shown at or before the start (0.001 for new words)
  int64_t chars = 0;         // characters of the run (m_nRunChars, or the source text's)
  uint32_t elapsed_ms = 0;   // since the run started
};

struct Progress {
  float fraction = 0;   // 0 .. 1, also the new LastProgressFraction
  int percent = 0;      // whole percent, truncated
  double speed = 0;     // 10,000 characters per hour
  int remaining_s = 0;  // seconds left, truncated

  // "%.2f万字/小时,完成%d%%,剩余%d秒", or "...剩余%d分%d秒" from 60 seconds on (made when
  // shown, not at every step).
  std::string Text() const;
};

// The page pass (every kind but find-all in the source text). `last_fraction` is the fraction
// of the previous step, shown again for a step at position 0.
Progress PageProgress(const ProgressInput& in, float last_fraction);
// The source pass of find-all: the source view's caret line over its line count.
Progress SourceProgress(int caret_line, int line_count, int64_t chars, uint32_t elapsed_ms);

}  // namespace quorvex
