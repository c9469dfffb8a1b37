// Runs one check kind of the checker over scripted segments (one run) and lists every mark it
// hands out, for the checks' table tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/mark_factory_segments.h"

namespace quorvex::testing {

struct CheckerRun {
  explicit CheckerRun(CheckKind kind, std::vector<ScriptedSegment> script, std::vector<std::string> leaders = {},
                      std::vector<MarkRecord>* structure = nullptr)
      : memory(std::string(1 << 16, '\0')) {
    CProofChecker::Services services;
    services.segments = std::make_unique<ScriptedSegments>(std::move(script));
    services.lexicon = &lexicon;
    services.settings.checkKind = static_cast<uint16_t>(kind);
    services.leaders = std::move(leaders);
    services.structure = structure;
    checker = std::make_unique<CProofChecker>(memory, 0, 0, std::move(services));
    checker->ResetMarkQueue();
  }

  // Every mark of the run, in the order handed out.
  std::vector<MarkRecord> Marks() {
    std::vector<MarkRecord> out;
    for (int guard = 0; guard < 100000; ++guard) {
      MarkRecord m = checker->NextMark();
      if (m.markClass < 0) break;
      if (m.markClass > 0) out.push_back(m);
    }
    return out;
  }

  PageMemory memory;
  FakeLexicon lexicon;
  std::unique_ptr<CProofChecker> checker;
};

}  // namespace quorvex::testing
