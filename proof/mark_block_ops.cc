/*
 * Sorts, merges, edits and annotates mark blocks. Sorting puts the records in order of first
 * position, and merging, insertion and the placing of a hand-made error rely on that order without
 * checking it. Errors and suspects are counted by class alone, so clearing a record's valid flag
 * leaves them unchanged, while operations that add, drop or reclassify records either recount or
 * adjust by one. Line starts come from a separate lookup of each record's segment among the page's
 * Baseline offsets.
 */
#include "proof/mark_block_ops.h"

#include <algorithm>
#include <numeric>

#include "page/cell_walker.h"
#include "page/page_op.h"
#include "proof/mark_sort.h"


namespace quorvex {

namespace {

// A rebuilt block: fresh tag and version, the start page of its source.
MarkBlock RebuiltFrom(const MarkBlock& source) {
  MarkBlock b;
  b.header.startPage = source.header.startPage;
  return b;
}

void AddOne(uint16_t& counter) {
  // Stops at the same limit as RecountMarks; a plain increment would wrap 65535 to 0.
  if (counter < 0xFFFF) ++counter;
}
void TakeOne(uint16_t& counter) {
  if (counter > 0) --counter;
}

}  // namespace

OptionalMarkBlock CopyMarkBlock(const MarkBlock* block) {
  if (!block) return std::nullopt;
  return *block;
}

void SortAndCompactMarks(OptionalMarkBlock& block) {
  if (!block || block->records.size() < 2) return;
  std::vector<MarkRecord>& records = block->records;
  const size_t n = records.size();

  std::vector<int32_t> key(n);
  for (size_t i = 0; i < n; ++i) key[i] = records[i].FirstPos();
  // Only indices are sorted; each kept record is then moved once, straight to its final place.
  const std::vector<size_t> order = ExchangeSortOrder(key);

  std::vector<MarkRecord> kept;
  kept.reserve(n);
  const MarkRecord* last = nullptr;
  for (size_t k = 0; k < n; ++k) {
    MarkRecord& r = records[order[k]];
    // Skipped before `last` is updated, so an invalid record cannot suppress a valid one: of an
    // invalid and then a valid record at 40 on the same side, the valid one stays.
    if (r.valid == 0) continue;
    if (last && r.FirstPos() == last->FirstPos() && r.sourceSide == last->sourceSide) continue;
    kept.push_back(std::move(r));
    // Points into `kept` because `r` has just been moved from and can no longer be compared.
    last = &kept.back();
  }
  block->records = std::move(kept);
  RecountMarks(*block);
}

OptionalMarkBlock MergeMarkBlocks(const MarkBlock* a, const MarkBlock* b) {
  if (!a) return CopyMarkBlock(b);
  if (!b) return CopyMarkBlock(a);
  MarkBlock out = RebuiltFrom(*a);
  out.records.reserve(a->records.size() + b->records.size());
  size_t i = 0, j = 0;
  while (i < a->records.size() && j < b->records.size()) {
    int32_t ka = a->records[i].FirstPos(), kb = b->records[j].FirstPos();
    if (ka < kb) {
      out.records.push_back(a->records[i++]);
    } else if (kb < ka) {
      out.records.push_back(b->records[j++]);
    } else {
      out.records.push_back(a->records[i++]);
      // An equal pair uses up one record from each block. With a at 10, 20 and b at 10, 30, the
      // result is a's 10 and 20, then b's 30.
      ++j;
    }
  }
  // At least one of these two ranges is empty, so the order holds whichever is appended first.
  out.records.insert(out.records.end(), a->records.begin() + i, a->records.end());
  out.records.insert(out.records.end(), b->records.begin() + j, b->records.end());
  RecountMarks(out);
  return out;
}

OptionalMarkBlock InsertMarkSorted(const MarkBlock* block, const MarkRecord& record) {
  if (!block) return std::nullopt;
  MarkBlock out = RebuiltFrom(*block);
  // RebuiltFrom leaves the counters at 0. They are carried over rather than recounted, so a
  // refused insertion returns them exactly as they were.
  out.header.errors = block->header.errors;
  out.header.suspects = block->header.suspects;
  const int32_t key = record.FirstPos();
  size_t k = 0;
  for (; k < block->records.size(); ++k) {
    int32_t existing = block->records[k].FirstPos();
    if (existing == key) {
      out.records = block->records;  // refused: same records, same counters
      return out;
    }
    // Because the block is sorted, no equal position can follow a greater one, so the search for a
    // duplicate ends here too. If no record is greater, k ends at the size and the record is
    // appended.
    if (existing > key) break;
  }
  out.records.reserve(block->records.size() + 1);
  out.records.assign(block->records.begin(), block->records.begin() + k);
  out.records.push_back(record);
  out.records.insert(out.records.end(), block->records.begin() + k, block->records.end());
  AddOne(record.IsError() ? out.header.errors : out.header.suspects);
  return out;
}

void RemoveMarksOfWord(OptionalMarkBlock& block, std::string_view word) {
  if (!block) return;
  MarkBlock out = RebuiltFrom(*block);
  for (MarkRecord& r : block->records) {
    if (!SameWordIgnoringCase(r.word, word)) out.records.push_back(std::move(r));
  }
  // Counted before the block is replaced; the old block's kept records have been moved out by now,
  // and its counters no longer apply.
  RecountMarks(out);
  block = std::move(out);
}

void DeactivateMarksOfWord(MarkBlock* block, std::string_view word) {
  if (!block) return;
  for (MarkRecord& r : block->records) {
    if (SameWordIgnoringCase(r.word, word)) r.valid = 0;
  }
}

bool ToggleMarkClass(MarkBlock& block, int index) {
  if (index < 0 || index >= block.count()) return false;
  MarkRecord& r = block.records[index];
  // The class must be tested before it is overwritten, as it decides which counter gives up a
  // record and which gains one.
  if (r.IsError()) {
    r.markClass = ClassValue(MarkClass::Suspect);
    TakeOne(block.header.errors);
    AddOne(block.header.suspects);
  } else {
    r.markClass = ClassValue(MarkClass::Error);
    TakeOne(block.header.suspects);
    AddOne(block.header.errors);
  }
  return true;
}

std::vector<int32_t> FindSectionOffsets(const PageMemory& memory, PageFileKind kind) {
  std::vector<int32_t> offsets;
  CellWalker walker(memory, kind, Stepping::kDrawing);
  // The header size is in bytes while the walker starts at a cell index, hence the halving. The
  // offsets collected are bytes again, the unit segStart is compared in.
  for (Cell c = walker.At(static_cast<size_t>(GetHeaderSize(kind)) / 2); !c.at_end(); c = walker.Next(c)) {
    if (c.is_command() && c.op() == OpWord(PageOp::Baseline)) offsets.push_back(static_cast<int32_t>(c.byte_offset()));
  }
  return offsets;
}

void AssignSectionStarts(const std::vector<int32_t>& baselines, MarkBlock* block) {
  if (!block || baselines.empty()) return;
  for (MarkRecord& r : block->records) {
    // Needs ascending baselines. upper_bound finds the first one above segStart, so the one before
    // it starts the line: with 100, 200, 300, a segStart of 200 or 250 gives 200, and 50 gives
    // begin(), leaving lineStart alone.
    auto it = std::upper_bound(baselines.begin(), baselines.end(), r.segStart);
    if (it != baselines.begin()) r.lineStart = *(it - 1);
  }
}

void AssignSectionStarts(const PageMemory& memory, PageFileKind kind, MarkBlock* block) {
  if (!block) return;
  AssignSectionStarts(FindSectionOffsets(memory, kind), block);
}

int PutWrongWordRecord(OptionalMarkBlock& results, const MarkRecord& record) {
  if (!results) results = NewMarkBlock();
  MarkBlock& b = *results;
  const int32_t key = record.FirstPos();
  for (size_t k = 0; k < b.records.size(); ++k) {
    MarkRecord& existing = b.records[k];
    // Both tests are needed: a record at the same position with another word is passed over, and
    // the scan goes on to the next.
    if (existing.FirstPos() == key && SameWordIgnoringCase(existing.word, record.word)) {
      // The place is marked already: it becomes this Error, and the counters follow the class
      // the replaced record had.
      if (!existing.IsError()) {
        TakeOne(b.header.suspects);
        AddOne(b.header.errors);
      }
      existing = record;
      return static_cast<int>(k);
    }
    // Reaching a greater position also proves that there is nothing to replace, given sorted
    // records. The errors counter is raised without looking at the class, so `record` must be of
    // class Error.
    if (existing.FirstPos() > key) {
      b.records.insert(b.records.begin() + k, record);
      AddOne(b.header.errors);
      return static_cast<int>(k);
    }
  }
  // Reached when the block is empty or no record lies beyond the key.
  b.records.push_back(record);
  AddOne(b.header.errors);
  return b.count() - 1;
}

}  // namespace quorvex
