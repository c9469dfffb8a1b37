// Reads outside bytes as a check-result file and runs the operations a loaded results block
// meets (sorting, merging, line starts, the source-side services, saving again).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "proof/document_marks.h"
#include "proof/mark_block.h"
#include "proof/mark_block_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  OptionalMarkBlock block = DecodeMarkBlock(bytes);
  if (!block) return 0;
  std::string again = EncodeMarkBlock(*block);
  // The encoded size must match the record count exactly: with 3 records, the header plus 3 *
  // kEncodedSize.
  if (again.size() != kMarkBlockHeaderSize + block->records.size() * MarkRecord::kEncodedSize) __builtin_trap();

  // Merging the block with itself makes every record meet its own duplicate. This and the copy
  // must come before the block is moved into `marks` below.
  OptionalMarkBlock merged = MergeMarkBlocks(&*block, &*block);
  OptionalMarkBlock sorted = CopyMarkBlock(&*block);
  SortAndCompactMarks(sorted);
  const PageMemory memory{std::string(bytes)};
  AssignSectionStarts(memory, 0, sorted ? &*sorted : nullptr);
  // front(), back() and index 0 all need at least one record.
  if (!block->records.empty()) {
    OptionalMarkBlock inserted = InsertMarkSorted(&*block, block->records.front());
    ToggleMarkClass(*block, 0);
    DeactivateMarksOfWord(&*block, block->records.back().word);
  }

  DocumentMarks marks;
  marks.SetResults(std::move(block));
  marks.SetFindMarks(std::move(merged));
  // The shift start comes from input byte 8, which exists only from size 9 up; shorter inputs
  // shift from 0.
  marks.ShiftSourceMarks(size > 8 ? static_cast<int32_t>(data[8]) : 0, 0x7FFFFFFF);
  marks.GetSourceMarkClass(static_cast<int32_t>(size));
  marks.CountPageMarks(static_cast<int>(size));
  return 0;
}
