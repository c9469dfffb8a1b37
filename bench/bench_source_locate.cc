// Locating the marks of a full check of the generated 1,000-page book in a source text of the
// same book (its paragraph repeated to about 3 MB, CR LF line ends), in milliseconds per mark:
// the first locate after a change of the text normalises it, the others reuse it. A second
// source numbers every phrase of every paragraph, so that no two phrases are equal and none is
// scored only once for all its copies. The plain phrase-by-phrase score, which the locator's
// index replaces with the same results, is measured beside them.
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

// The same paragraphs with a number behind every comma and full stop: every phrase differs.
std::string NumberedBookSource() {
  const std::string repeated = BookSource();
  const std::string comma = Gbk("，"), stop = Gbk("。");
  std::string text;
  text.reserve(repeated.size() * 5 / 4);
  int n = 0;
  for (size_t i = 0; i < repeated.size();) {
    const size_t len = static_cast<unsigned char>(repeated[i]) >= 0x80 ? 2 : 1;
    text.append(repeated, i, len);
    if (repeated.compare(i, len, comma) == 0 || repeated.compare(i, len, stop) == 0) text += std::to_string(++n);
    i += len;
  }
  return text;
}

// Locates every `step`th mark of the full check in `source`; with `phrase_by_phrase` the marks
// are scored one phrase after the other instead (the plain form of the score, for comparison).
void LocateMarks(benchmark::State& state, const std::string& source, size_t step, bool phrase_by_phrase = false) {
  const std::vector<MarkRecord>& all = FullCheckMarks();
  if (all.empty()) {
    state.SkipWithError("the full check made no marks");
    return;
  }
  std::vector<MarkRecord> marks;
  for (size_t i = 0; i < all.size(); i += step) marks.push_back(all[i]);
  SourceEditor editor;
  editor.SetFontMetrics(8, 16);
  editor.SetClientSize(640, 480);
  if (!editor.SetText(source).ok()) {
    state.SkipWithError("the source text could not be laid out");
    return;
  }
  SourceLocator locator;
  int64_t located = 0;
  const NormalisedText text = phrase_by_phrase ? NormaliseSource(editor.store().TextView()) : NormalisedText{};
  CLocateCandidates candidates;
  for (auto _ : state) {
    for (const MarkRecord& m : marks) {
      if (phrase_by_phrase) {
        ScoreMarkInText(text, m, &candidates);
        located += candidates[0].m_nScore > 0 ? 1 : 0;
      } else {
        located += locator.LocateMarkInSource(editor, m).selected ? 1 : 0;
      }
    }
  }
  const double n = static_cast<double>(marks.size());
  state.counters["marks"] = n;
  state.counters["source MB"] = static_cast<double>(editor.store().GetTextLength()) / (1 << 20);
  state.counters["located"] = static_cast<double>(located) / static_cast<double>(state.iterations());
  state.counters["ms/mark"] = benchmark::Counter(n / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
// Every mark of the full check.
void BM_LocateFullCheckMarks(benchmark::State& state) { LocateMarks(state, BookSource(), 1); }
BENCHMARK(BM_LocateFullCheckMarks)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every 50th mark in the source whose phrases all differ.
void BM_LocateInNumberedSource(benchmark::State& state) { LocateMarks(state, NumberedBookSource(), 50); }
BENCHMARK(BM_LocateInNumberedSource)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every 500th mark scored phrase by phrase, in both sources.
void BM_PhraseByPhrase(benchmark::State& state) { LocateMarks(state, BookSource(), 500, true); }
BENCHMARK(BM_PhraseByPhrase)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PhraseByPhraseNumbered(benchmark::State& state) { LocateMarks(state, NumberedBookSource(), 500, true); }
BENCHMARK(BM_PhraseByPhraseNumbered)->Unit(benchmark::kMillisecond)->Iterations(1);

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
