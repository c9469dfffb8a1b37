// The mark blocks a document holds (results, previous results during a run, find marks), the
// run that fills one of them, and the services the source-text editor uses on them.
//
// Ownership: the document owns every block. While a check run fills a block (from its
// InitResultsBlock / InitFindMarksBlock to its Close... call) the run owns that block: only
// AppendRunRecord adds to it and only the run's close rebuilds it. Every other operation that
// would replace, rebuild, free or edit a run-owned block refuses and returns false, changing
// nothing. Reading is always allowed (the page view draws the marks as they come in), and so
// is the source-side shift, which moves positions in place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "platform/status.h"
#include "proof/mark_block.h"

namespace quorvex {

enum class RunBlock { None, Results, FindMarks };

class DocumentMarks {
 public:
  static constexpr int kRunGrowth = 50;  // records a run reserves at a time

  const MarkBlock* results() const { return results_ ? &*results_ : nullptr; }
  const MarkBlock* previous_results() const { return previous_ ? &*previous_ : nullptr; }
  const MarkBlock* find_marks() const { return find_marks_ ? &*find_marks_ : nullptr; }

  RunBlock run_block() const { return run_block_; }
  bool run_active() const { return run_block_ != RunBlock::None; }
  bool results_owned_by_run() const { return run_block_ == RunBlock::Results; }
  bool find_marks_owned_by_run() const { return run_block_ == RunBlock::FindMarks; }

  // Replaces (nullopt: frees) a block between runs. False while a run owns it.
  bool SetResults(OptionalMarkBlock block);
  bool SetFindMarks(OptionalMarkBlock block);
  // In-place edits (deactivation, reclassification, clearing of one record); nullptr when the
  // block is absent or a run owns it.
  MarkBlock* EditResults();
  MarkBlock* EditFindMarks();
  // Drops the previous results early (marking a find-in-page hit). False during a results run.
  bool DropPreviousResults();

  // --- check runs --------------------------------------------------------------------------
  // Start of a run that fills the results block: the previous results become a copy of the
  // results (none when there are none), and a new empty results block owned by the run takes
  // their place. False, changing nothing, when a run is active already.
  bool InitResultsBlock();
  // Start of find-all. `fresh`: a new empty find-marks block replaces the old one (find-all in
  // the page file). Otherwise (find-all in the source text after the page pass) the hits are
  // appended after those of the block there is, or of a new block when it was cleared.
  // False, changing nothing, when a run is active already.
  bool InitFindMarksBlock(bool fresh);
  // Appends one record to the run's block. Results: errors counts an Error, suspects a
  // Suspect, any other class neither. Find marks: counted by the class given, stored as Found.
  void AppendRunRecord(const MarkRecord& record);
  // The block the run fills, for the run's own finish only (the structure checks' flush);
  // nullptr when no run is active.
  OptionalMarkBlock* run_block_for_finish() { return run_active() ? &RunTarget() : nullptr; }
  // Sorts and compacts the run's block before the run closes (its totals are those of the
  // compacted block); the close then does not sort it again.
  void SortRunBlock();
  int run_mark_count() const { return run_count_; }
  int run_mark_capacity() const { return run_capacity_; }

  // Ends a run that filled the results block (every kind but new words, find-all and batch
  // find; also the end of an interactive walk): sort and compaction, merge with the previous
  // results (the run's record wins at an equal first position), then line starts from the
  // Baseline cells of the page memory.
  void CloseResultsRun(const PageMemory& memory, PageFileKind kind);
  // Ends a batch find: sorted and compacted; kept and merged when the found words are to be
  // marked, else dropped and the previous results come back.
  void CloseBatchFindRun(bool mark_found_words, const PageMemory& memory, PageFileKind kind);
  // Ends the page pass of find-all: the find marks sorted, compacted and given line starts.
  void CloseFindAllPageRun(const PageMemory& memory, PageFileKind kind);
  // Ends the source pass of find-all: its hits stay as appended.
  void CloseFindAllSourceRun();

  // --- hand-made mark ----------------------------------------------------------------------
  // Puts a defined wrong word into the results (see PutWrongWordRecord) and makes it the
  // current record. False, changing nothing, while a run owns the results.
  bool PutWrongWord(const MarkRecord& record);

  // --- source-text editor ------------------------------------------------------------------
  // After a source-text edit at `from` of `delta` bytes: every position at or after `from` of
  // the valid source-side records moves by delta (results and find marks); sets marks_moved
  // when a results record moved. Page-side records never move.
  void ShiftSourceMarks(int32_t from, int32_t delta);
  // Class of the first valid source-side record (results, then find marks) covering the
  // source position; 0 when none.
  uint8_t GetSourceMarkClass(int32_t position) const;
  // Page-side records (valid or not) among the first n records of the results; 0 without.
  int CountPageMarks(int n) const;

  // --- the .chk file -----------------------------------------------------------------------
  // Reads <name>.chk beside `page_path` into the results (absent when there is none or it is
  // not a result file). Refused (false) during a results run. A file that is there but does not
  // load is remembered, so that no save loses it without the user's word.
  bool LoadCheckResults(const std::string& page_path);
  // True when saving beside `page_path` would delete or replace a .chk that holds results this
  // document does not have: one that did not load when the document opened, or that does not
  // load now (unreadable, shorter than a header, of a version below 250).
  bool SaveLosesUnreadResults(const std::string& page_path) const;
  // True when a save now deletes the .chk (there are no results) rather than writing it.
  bool SaveDeletesResultFile() const { return !results_owned_by_run() && !results_; }
  // Writes the results to <name>.chk beside `page_path`, or deletes that file when there are
  // no results. While a run fills the results, what is saved is the state the run's close
  // would give (the run's records sorted and merged with the previous results), never the
  // half-built block alone. When SaveLosesUnreadResults, the save is refused (the file is
  // left as it was) unless `replace_unread` says the user agreed.
  Status SaveCheckResults(const std::string& page_path, bool replace_unread = false);

  // --- change notices ----------------------------------------------------------------------
  // After every change of a block the hook hears which: kResultsChanged for the results, the
  // previous results and the current record put by PutWrongWord, kFindMarksChanged for the
  // find marks. EditResults and EditFindMarks tell it when they hand the block out (the edit
  // follows at once). Set by the document that holds the blocks; none: nobody is told.
  static constexpr unsigned kResultsChanged = 1u << 0;
  static constexpr unsigned kFindMarksChanged = 1u << 1;
  using ChangeHook = std::function<void(unsigned blocks)>;
  void SetChangeHook(ChangeHook hook) { change_hook_ = std::move(hook); }

  // Index of the current record in the listed block (report pane, navigation): write it through
  // SetReportSel, which keeps it in [0, N - 1] of the block listed (the find marks when
  // `find_marks`), 0 when that block is absent or empty.
  int report_sel = 0;
  void SetReportSel(int index, bool find_marks);
  // Set when a source-text edit moved a source-side record of the results.
  bool marks_moved = false;

 private:
  OptionalMarkBlock& RunTarget();
  void Changed(unsigned blocks);

  OptionalMarkBlock results_;
  OptionalMarkBlock previous_;
  OptionalMarkBlock find_marks_;
  RunBlock run_block_ = RunBlock::None;
  int run_count_ = 0;
  int run_capacity_ = 0;
  bool run_sorted_ = false;  // SortRunBlock since the last append
  ChangeHook change_hook_;
  std::string unread_chk_;  // the .chk that was there at load but did not load, if any
};

}  // namespace quorvex
