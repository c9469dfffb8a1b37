// Opening a page file: read whole + page table, beside a plain read of the same file, on a
// generated book of 1,000 pages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "page/page_file_loader.h"
#include "platform/file_io.h"
#include "tests/support/page_builder.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

// Owns the temporary folder as well as the path into it, so the folder lasts as long as the book
// the benchmarks read.
struct Book {
  testing::TempDir dir;
  std::string path;
  size_t bytes = 0;
  Book() {
    testing::PageBuilder builder(1);
    builder.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
    testing::BookWriter book(&builder, testing::BookStyle{});
    const std::string paragraph =
        "清溪镇的纸坊沿河而建，水车日夜转动，把浸泡好的竹料捶成细浆。"
        "匠人们说，好纸要经过七十二道工序，少一道都不成样子（见图3-2）。";
    // Stops once page 1,000 has been started, so the last page need not be full.
    while (book.pages_started() < 1000) {
      if (!book.Paragraph(paragraph).ok()) std::abort();
    }
    book.Finish();
    testing::BuiltPageFile built = builder.Build();
    // Both benchmarks divide by this size, which makes their byte rates directly comparable.
    bytes = built.bytes.size();
    path = dir.Write("book.s2", built.bytes);
  }
};

// One book for both benchmarks, generated and written on the first call, ahead of the timed loop.
const Book& TheBook() {
  static const Book book;
  return book;
}

void BM_OpenAndPageTable(benchmark::State& state) {
  const Book& book = TheBook();
  int pages = 0;
  for (auto _ : state) {
    // A new object each time, so no iteration reuses storage from the one before, and releasing it
    // is part of the time.
    LoadedPageFile file;
    if (!LoadPageFile(book.path, &file).ok()) state.SkipWithError("cannot load");
    pages = file.page_count();
    benchmark::DoNotOptimize(file.page_table.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(book.bytes));
  state.counters["pages"] = pages;
}
BENCHMARK(BM_OpenAndPageTable)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
  const Book& book = TheBook();
  for (auto _ : state) {
    // Declared inside the loop for the same reason as the page file above: allocation and release
    // count in both.
    std::string bytes;
    if (!ReadFileToString(book.path, &bytes).ok()) state.SkipWithError("cannot read");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(book.bytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
