// Reads the fuzzer's bytes as a page file and reads all its text once, checking that reading
// ends, that segments stay in their fields and that every offset lies in the data; then exports
// the whole text (block table, blocks and the export walk), checking that it ends within a size
// its cells explain.
//
// Input: byte 0 chooses the file kind (0-7 or none), byte 1 the reading: bits 1-0 the segment
// mode, bit 2 reading across pages, bit 3 punctuation mode, bit 4 the numbering flag, bit 5
// the end-of-block flag allowed. The page memory is the bytes from byte 2 on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "page/page_file.h"
#include "page/page_memory.h"
#include "page/text_export.h"
#include "page/text_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckSegment(const quorvex::TextSegment& s, int32_t data_size) {
  using quorvex::TextSegment;
  Check(s.length() <= TextSegment::kMaxLength);
  Check(s.offsets.size() == s.length() && s.rects.size() == s.length());
  for (int32_t offset : s.offsets) Check(offset >= -1 && offset < data_size);
  Check(s.next >= 0 && s.next <= data_size && s.end >= 0 && s.end <= data_size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  if (size < 2 || size > (1 << 20)) return 0;
  const PageFileKind kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, kNotAPageFile};
  const PageFileKind kind = kinds[data[0] % std::size(kinds)];
  const int mode = data[1] & 3;
  const bool across = data[1] & 4, punctuation = data[1] & 8, numbering = data[1] & 16;
  PageMemory memory(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
  const int32_t data_size = static_cast<int32_t>(memory.data_size());

  CPageTextReader reader;
  reader.AttachPage(memory, kind);
  SegmentRequest request;
  request.across_pages = across;
  request.punctuation = punctuation;
  request.mode = mode;
  request.title = mode == 3;
  request.numbering = numbering;
  request.leader_order = data[1] & 32;
  // Each call moves on, except the one step back to a skipped region; allow one per call.
  const int64_t limit = 4 * static_cast<int64_t>(data_size) + 16;
  int64_t calls = 0;
  int32_t some_first = 0, some_end = data_size;
  for (int32_t at = 0; at < data_size; ++calls) {
    Check(calls < limit);
    request.offset = at;
    TextSegment s = reader.ExtractSegment(memory, kind, request);
    CheckSegment(s, data_size);
    if (s.length() > 0 && calls % 7 == 3) {
      some_first = s.first;
      some_end = s.end;
    }
    at = s.next;
  }
  for (auto [from, to] : {std::pair{0, data_size}, std::pair{some_first, some_end}}) {
    const std::string range = reader.GetRangeText(memory, kind, from, to);
    Check(range.size() <= static_cast<size_t>(CPageTextReader::kMaxRangeText));
  }
  CharCounts counts = CPageTextReader::CountChars(memory, kind, data_size);
  Check(counts.total == counts.wide + counts.narrow && counts.total <= data_size / 4 + 1);
  Check(CPageTextReader::FindLineStart(memory, data_size) >= 0);

  const std::vector<ExportBlock> blocks = BuildBlockTable(memory, kind);
  for (const ExportBlock& b : blocks) Check(b.start >= 0 && b.start <= b.end && b.end < data_size && b.name.size() <= 8);
  int characters = -1;
  const std::string text = ExportPageText(memory, kind, memory.origin_x(), memory.origin_y(), &characters);
  // Each character cell at most once in place and once in the one block that holds it, with its
  // spaces and line ends; every block and line end is behind a cell of its own.
  const int64_t cells = data_size / 4 + 1;
  Check(characters >= 0 && characters <= 2 * cells);
  Check(static_cast<int64_t>(text.size()) <= 32 * cells);
  return 0;
}
