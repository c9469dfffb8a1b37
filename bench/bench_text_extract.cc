// Text extraction of a generated book of 1,000 pages: every segment of the running text, as a
// check run reads it, beside a plain walk over the same cells in the same run. Bytes are bytes
// of the page stream.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "page/cell_walker.h"
#include "page/page_memory.h"
#include "page/text_reader.h"
#include "tests/support/long_line_page.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

struct Book {
  PageMemory memory;
  PageFileKind kind = 1;
  int pages = 0;
  Book() {
    testing::PageBuilder builder(kind);
    builder.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
    testing::BookWriter book(&builder, testing::BookStyle{});
    const std::string paragraphs[] = {
        "清溪镇的纸坊沿河而建，水车日夜转动，把浸泡好的竹料捶成细浆。"
        "匠人们说，好纸要经过七十二道工序，少一道都不成样子（见图3-2）。",
        "他说：“这批纸是1998年做的，到今天还没有发黄。”老板点点头，又问：“那价钱呢？”",
        "The mill exported 2,400 reams in 2004; 其中七成销往南方。",
    };
    for (int i = 0; book.pages_started() < 1000; ++i) {
      if (!book.Paragraph(paragraphs[i % 3]).ok()) std::abort();
    }
    book.Finish();
    testing::BuiltPageFile built = builder.Build();
    pages = built.page_count();
    memory = PageMemory(built.bytes);
  }
};

const Book& TheBook() {
  static const Book book;
  return book;
}

void ReadAllSegments(benchmark::State& state, bool punctuation) {
  const Book& book = TheBook();
  const int32_t data_size = static_cast<int32_t>(book.memory.data_size());
  int64_t segments = 0, text_bytes = 0;
  for (auto _ : state) {
    CPageTextReader reader;
    reader.AttachPage(book.memory, book.kind);
    segments = text_bytes = 0;
    SegmentRequest request;
    request.punctuation = punctuation;
    TextSegment s;
    for (request.offset = 0; request.offset < data_size;) {
      reader.ExtractSegment(book.memory, book.kind, request, &s);
      benchmark::DoNotOptimize(s.text);
      text_bytes += static_cast<int64_t>(s.length());
      ++segments;
      request.offset = s.next;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * data_size);
  state.counters["pages"] = book.pages;
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["text_bytes"] = static_cast<double>(text_bytes);
}

void BM_ExtractSegments(benchmark::State& state) { ReadAllSegments(state, false); }
BENCHMARK(BM_ExtractSegments)->Unit(benchmark::kMillisecond);

void BM_ExtractSegmentsPunctuation(benchmark::State& state) { ReadAllSegments(state, true); }
BENCHMARK(BM_ExtractSegmentsPunctuation)->Unit(benchmark::kMillisecond);

void BM_CountChars(benchmark::State& state) {
  const Book& book = TheBook();
  CharCounts counts;
  for (auto _ : state) {
    counts = CPageTextReader::CountChars(book.memory, book.kind, static_cast<int64_t>(book.memory.data_size()));
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(book.memory.data_size()));
  state.counters["chars"] = counts.total;
}
BENCHMARK(BM_CountChars)->Unit(benchmark::kMillisecond);

// One line of 100, 200 and 800 KB with a sentence end every two characters, read segment by
// segment in punctuation mode as the full check reads it: linear in the line's cells when each
// segment walks only from where the last one started.
void BM_ReadOneLongLine(benchmark::State& state) {
  const PageMemory memory = testing::LongLinePage(static_cast<size_t>(state.range(0)) * 1024);
  const int32_t data_size = static_cast<int32_t>(memory.data_size());
  int64_t segments = 0, visits = 0;
  for (auto _ : state) {
    CPageTextReader reader;
    reader.AttachPage(memory, 1);
    SegmentRequest request;
    request.punctuation = true;
    TextSegment s;
    segments = 0;
    for (request.offset = 0; request.offset < data_size; request.offset = s.next) {
      reader.ExtractSegment(memory, 1, request, &s);
      ++segments;
    }
    visits = reader.cells_visited();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * data_size);
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["visits/cell"] = static_cast<double>(visits) / (data_size / 4);
}
BENCHMARK(BM_ReadOneLongLine)->Arg(100)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

// The floor: the walker over every cell, touching each character's code, nothing more.
void BM_PlainCellScan(benchmark::State& state) {
  const Book& book = TheBook();
  for (auto _ : state) {
    CellWalker walker(book.memory, book.kind, Stepping::kReaders);
    uint32_t sum = 0;
    for (Cell c = walker.At(static_cast<size_t>(GetHeaderSize(book.kind)) / 2); !c.at_end(); c = walker.Next(c)) {
      if (c.is_character()) sum += c.code();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(book.memory.data_size()));
}
BENCHMARK(BM_PlainCellScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
