/*
 * Counts the marks in one pass over the records, then sets their total against the character
 * count.
 */
#include "proof/error_statistics.h"

#include <cstdio>

namespace quorvex {

ErrorStatistics ComputeErrorStatistics(const MarkBlock* results, const CharCounts& chars) {
  ErrorStatistics s;
  if (results) {
    for (const MarkRecord& r : results->records) {
      // Skipped before any counter moves; a valid record of another class still raises
      // total_marks, so errors plus suspects may be less.
      if (r.valid != 1) continue;
      ++s.total_marks;
      if (r.markClass == ClassValue(MarkClass::Error)) ++s.errors;
      if (r.markClass == ClassValue(MarkClass::Suspect)) ++s.suspects;
    }
  }
  s.chinese_chars = chars.wide;
  s.english_chars = chars.narrow;
  s.total_chars = chars.total;
  // 3 marks in 1200 characters give 0.0025.
  const double ratio = s.total_chars > 0 ? static_cast<double>(s.total_marks) / s.total_chars : 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.04f", ratio);
  s.ratio = buf;
  return s;
}

}  // namespace quorvex
