// The engine of a check run: the checker's operations that a run calls, behind an interface so
// that the run controller can be driven by a fake. CheckerRunEngine is the real one, over
// CProofChecker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "proof/mark_block.h"
#include "proof/mark_record.h"
#include "proof/new_word_scratch.h"
#include "proof/proof_checker.h"

namespace quorvex {

class RunEngine {
 public:
  virtual ~RunEngine() = default;
  virtual void ResetMarkQueue() = 0;
  // One slice of kinds 0 to 3 and 8 to 12 (class 1 or 2 a mark, 0 nothing, -1 the end).
  virtual MarkRecord NextMark() = 0;
  // One slice of batch find and find-all in the page file, same contract.
  virtual MarkRecord NextFindMark() = 0;
  // One slice of new-word extraction (see CProofChecker::NextNewWords).
  virtual void NextNewWords(int32_t* offset, int32_t* x, int32_t* y, int32_t* page) = 0;
  // What the new-word extraction collected (its scratch file and the words it could not take).
  virtual CollectedNewWords NewWords() const = 0;
  // The structure checks' end of run: the results block that replaces `results`.
  virtual void FlushContentsMarks(OptionalMarkBlock& results) = 0;
  virtual void FlushTitleMarks(OptionalMarkBlock& results) = 0;
  virtual void FreeBuffers() = 0;
};

// Makes the engine of a run over `memory` (which outlives it) from `start_offset`.
using RunEngineFactory =
    std::function<std::unique_ptr<RunEngine>(const PageMemory& memory, PageFileKind kind, int32_t start_offset)>;

class CheckerRunEngine : public RunEngine {
 public:
  CheckerRunEngine(const PageMemory& memory, PageFileKind kind, int32_t start_offset,
                   CProofChecker::Services services);

  void ResetMarkQueue() override { checker_.ResetMarkQueue(); }
  MarkRecord NextMark() override { return checker_.NextMark(); }
  MarkRecord NextFindMark() override { return checker_.NextFindMark(); }
  void NextNewWords(int32_t* offset, int32_t* x, int32_t* y, int32_t* page) override {
    checker_.NextNewWords(offset, x, y, page);
  }
  CollectedNewWords NewWords() const override { return checker_.new_words(); }
  void FlushContentsMarks(OptionalMarkBlock& results) override { checker_.FlushContentsMarks(results); }
  void FlushTitleMarks(OptionalMarkBlock& results) override { checker_.FlushTitleMarks(results); }
  void FreeBuffers() override { checker_.FreeBuffers(); }

  CProofChecker& checker() { return checker_; }

 private:
  CProofChecker checker_;
};

// A factory of CheckerRunEngines; `make_services` gives each new checker its services.
RunEngineFactory CheckerEngineFactory(std::function<CProofChecker::Services()> make_services);

}  // namespace quorvex
