// Operations on mark blocks. Blocks are rebuilt rather than edited: sorting with compaction,
// merging, sorted insertion and removal by word produce a new block; only deactivation,
// reclassification and the source-side shift (document_marks.h) change a block in place.
// The first position of a record is pos[0], compared as a signed 32-bit integer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "proof/mark_block.h"

namespace quorvex {

// An exact copy of header and records; nullopt for an absent block.
OptionalMarkBlock CopyMarkBlock(const MarkBlock* block);

// Sorts by first position in the order of the exchange sort (for i, for j > i: exchange i and
// j when i's key is greater), equal keys included, which the compaction relies on (computed in
// O(n log n), proof/mark_sort.h); then keeps the valid
// records, dropping each that has the first position and side of the record kept before it,
// and counts errors and suspects afresh. Blocks of fewer than two records are left as they are.
void SortAndCompactMarks(OptionalMarkBlock& block);

// Merges two blocks sorted by first position into a new one (the start page of `a`); at an
// equal first position the record of `a` is kept and that of `b` dropped, whatever its word,
// side or validity. Either block absent: a copy of the other (nullopt when both are absent).
OptionalMarkBlock MergeMarkBlocks(const MarkBlock* a, const MarkBlock* b);

// A copy of a sorted block with `record` inserted before the first record whose first position
// is greater; refused (a copy without it, counters unchanged) when a record with the same
// first position exists. nullopt for an absent block.
OptionalMarkBlock InsertMarkSorted(const MarkBlock* block, const MarkRecord& record);

// Rebuilds the block without the records whose word equals `word` (case folded in one-byte
// characters only), counting afresh. Nothing for an absent block.
void RemoveMarksOfWord(OptionalMarkBlock& block, std::string_view word);

// Sets valid to 0 on every record whose word equals `word` (both sides, any class); the
// counters stay. Nothing for an absent block.
void DeactivateMarksOfWord(MarkBlock* block, std::string_view word);

// Switches the record at `index` between Error and Suspect (any class other than Error
// becomes Error) and moves one count between errors and suspects; a counter never goes below 0.
// Returns false, changing nothing, when the index is outside the block.
bool ToggleMarkClass(MarkBlock& block, int index);

// Byte offsets of the Baseline cells of a page memory, in order, walked with the one cell
// walker from the end of the header (so an operand cell never counts as a Baseline).
std::vector<int32_t> FindSectionOffsets(const PageMemory& memory, PageFileKind kind);

// Gives every record the offset of the Baseline cell that starts the line holding its
// segment: the greatest one not above segStart. A record whose segment starts before the
// first Baseline keeps its lineStart; without any Baseline nothing changes.
void AssignSectionStarts(const PageMemory& memory, PageFileKind kind, MarkBlock* block);
void AssignSectionStarts(const std::vector<int32_t>& baselines, MarkBlock* block);

// Puts the hand-made Error `record` (define wrong word at the caret) into the results block,
// creating an empty one when there is none. A record with the same first position and word
// (case folded) is replaced, and the counters follow the class it had; otherwise the record
// goes before the first record with a greater first position (after records at its own
// position with other words). Returns the slot it took (the new current record).
int PutWrongWordRecord(OptionalMarkBlock& results, const MarkRecord& record);

}  // namespace quorvex
