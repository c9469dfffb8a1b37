/*
 * Keeps a document's check results and find marks and lets one run at a time fill one of the two
 * blocks. An Init call gives the block to the run, AppendRunRecord and SortRunBlock work on it,
 * and a Close call for that block releases it; until then, replacing or loading that block is
 * refused. Results from before a run wait in previous_ and are merged in or put back at the close.
 * Changes are announced through change_hook_ with a bit for each block concerned.
 */
#include "proof/document_marks.h"

#include <algorithm>
#include <limits>

#include "platform/file_io.h"
#include "proof/chk_file.h"
#include "proof/mark_block_ops.h"

namespace quorvex {

namespace {

// Stops at 65535 instead of wrapping round to 0.
void AddOne(uint16_t& counter) {
  if (counter < 0xFFFF) ++counter;
}

int32_t Shifted(int32_t pos, int32_t delta) {
  // Added in 64 bits and then clamped, since a signed 32-bit overflow would be undefined
  // behaviour.
  int64_t v = static_cast<int64_t>(pos) + delta;
  v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(v);
}

// Moves the source-side positions of one block; true when any moved.
bool ShiftBlock(MarkBlock* block, int32_t from, int32_t delta) {
  if (!block) return false;
  bool moved = false;
  for (MarkRecord& r : block->records) {
    if (r.sourceSide == 0 || r.valid == 0) continue;
    const size_t n = std::min(r.word.size(), r.pos.size());
    for (size_t i = 0; i < n; ++i) {
      // A position equal to from moves as well: with from 100 and delta -2, 99 stays and 100
      // becomes 98.
      if (r.pos[i] >= from) {
        r.pos[i] = Shifted(r.pos[i], delta);
        moved = true;
      }
    }
  }
  return moved;
}

int SourceClassIn(const MarkBlock* block, int32_t position) {
  if (!block) return 0;
  for (const MarkRecord& r : block->records) {
    if (r.sourceSide == 0 || r.valid == 0) continue;
    const size_t n = std::min(r.word.size(), r.pos.size());
    for (size_t i = 0; i < n; ++i) {
      if (r.pos[i] == position) return r.markClass;
    }
  }
  return 0;
}

}  // namespace

// Both lists share report_sel; find_marks only chooses which count limits the index and which
// change is announced. An absent or empty block gives 0.
void DocumentMarks::SetReportSel(int index, bool find_marks) {
  const MarkBlock* listed = find_marks ? find_marks_ ? &*find_marks_ : nullptr : results_ ? &*results_ : nullptr;
  const int n = listed ? listed->count() : 0;
  const int sel = n <= 0 ? 0 : std::clamp(index, 0, n - 1);
  if (sel == report_sel) return;
  report_sel = sel;
  Changed(find_marks ? kFindMarksChanged : kResultsChanged);
}

bool DocumentMarks::SetResults(OptionalMarkBlock block) {
  if (results_owned_by_run()) return false;
  results_ = std::move(block);
  Changed(kResultsChanged);
  return true;
}

bool DocumentMarks::SetFindMarks(OptionalMarkBlock block) {
  if (find_marks_owned_by_run()) return false;
  find_marks_ = std::move(block);
  Changed(kFindMarksChanged);
  return true;
}

MarkBlock* DocumentMarks::EditResults() {
  if (results_owned_by_run() || !results_) return nullptr;
  Changed(kResultsChanged);
  return &*results_;
}

MarkBlock* DocumentMarks::EditFindMarks() {
  if (find_marks_owned_by_run() || !find_marks_) return nullptr;
  Changed(kFindMarksChanged);
  return &*find_marks_;
}

bool DocumentMarks::DropPreviousResults() {
  if (results_owned_by_run()) return false;
  previous_.reset();
  Changed(kResultsChanged);
  return true;
}

// The run starts on an empty block while the earlier results wait in previous_, from where
// CloseResultsRun merges them or CloseBatchFindRun may put them back.
bool DocumentMarks::InitResultsBlock() {
  if (run_active()) return false;
  previous_ = CopyMarkBlock(results());
  results_ = NewMarkBlock();
  results_->records.reserve(kRunGrowth);
  run_block_ = RunBlock::Results;
  run_sorted_ = false;
  run_count_ = 0;
  run_capacity_ = kRunGrowth;
  Changed(kResultsChanged);
  return true;
}

// Without fresh, the run appends to the find marks already there, so a second pass adds to the
// first. The counted capacity then grows from the larger of itself and the count: 50 with 30 marks
// becomes 100.
bool DocumentMarks::InitFindMarksBlock(bool fresh) {
  if (run_active()) return false;
  if (fresh || !find_marks_) {
    // Also when the find marks were cleared between the two passes of find-all.
    find_marks_ = NewMarkBlock();
    run_capacity_ = kRunGrowth;
  } else {
    run_capacity_ = std::max(run_capacity_, find_marks_->count()) + kRunGrowth;
  }
  run_count_ = find_marks_->count();
  run_sorted_ = false;
  find_marks_->records.reserve(static_cast<size_t>(run_capacity_));
  run_block_ = RunBlock::FindMarks;
  Changed(kFindMarksChanged);
  return true;
}

// Gives results_ when no run is active, so callers test run_active() first.
OptionalMarkBlock& DocumentMarks::RunTarget() {
  return run_block_ == RunBlock::FindMarks ? find_marks_ : results_;
}

void DocumentMarks::AppendRunRecord(const MarkRecord& record) {
  if (!run_active()) return;
  OptionalMarkBlock& target = RunTarget();
  if (!target) target = NewMarkBlock();
  MarkBlock& b = *target;
  if (record.markClass == ClassValue(MarkClass::Error)) AddOne(b.header.errors);
  if (record.markClass == ClassValue(MarkClass::Suspect)) AddOne(b.header.suspects);
  // The capacity grows by 50 records as a run counts it; the vector itself grows as vectors
  // do, so that a run of many marks does not copy its block once every 50 marks.
  if (run_count_ >= run_capacity_ - 1) run_capacity_ += kRunGrowth;
  b.records.push_back(record);
  // Changed only in the stored copy, after the counters above have used the class the record came
  // with.
  if (run_block_ == RunBlock::FindMarks) b.records.back().markClass = ClassValue(MarkClass::Found);
  ++run_count_;
  Changed(run_block_ == RunBlock::FindMarks ? kFindMarksChanged : kResultsChanged);
  run_sorted_ = false;
}

void DocumentMarks::SortRunBlock() {
  if (!run_active()) return;
  SortAndCompactMarks(RunTarget());
  run_sorted_ = true;
}

// The order matters: the run's marks are sorted before the merge, and section starts are assigned
// to the merged block so that they cover the earlier marks too. Only then is the block released.
void DocumentMarks::CloseResultsRun(const PageMemory& memory, PageFileKind kind) {
  if (!results_owned_by_run()) return;
  if (!run_sorted_) SortAndCompactMarks(results_);
  if (previous_) {
    results_ = MergeMarkBlocks(results(), previous_results());
    previous_.reset();
  }
  AssignSectionStarts(memory, kind, results_ ? &*results_ : nullptr);
  run_block_ = RunBlock::None;
  Changed(kResultsChanged);
}

// With mark_found_words the run closes like a check and its marks join the earlier results;
// otherwise they are dropped and the earlier results return.
void DocumentMarks::CloseBatchFindRun(bool mark_found_words, const PageMemory& memory, PageFileKind kind) {
  if (!results_owned_by_run()) return;
  if (!run_sorted_) SortAndCompactMarks(results_);
  run_sorted_ = true;
  if (mark_found_words) {
    CloseResultsRun(memory, kind);
    return;
  }
  results_ = std::move(previous_);
  // A moved-from optional still holds a value, so it has to be emptied explicitly.
  previous_.reset();
  run_block_ = RunBlock::None;
  Changed(kResultsChanged);
}

void DocumentMarks::CloseFindAllPageRun(const PageMemory& memory, PageFileKind kind) {
  if (!find_marks_owned_by_run()) return;
  if (!run_sorted_) SortAndCompactMarks(find_marks_);
  AssignSectionStarts(memory, kind, find_marks_ ? &*find_marks_ : nullptr);
  run_block_ = RunBlock::None;
  Changed(kFindMarksChanged);
}

void DocumentMarks::CloseFindAllSourceRun() {
  if (!find_marks_owned_by_run()) return;
  run_block_ = RunBlock::None;
  Changed(kFindMarksChanged);
}

bool DocumentMarks::PutWrongWord(const MarkRecord& record) {
  if (results_owned_by_run()) return false;
  report_sel = PutWrongWordRecord(results_, record);
  Changed(kResultsChanged);
  return true;
}

// Not refused during a run, so marks already collected follow the edit too. Only moved results set
// marks_moved; find marks do not.
void DocumentMarks::ShiftSourceMarks(int32_t from, int32_t delta) {
  const bool results_moved = ShiftBlock(results_ ? &*results_ : nullptr, from, delta);
  if (results_moved) marks_moved = true;
  const bool finds_moved = ShiftBlock(find_marks_ ? &*find_marks_ : nullptr, from, delta);
  Changed((results_moved ? kResultsChanged : 0) | (finds_moved ? kFindMarksChanged : 0));
}

// A mark in the results hides a find mark at the same position; 0 means neither block has one.
uint8_t DocumentMarks::GetSourceMarkClass(int32_t position) const {
  int c = SourceClassIn(results(), position);
  if (c == 0) c = SourceClassIn(find_marks(), position);
  return static_cast<uint8_t>(c);
}

int DocumentMarks::CountPageMarks(int n) const {
  if (!results_) return 0;
  const int limit = std::clamp(n, 0, results_->count());
  int count = 0;
  for (int i = 0; i < limit; ++i) count += results_->records[i].sourceSide == 0 ? 1 : 0;
  return count;
}

bool DocumentMarks::LoadCheckResults(const std::string& page_path) {
  if (results_owned_by_run()) return false;
  const std::string path = ChkPathFor(page_path);
  results_ = LoadCheckResultsFile(path);
  // Remembers a file that is there but gave no results, so that SaveLosesUnreadResults still
  // reports it if its header alone decodes.
  unread_chk_ = !results_ && FileExists(path) ? path : "";
  Changed(kResultsChanged);
  return true;
}

bool DocumentMarks::SaveLosesUnreadResults(const std::string& page_path) const {
  const std::string path = ChkPathFor(page_path);
  return (!unread_chk_.empty() && unread_chk_ == path) || HoldsUnreadResults(path);
}

Status DocumentMarks::SaveCheckResults(const std::string& page_path, bool replace_unread) {
  const std::string path = ChkPathFor(page_path);
  if (!replace_unread && SaveLosesUnreadResults(page_path)) {
    return Status::Error("not saved: " + path + " holds check results that could not be read; it was left as it was");
  }
  Status saved;
  if (!results_owned_by_run()) {
    saved = SaveCheckResultsFile(path, results());
  } else {
    // During a run, the file gets what a close would merge at this point, built on a copy; the
    // run's own block and previous_ stay untouched so that the run can go on.
    OptionalMarkBlock snapshot = CopyMarkBlock(results());
    SortAndCompactMarks(snapshot);
    if (previous_) snapshot = MergeMarkBlocks(snapshot ? &*snapshot : nullptr, previous_results());
    saved = SaveCheckResultsFile(path, snapshot ? &*snapshot : nullptr);
  }
  // Forgotten only after a successful save; after a failed one, the unread file still counts as
  // unread.
  if (saved.ok() && unread_chk_ == path) unread_chk_.clear();
  return saved;
}

void DocumentMarks::Changed(unsigned blocks) {
  if (blocks != 0 && change_hook_) change_hook_(blocks);
}

}  // namespace quorvex
