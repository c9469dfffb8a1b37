// Sorting the marks of a run: the exchange sort as written (quadratic) beside the sort that
// gives the same order in O(n log n), on keys as a full check leaves them (mostly ascending,
// some equal, the earlier results appended), and SortAndCompactMarks on a whole block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "proof/mark_block_ops.h"
#include "proof/mark_sort.h"
#include "tests/support/exchange_sort.h"
#include "tests/support/mark_factory.h"

namespace quorvex {
namespace {

// Byte offsets of n marks: ascending with a few equal neighbours (two checks marking the same
// character), then a tenth of them again in random order (a merge with earlier results).
std::vector<int32_t> RunKeys(size_t n) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> step(0, 400);
  std::vector<int32_t> keys;
  keys.reserve(n);
  int32_t at = 64;
  while (keys.size() < n * 9 / 10) {
    at += step(rng) < 20 ? 0 : step(rng);
    keys.push_back(at);
  }
  std::uniform_int_distribution<int32_t> anywhere(64, at);
  while (keys.size() < n) keys.push_back(anywhere(rng));
  return keys;
}

void BM_ExchangeSortAsWritten(benchmark::State& state) {
  const std::vector<int32_t> keys = RunKeys(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(testing::ExchangeSortOrderByExchanges(keys));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Up to 100,000 marks only: the quadratic sort of 400,000 takes about two minutes.
BENCHMARK(BM_ExchangeSortAsWritten)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExchangeSortOrder(benchmark::State& state) {
  const std::vector<int32_t> keys = RunKeys(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ExchangeSortOrder(keys));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExchangeSortOrder)->Arg(10000)->Arg(100000)->Arg(400000)->Arg(2000000)->Unit(benchmark::kMillisecond);

void BM_SortAndCompactMarks(benchmark::State& state) {
  const std::vector<int32_t> keys = RunKeys(static_cast<size_t>(state.range(0)));
  MarkBlock block = NewMarkBlock();
  for (int32_t k : keys) block.records.push_back(testing::MakeMark({.first = k}));
  for (auto _ : state) {
    state.PauseTiming();
    OptionalMarkBlock copy = block;
    state.ResumeTiming();
    SortAndCompactMarks(copy);
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortAndCompactMarks)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
