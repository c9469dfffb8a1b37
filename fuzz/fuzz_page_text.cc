// Loads the fuzzer's bytes as a page file of every kind and reads all its text in every
// segment mode, with and without reading across pages and punctuation mode, checking that
// reading ends, that segments stay in their fields and that every offset lies in the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/page_file.h"
#include "page/page_memory.h"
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

void ReadAll(const quorvex::PageMemory& memory, quorvex::PageFileKind kind) {
  using namespace quorvex;
  const int32_t data_size = static_cast<int32_t>(memory.data_size());
  for (int mode = 0; mode <= 3; ++mode) {
    for (int flags = 0; flags < 8; ++flags) {
      const bool across = flags & 1, punctuation = flags & 2, numbering = flags & 4;
      CPageTextReader reader;
      reader.AttachPage(memory, kind);
      // Each call moves on, except the one step back to a skipped region; allow one per call.
      const int64_t limit = 4 * static_cast<int64_t>(data_size) + 16;
      int64_t calls = 0;
      for (int32_t at = 0; at < data_size; ++calls) {
        Check(calls < limit);
        SegmentRequest request;
        request.offset = at;
        request.across_pages = across;
        request.punctuation = punctuation;
        request.mode = mode;
        request.title = mode == 3;
        request.numbering = numbering;
        request.leader_order = true;
        TextSegment s = reader.ExtractSegment(memory, kind, request);
        CheckSegment(s, data_size);
        at = s.next;
      }
      const std::string range = reader.GetRangeText(memory, kind, 0, data_size);
      Check(range.size() <= static_cast<size_t>(CPageTextReader::kMaxRangeText));
    }
  }
  CharCounts counts = CPageTextReader::CountChars(memory, kind, data_size);
  Check(counts.total == counts.wide + counts.narrow && counts.total <= data_size / 4 + 1);
  Check(CPageTextReader::FindLineStart(memory, data_size) >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  if (size > 1 << 16) return 0;  // every mode reads the whole file: keep runs short
  PageMemory memory(std::string(reinterpret_cast<const char*>(data), size));
  for (PageFileKind kind : {0, 1, 2, 3, 4, 5, 6, 7, 0xFF}) ReadAll(memory, kind);
  return 0;
}
