// The repeated-sentence check over generated books of 1,000 and 4,000 pages in one run: every
// paragraph carries its own number, so most sentences are new and the signature table grows
// with the book, and every tenth paragraph repeats an earlier one. Prints the ratio of the two
// times, which stays near 4 when the check is linear in the book's length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "page/page_memory.h"
#include "platform/status.h"
#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/page_builder.h"

namespace quorvex {
namespace {

struct NumberedBook {
  std::string bytes;
  PageMemory memory;
  explicit NumberedBook(int pages) {
    testing::PageBuilder builder(1);
    builder.SetAsciiCodes(testing::AsciiCodes::kFullWidth);
    testing::BookWriter book(&builder, testing::BookStyle{});
    for (int n = 0; book.pages_started() < pages; ++n) {
      const int k = n % 10 == 9 ? n - 9 : n;  // every tenth paragraph repeats one
      const std::string paragraph = "清溪镇的纸坊第" + std::to_string(k) + "号沿河而建，水车日夜转动。匠人们说第" +
                                    std::to_string(k) + "道工序最难，少一道都不成样子。";
      const Status st = book.Paragraph(paragraph);
      if (!st.ok()) {
        std::fprintf(stderr, "%s\n", st.message().c_str());
        std::abort();
      }
    }
    book.Finish();
    bytes = builder.Build().bytes;
    memory = PageMemory(bytes);
  }
};

int64_t CheckOnce(const NumberedBook& book) {
  testing::FakeLexicon lexicon;
  CProofChecker::Services services;
  services.lexicon = &lexicon;
  services.settings.checkKind = static_cast<uint16_t>(CheckKind::RepeatedSentences);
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

double FastestMs(const NumberedBook& book, int64_t* marks) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    *marks = CheckOnce(book);
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_RepeatedSentences1000And4000Pages(benchmark::State& state) {
  const NumberedBook small(1000), large(4000);
  int64_t small_marks = 0, large_marks = 0;
  for (auto _ : state) {
    const double a = FastestMs(small, &small_marks);
    const double b = FastestMs(large, &large_marks);
    state.counters["ms_1000"] = a;
    state.counters["ms_4000"] = b;
    state.counters["growth"] = b / a;
    std::printf("repeated sentences: 1,000 pages %.1f ms (%ld marks), 4,000 pages %.1f ms (%ld marks), growth %.2f\n",
                a, static_cast<long>(small_marks), b, static_cast<long>(large_marks), b / a);
  }
}

BENCHMARK(BM_RepeatedSentences1000And4000Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
