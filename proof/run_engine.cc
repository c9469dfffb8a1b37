/*
 * Connects the run controller to the real checker: the factory wraps a new checker in a
 * CheckerRunEngine for each run.
 */
#include "proof/run_engine.h"

namespace quorvex {

CheckerRunEngine::CheckerRunEngine(const PageMemory& memory, PageFileKind kind, int32_t start_offset,
                                   CProofChecker::Services services)
    : checker_(memory, kind, start_offset, std::move(services)) {}

// make_services is moved into the closure and called anew for every engine; an empty function
// gives default services.
RunEngineFactory CheckerEngineFactory(std::function<CProofChecker::Services()> make_services) {
  return [make_services = std::move(make_services)](const PageMemory& memory, PageFileKind kind,
                                                    int32_t start_offset) -> std::unique_ptr<RunEngine> {
    return std::make_unique<CheckerRunEngine>(memory, kind, start_offset,
                                              make_services ? make_services() : CProofChecker::Services{});
  };
}

}  // namespace quorvex
