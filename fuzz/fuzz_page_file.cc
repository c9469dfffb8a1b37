// Loads the fuzzer's bytes as a page file of every kind and walks every page in both
// steppings, checking that the page table and every walk stay inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/cell_walker.h"
#include "page/page_file.h"
#include "page/page_file_loader.h"
#include "page/page_table.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void WalkAll(const quorvex::PageMemory& memory, quorvex::PageFileKind kind) {
  using namespace quorvex;
  std::vector<PageTableEntry> table = BuildPageTable(memory, kind);
  Check(table.size() >= 2 && table.back() == kPageTableTerminator);
  const size_t words = memory.word_count();
  for (size_t p = 0; p + 1 < table.size(); ++p) {
    const PageTableEntry& e = table[p];
    Check(e.start >= 0 && e.start <= e.end && static_cast<size_t>(e.end) <= words);
    for (Stepping stepping : {Stepping::kDrawing, Stepping::kReaders}) {
      CellWalker walker(memory, kind, stepping);
      for (Cell c = walker.At(static_cast<size_t>(e.start));
           !c.at_end() && c.index < static_cast<size_t>(e.end); c = walker.Next(c)) {
        Check(c.words > 0 && c.next() <= words + 1 && c.next_after_attribute() <= words + 1);
        if (c.is_command()) {
          // Touch every operand word, as drawing a rule or a polyline does.
          volatile uint16_t sink = 0;
          for (size_t k = 1; k < c.words / 2; ++k) sink = static_cast<uint16_t>(sink + c.Operand(k).w1);
          (void)sink;
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"x.s2", "x.s72", "x.ps2", "x.s92", "x.mps", "x.dat"}) {
    LoadedPageFile file = OpenPageBytes(bytes, name);
    Check(file.page_count() >= 1);
    (void)GetHeaderSize(file.kind);
  }
  PageMemory memory(bytes);
  for (PageFileKind kind : {0, 1, 2, 3, 4, 5, 6, 7, 0xFF}) WalkAll(memory, kind);
  return 0;
}
