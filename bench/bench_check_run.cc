// A full check of the generated 1,000-page book driven as the program drives it: the run
// controller stepped by the idle driver through the event loop, offscreen, with the real
// progress window and the page view following the marks; beside the same checker called in a
// plain loop in the same run, once with the driver's slice and once with exactly one step per
// event-loop turn. Each round times both, one right after the other, by the wall clock and by
// the CPU time of the thread (the event loop never waits while a run steps, so its time is all
// on this thread). The figure "idle/plain" is the median over the rounds of the two runs' ratio
// of CPU time (1.00 = no cost of its own): on a busy machine the speed of the processor drifts
// from second to second, and a ratio of neighbouring runs drifts far less than either run.
// "fastest" gives the ratio of the fastest run of each kind as well.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/generated_book.h"
#include "document/doc_page_source.h"
#include "document/quorvex_doc.h"
#include "page/ui/quorvex_view.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "proof/run_controller.h"
#include "proof/ui/run_idle_driver.h"
#include "proof/ui/view_run_link.h"
#include "tests/support/fake_lexicon.h"
#include "tests/support/fake_prompter.h"
#include "tests/support/fake_run.h"
#include "tests/support/temp_dir.h"

namespace quorvex {
namespace {

std::string Gbk(const char* utf8) {
  std::string out;
  if (!gbk::FromUtf8(utf8, &out).ok()) std::abort();
  return out;
}

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "bench_check_run";
  static char* argv[] = {arg0, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

CheckerSettings FullCheck() {
  CheckerSettings s;
  s.checkKind = 0;
  s.optionChkChar = true;
  s.lexicon.checkSpeed = 1;
  return s;
}

// The plain loop: the checker's marks into the results, closed as a run closes them. The block
// is handed out, so that freeing it falls outside the timing as the document's does.
int PlainRun(const PageMemory& memory, CheckLexicon* lexicon, DocumentMarks& marks) {
  marks.InitResultsBlock();
  CProofChecker::Services services;
  services.lexicon = lexicon;
  services.settings = FullCheck();
  CProofChecker checker(memory, 1, 0, std::move(services));
  checker.ResetMarkQueue();
  for (;;) {
    MarkRecord m = checker.NextMark();
    if (m.markClass < 0) break;
    if (m.markClass > 0) marks.AppendRunRecord(m);
  }
  checker.FreeBuffers();
  marks.CloseResultsRun(memory, 1);
  return marks.results()->count();
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the calling thread, in ms.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_FullCheckIdleDrivenBesidePlainLoop(benchmark::State& state) {
  App();
  // Freed memory stays with the program: the two runs' blocks of tens of megabytes would
  // otherwise go back to the system and come back as fresh pages, whose faults fall on
  // whichever run comes next, more on one round than on another.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const bench::Book& book = bench::TheBook();
  testing::TempDir dir;
  const std::string path = dir.Write("book.s2", book.bytes);
  CQuorvexDoc doc(nullptr);
  if (!doc.OnOpenDocument(path).ok()) {
    state.SkipWithError("the book does not open");
    return;
  }
  testing::FakeLexicon lexicon;
  lexicon.AddWord(Gbk("水车"), 2, {Gbk("风车")});
  lexicon.AddWord(Gbk("细浆"), 1, {Gbk("纸浆")});

  DocPageSource source(doc);
  CQuorvexView view(&source);
  view.resize(900, 1100);
  view.show();
  doc.AddObserver(&view);  // as the document window makes it
  testing::FakePrompter prompter;
  testing::FakeRunApp app;
  app.options.checkMode = 1;
  RunController::Services services;
  services.prompter = &prompter;
  services.app = &app;
  RunIdleDriver* idle_ptr = nullptr;
  services.wake = [&idle_ptr] {
    if (idle_ptr) idle_ptr->Wake();
  };
  services.engines = CheckerEngineFactory([&lexicon] {
    CProofChecker::Services s;
    s.lexicon = &lexicon;
    s.settings = FullCheck();
    return s;
  });
  RunController runs(std::move(services));
  RunIdleDriver idle(runs);
  idle.set_slice_micros(static_cast<int>(state.range(0)));
  idle_ptr = &idle;
  auto* link = new ViewRunLink(view, doc, runs);

  // The machine's other work makes single runs noisy: the figure compares the fastest run of
  // each kind.
  double idle_ms = 1e300, plain_ms = 1e300, idle_cpu = 1e300, plain_cpu = 1e300;
  std::vector<double> ratios;  // per round, CPU time idle-driven / plain
  int marks = 0, plain_marks = 0;
  long turns = 0;
  int round = 0;
  for (auto _ : state) {
    doc.marks().SetResults(std::nullopt);
    doc.SetCurrentPage(0);
    QCoreApplication::processEvents();  // the window shows the fresh state before the clock starts
    // The two runs take turns at going first, so that neither pays alone for what the other
    // left behind (freed blocks, caches).
    const bool plain_first = (round++ % 2) == 1;
    DocumentMarks plain_block;
    auto plain = [&] {
      const auto p0 = std::chrono::steady_clock::now();
      plain_marks = PlainRun(doc.page_memory(), &lexicon, plain_block);
      return std::chrono::steady_clock::now() - p0;
    };
    std::chrono::steady_clock::duration plain_time{};
    double plain_cpu_ms = 0;
    const auto timed_plain = [&] {
      const double c0 = ThreadCpuMs();
      plain_time = plain();
      plain_cpu_ms = ThreadCpuMs() - c0;
    };
    if (plain_first) timed_plain();
    const long turns_before = idle.turns();
    const double c0 = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    link->StartCheckRun(CheckKind::Full);
    while (runs.state() != RunState::kIdle) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents();  // and the run's end is shown before it stops
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = ThreadCpuMs();
    if (!plain_first) timed_plain();
    const auto t2 = t1 + plain_time;
    idle_ms = std::min(idle_ms, Ms(t1 - t0));
    plain_ms = std::min(plain_ms, Ms(t2 - t1));
    idle_cpu = std::min(idle_cpu, c1 - c0);
    plain_cpu = std::min(plain_cpu, plain_cpu_ms);
    if (plain_cpu_ms > 0) ratios.push_back((c1 - c0) / plain_cpu_ms);
    marks = doc.marks().results() ? doc.marks().results()->count() : 0;
    turns = idle.turns() - turns_before;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  if (marks != plain_marks) state.SkipWithError("the runs disagree");
  state.counters["idle_ms"] = idle_ms;
  state.counters["plain_ms"] = plain_ms;
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios.empty() ? 0
                        : ratios.size() % 2 ? ratios[ratios.size() / 2]
                                            : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
  const double fastest = plain_cpu > 0 ? idle_cpu / plain_cpu : 0;
  state.counters["idle/plain"] = median;
  state.counters["fastest"] = fastest;
  state.counters["turns"] = static_cast<double>(turns);
  state.counters["marks"] = marks;
  std::printf("full check of %d pages (%d marks), %d rounds: idle-driven (slice %d us, %ld turns) beside the plain "
              "loop, CPU time: median ratio idle/plain %.3f (from %.3f to %.3f); fastest runs %.1f ms and %.1f ms, "
              "ratio %.3f (wall clock %.1f ms and %.1f ms)\n",
              doc.page_count(), marks, static_cast<int>(ratios.size()), static_cast<int>(state.range(0)), turns, median,
              ratios.empty() ? 0.0 : ratios.front(), ratios.empty() ? 0.0 : ratios.back(), idle_cpu, plain_cpu, fastest,
              idle_ms, plain_ms);
  delete link;
  doc.RemoveObserver(&view);
}
// The driver's slice (steps until a turn has used 1 ms), and exactly one step per turn.
BENCHMARK(BM_FullCheckIdleDrivenBesidePlainLoop)
    ->Arg(RunIdleDriver::kDefaultSliceMicros)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
}  // namespace quorvex

BENCHMARK_MAIN();
