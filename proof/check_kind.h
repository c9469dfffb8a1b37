// The kinds of check run (the application's m_nCheckKind).
#pragma once

#include <cstdint>

namespace quorvex {

enum class CheckKind : uint16_t {
  Full = 0,
  Punctuation = 1,
  MeasurementSymbols = 2,
  RepeatedSentences = 3,
  NewWords = 4,
  BatchFind = 5,
  FindAllInPage = 6,
  FindAllInSource = 7,
  ContentsPrepass = 8,
  Contents = 9,
  Titles = 10,
  Numbering = 11,
  LeaderOrder = 12,
};

}  // namespace quorvex
