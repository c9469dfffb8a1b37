// The full check (punctuation, then the wrong-word check through the lexicon) over a generated
// book of 1,000 pages, in characters per second, beside text extraction alone over the same
// book in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/generated_book.h"
#include "lexicon/korv_api.h"
#include "page/page_memory.h"
#include "page/text_reader.h"
#include "platform/gbk.h"
#include "proof/korv_check_lexicon.h"
#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"

namespace quorvex {
namespace {

using bench::Book;
using bench::TheBook;

std::string Gbk(const char* utf8) {
  std::string out;
  if (!gbk::FromUtf8(utf8, &out).ok()) std::abort();
  return out;
}

// One full check of the book; returns the marks handed out.
int64_t FullCheckOnce(const Book& book, CheckLexicon* lexicon, int speed) {
  CProofChecker::Services services;
  services.lexicon = lexicon;
  services.settings.optionChkChar = true;
  services.settings.lexicon.checkSpeed = speed;
  CProofChecker checker(book.memory, 1, 0, std::move(services));
  checker.ResetMarkQueue();
  int64_t marks = 0;
  for (;;) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) ++marks;
  }
  return marks;
}

void Report(benchmark::State& state, const Book& book, int64_t marks) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * book.chars);
  state.counters["chars/s"] = benchmark::Counter(static_cast<double>(book.chars), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["marks"] = static_cast<double>(marks);
}

// With a small word list: the checker's own cost over the text reader's.
void BM_FullCheckTestLexicon(benchmark::State& state) {
  const Book& book = TheBook();
  testing::FakeLexicon lexicon;
  lexicon.AddWord(Gbk("水车"), 2, {Gbk("风车")});
  lexicon.AddWord(Gbk("细浆"), 1, {Gbk("纸浆")});
  int64_t marks = 0;
  for (auto _ : state) marks = FullCheckOnce(book, &lexicon, 1);
  Report(state, book, marks);
}
BENCHMARK(BM_FullCheckTestLexicon)->Unit(benchmark::kMillisecond);

// With the program's lexicon (the data folder beside the benchmark), at the normal speed.
void BM_FullCheckRealLexicon(benchmark::State& state) {
  const Book& book = TheBook();
  char exe[4096] = {};
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string folder = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
  folder = folder.substr(0, folder.rfind('/')) + "/data";
  if (!KorvInit(folder).ok()) {
    state.SkipWithError("no lexicon in the data folder");
    return;
  }
  KorvCheckLexicon lexicon;
  int64_t marks = 0;
  for (auto _ : state) marks = FullCheckOnce(book, &lexicon, 1);
  Report(state, book, marks);
}
BENCHMARK(BM_FullCheckRealLexicon)->Unit(benchmark::kMillisecond);

void BM_TextExtractionAlone(benchmark::State& state) {
  const Book& book = TheBook();
  const int32_t end = static_cast<int32_t>(book.memory.data_size());
  for (auto _ : state) {
    CPageTextReader reader;
    reader.AttachPage(book.memory, 1);
    int64_t bytes = 0;
    SegmentRequest request;
    request.punctuation = true;
    TextSegment s;
    for (int32_t o = CPageTextReader::GetHeaderSize(1); o < end;) {
      request.offset = o;
      reader.ExtractSegment(book.memory, 1, request, &s);
      bytes += static_cast<int64_t>(s.length());
      o = s.next > o ? s.next : o + 4;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * book.chars);
  state.counters["chars/s"] = benchmark::Counter(static_cast<double>(book.chars), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TextExtractionAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
