/*
 * Steps a checker over the page memory and keeps each mark it hands out until it signals the end.
 */
#include "tests/support/full_check_marks.h"

#include <utility>

#include "proof/korv_check_lexicon.h"
#include "proof/proof_checker.h"

namespace quorvex::testing {

std::vector<MarkRecord> FullCheckMarks(const PageMemory& memory, PageFileKind kind) {
  static KorvCheckLexicon lexicon;
  CProofChecker::Services services;
  services.lexicon = &lexicon;
  services.settings.checkKind = static_cast<uint16_t>(CheckKind::Full);
  services.settings.optionChkChar = true;
  CProofChecker checker(memory, kind, 0, std::move(services));
  checker.ResetMarkQueue();
  std::vector<MarkRecord> marks;
  for (int guard = 0; guard < 1000000; ++guard) {
    MarkRecord m = checker.NextMark();
    // A negative class ends the run, class 0 is passed over, and the guard stops a run that gives
    // no end.
    if (m.markClass < 0) break;
    if (m.markClass > 0) marks.push_back(m);
  }
  checker.FreeBuffers();
  return marks;
}

}  // namespace quorvex::testing
