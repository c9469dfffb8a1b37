// Locating the marks of a full check of the generated 1,000-page book in a source text of the
// same book (its paragraph repeated to about 3 MB, CR LF line ends), in milliseconds per mark:
// the first locate after a change of the text normalises it, the others reuse it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/generated_book.h"
#include "editor/source_editor.h"
#include "editor/source_locate.h"
#include "platform/gbk.h"
#include "proof/proof_checker.h"
#include "tests/support/fake_lexicon.h"

namespace quorvex {
namespace {

std::string Gbk(const char* utf8) {
  std::string out;
  if (!gbk::FromUtf8(utf8, &out).ok()) std::abort();
  return out;
}

const std::vector<MarkRecord>& FullCheckMarks() {
  static const std::vector<MarkRecord> marks = [] {
    testing::FakeLexicon lexicon;
    lexicon.AddWord(Gbk("水车"), 2, {Gbk("风车")});
    lexicon.AddWord(Gbk("细浆"), 1, {Gbk("纸浆")});
    CProofChecker::Services services;
    services.lexicon = &lexicon;
    services.settings.optionChkChar = true;
    services.settings.lexicon.checkSpeed = 1;
    CProofChecker checker(bench::TheBook().memory, 1, 0, std::move(services));
    checker.ResetMarkQueue();
    std::vector<MarkRecord> out;
    for (;;) {
      MarkRecord m = checker.NextMark();
      if (m.markClass < 0) break;
      if (m.markClass > 0) out.push_back(std::move(m));
    }
    return out;
  }();
  return marks;
}

std::string BookSource() {
  const std::string paragraph = Gbk(
      "清溪镇的纸坊沿河而建，水车日夜转动，把浸泡好的竹料捶成细浆。"
      "匠人们说，好纸要经过七十二道工序，少一道都不成样子（见图３－２）。"
      "老师傅记得，那年的洪水冲坏了三架水车，，大家一起修了半个月。\r\n");
  std::string text;
  while (text.size() < 3 * (1u << 20)) text += paragraph;
  return text;
}

void BM_LocateFullCheckMarks(benchmark::State& state) {
  const std::vector<MarkRecord>& all = FullCheckMarks();
  if (all.empty()) {
    state.SkipWithError("the full check made no marks");
    return;
  }
  // Every 50th mark: each locate scores every phrase of the text.
  std::vector<MarkRecord> marks;
  for (size_t i = 0; i < all.size(); i += 50) marks.push_back(all[i]);
  SourceEditor editor;
  editor.SetFontMetrics(8, 16);
  editor.SetClientSize(640, 480);
  if (!editor.SetText(BookSource()).ok()) {
    state.SkipWithError("the source text could not be laid out");
    return;
  }
  SourceLocator locator;
  int64_t located = 0;
  for (auto _ : state) {
    for (const MarkRecord& m : marks) located += locator.LocateMarkInSource(editor, m).selected ? 1 : 0;
  }
  const double n = static_cast<double>(marks.size());
  state.counters["marks"] = n;
  state.counters["source MB"] = static_cast<double>(editor.store().GetTextLength()) / (1 << 20);
  state.counters["located"] = static_cast<double>(located) / static_cast<double>(state.iterations());
  state.counters["ms/mark"] = benchmark::Counter(n / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_LocateFullCheckMarks)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first locate after an edit: the text normalised afresh each time.
void BM_LocateAfterEdit(benchmark::State& state) {
  const std::vector<MarkRecord>& all = FullCheckMarks();
  if (all.empty()) {
    state.SkipWithError("the full check made no marks");
    return;
  }
  SourceEditor editor;
  editor.SetFontMetrics(8, 16);
  editor.SetClientSize(640, 480);
  if (!editor.SetText(BookSource()).ok()) {
    state.SkipWithError("the source text could not be laid out");
    return;
  }
  SourceLocator locator;
  for (auto _ : state) {
    locator.Invalidate();
    benchmark::DoNotOptimize(locator.LocateMarkInSource(editor, all.front()).selected);
  }
  state.counters["ms/mark"] =
      benchmark::Counter(1.0 / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LocateAfterEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
