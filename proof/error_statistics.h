// The statistics of "错误/字数统计": the marks of the results block by class against the
// characters of the page text, and their ratio.
#pragma once

#include <cstdint>
#include <string>

#include "page/text_reader.h"
#include "proof/mark_block.h"

namespace quorvex {

struct ErrorStatistics {
  int32_t errors = 0;       // valid records of class Error (标红)
  int32_t suspects = 0;     // valid records of class Suspect (标粉)
  int32_t total_marks = 0;  // every valid record
  int32_t chinese_chars = 0;
  int32_t english_chars = 0;
  int32_t total_chars = 0;
  std::string ratio;        // total marks / total characters, four decimals
};

// The statistics of `results` (may be absent) over `chars`. Records are counted by their own
// class, deactivated ones left out; a text without characters gives the ratio 0.0000.
ErrorStatistics ComputeErrorStatistics(const MarkBlock* results, const CharCounts& chars);

}  // namespace quorvex
