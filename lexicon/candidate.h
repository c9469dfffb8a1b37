// What each judge of the lexicon engine proposes before overlaps are resolved.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvex::lexicon {

constexpr int kClassError = 1;
constexpr int kClassSuspect = 2;

// Lower first when findings overlap.
enum Priority { kPrioUserError = 0, kPrioWrong = 1, kPrioWording = 2, kPrioVariant = 3, kPrioLeader = 4,
                kPrioEnglish = 5, kPrioSlip = 6, kPrioModel = 7, kPrioStray = 8 };

struct Candidate {
  size_t start, end;  // character indexes into the walked text, end exclusive
  int mark_class;
  int priority;
  double score;  // within a priority, higher first
  std::vector<std::string> suggestions;
};

}  // namespace quorvex::lexicon
