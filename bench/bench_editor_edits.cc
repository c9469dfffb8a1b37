// Editing a large source text: random inserts and deletes, each followed by the relayout of
// the paragraph table. Every edit moves all bytes behind it, so its cost grows with the text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "editor/text_layout.h"
#include "editor/text_store.h"
#include "bench/source_text_fixture.h"

namespace quorvex {
namespace {

using bench::kMegabyte;

std::string MakeText(size_t bytes, uint32_t seed) { return bench::MakeSourceText(bytes, seed); }

// A loaded and laid-out text with random whole-character edits.
class EditBench {
 public:
  EditBench(size_t bytes, uint32_t seed) : layout_(store_), rng_(seed) {
    store_.Assign(MakeText(bytes, seed));
    layout_.SetWrapWidth(40);
    layout_.BuildParagraphTable();
  }

  // A character start: a random paragraph, then up to 200 characters into it.
  TextOffset RandomPlace() {
    const int32_t index = rng_() % layout_.ParagraphCount();
    CTextPos pos = store_.PosAt(layout_.Paragraph(index).m_start);
    for (uint32_t k = rng_() % 200; k > 0 && store_.GetCharAt(pos) != '\r'; --k) {
      pos = store_.StepChar(pos);
    }
    return pos.Absolute();
  }

  void Insert(TextOffset at) {
    std::string chars;
    for (int i = 1 + rng_() % 8; i > 0; --i) {
      chars += static_cast<char>(0xB0 + rng_() % 0x47);
      chars += static_cast<char>(0xA1 + rng_() % 0x5E);
    }
    const CTextPos pos = store_.PosAt(at);
    store_.OpenGap(pos, chars.size());
    store_.CopyIn(store_.PosAt(at), chars);
    layout_.ReflowEdit(at, 0, chars.size());
  }

  // Up to 16 characters from `at`, within the text.
  void Delete(TextOffset at) {
    CTextPos end = store_.PosAt(at);
    for (int i = 1 + rng_() % 16; i > 0; --i) end = store_.StepChar(end);
    const TextOffset n = end.Absolute() - at;
    store_.CloseGap(store_.PosAt(at), n);
    layout_.ReflowEdit(at, n, 0);
  }

  // Alternating insert and delete keeps the text's size steady.
  void Edit(TextOffset at) {
    if (insert_next_) {
      Insert(at);
    } else {
      Delete(at);
    }
    insert_next_ = !insert_next_;
  }

  TextStore& store() { return store_; }
  TextLayout& layout() { return layout_; }

 private:
  TextStore store_;
  TextLayout layout_;
  std::mt19937 rng_;
  bool insert_next_ = true;
};

// 10,000 edits at random places of a 10 MB text.
void BM_TenThousandRandomEdits(benchmark::State& state) {
  EditBench bench(10 * kMegabyte, 1);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) bench.Edit(bench.RandomPlace());
  }
  state.counters["edits_per_second"] =
      benchmark::Counter(10000.0 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["paragraphs"] = bench.layout().ParagraphCount();
}
BENCHMARK(BM_TenThousandRandomEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

// One edit at a random place; the argument is the text's size in megabytes.
void BM_OneRandomEdit(benchmark::State& state) {
  EditBench bench(state.range(0) * kMegabyte, 2);
  for (auto _ : state) bench.Edit(bench.RandomPlace());
}
BENCHMARK(BM_OneRandomEdit)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The worst place: the text's first byte, so that every byte moves.
void BM_OneEditAtStart(benchmark::State& state) {
  EditBench bench(state.range(0) * kMegabyte, 3);
  for (auto _ : state) bench.Edit(0);
}
BENCHMARK(BM_OneEditAtStart)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Laying out a whole text, as after loading or a change of the wrap width.
void BM_BuildParagraphTable(benchmark::State& state) {
  EditBench bench(state.range(0) * kMegabyte, 4);
  for (auto _ : state) bench.layout().BuildParagraphTable();
  state.SetBytesProcessed(state.iterations() * bench.store().GetTextLength());
}
BENCHMARK(BM_BuildParagraphTable)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
