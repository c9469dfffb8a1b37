// Speed of the lexicon: loading the lexicons and the word model, word splitting alone, and
// the text check at speeds 0, 1 and 2, over about 1,000,000 characters of prose in segments of
// at most 255 characters (the evaluation set's clean text, repeated). Before the benchmarks it
// prints one cold pass of each (fresh engine, empty caches) in the same run, and the ratio of
// check to split speed, then the check as the program's full check makes it: batches of
// segments checked side by side. (The whole-process figures beside cppjieba come from
// tools/lexcheck and the anchor's segbench on one text: see lexicon/README.md.)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lexicon/korv_api.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

#ifndef QUORVEX_LEXICON_EVAL_DIR
#define QUORVEX_LEXICON_EVAL_DIR "bench/data/lexicon_eval"
#endif

namespace {

std::string ProgramFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./x");
  return exe.substr(0, exe.rfind('/')) + "/data";
}

// Segments of GBK text totalling about a million characters.
const std::vector<std::string>& Segments() {
  static std::vector<std::string> segs = [] {
    std::string utf8;
    if (!quorvex::ReadFileToString(std::string(QUORVEX_LEXICON_EVAL_DIR) + "/clean.txt", &utf8).ok() || utf8.empty())
      utf8 = "我们的经济发展很快，人民生活水平不断提高。研究人员发现了一种新的治疗方法。\n";
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < utf8.size()) {
      size_t nl = utf8.find('\n', start);
      std::string line = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      start = nl == std::string::npos ? utf8.size() : nl + 1;
      std::string g;
      if (quorvex::gbk::FromUtf8(line, &g).ok() && g.size() > 2) lines.push_back(g);
    }
    std::vector<std::string> out;
    size_t chars = 0;
    while (chars < 1000000 && !lines.empty())
      for (const auto& l : lines) {
        for (size_t b = 0; b < l.size();) {
          std::string piece(quorvex::gbk::CutToBoundary(std::string_view(l).substr(b), 255));
          if (piece.empty()) break;
          b += piece.size();
          chars += quorvex::gbk::CountChars(piece);
          out.push_back(piece);
        }
        if (chars >= 1000000) break;
      }
    return out;
  }();
  return segs;
}

size_t TotalChars() {
  size_t n = 0;
  for (const auto& s : Segments()) n += quorvex::gbk::CountChars(s);
  return n;
}

double SplitPass() {
  auto t0 = std::chrono::steady_clock::now();
  for (const auto& s : Segments()) benchmark::DoNotOptimize(quorvex::KorvWordCount(s.c_str()));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double CheckPass(int speed = 1) {
  std::string none = ProgramFolder() + "/apr/user.xxx";
  auto t0 = std::chrono::steady_clock::now();
  for (const auto& s : Segments())
    benchmark::DoNotOptimize(quorvex::KorvCheckText(s.c_str(), 1, 1, speed, 1, 1, 0, 0, none.c_str(), 1));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The check of the program's full check: the segments in batches of 64, side by side on the
// threads the library takes (KorvCheckMany).
double BatchPass(int speed) {
  quorvex::lexicon::CheckOptions options;
  options.english = options.user_errors = options.wording = options.variants = true;
  options.speed = speed;
  options.user_lib = ProgramFolder() + "/apr/user.xxx";
  constexpr size_t kBatch = 64;
  auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string_view> batch;
  for (size_t i = 0; i < Segments().size(); i += kBatch) {
    batch.assign(Segments().begin() + static_cast<long>(i),
                 Segments().begin() + static_cast<long>(std::min(Segments().size(), i + kBatch)));
    benchmark::DoNotOptimize(quorvex::KorvCheckMany(batch, options).size());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_LoadLexicons(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(quorvex::KorvInit(ProgramFolder()).ok());
}
BENCHMARK(BM_LoadLexicons)->Unit(benchmark::kMillisecond);

void BM_SplitOnly(benchmark::State& state) {
  quorvex::KorvInit(ProgramFolder());
  for (auto _ : state) SplitPass();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * TotalChars()));
}
BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);

void BM_CheckSpeed1(benchmark::State& state) {
  quorvex::KorvInit(ProgramFolder());
  for (auto _ : state) CheckPass();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * TotalChars()));
}
BENCHMARK(BM_CheckSpeed1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  auto t0 = std::chrono::steady_clock::now();
  quorvex::Status st = quorvex::KorvInit(ProgramFolder());
  double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!st.ok()) std::fprintf(stderr, "%s\n", st.message().c_str());
  size_t chars = TotalChars();
  double split = SplitPass();
  std::printf("lexicon and word model load: %.1f ms\n", load * 1000);
  std::printf("characters: %zu in %zu segments\n", chars, Segments().size());
  std::printf("word splitting alone: %.0f characters/s\n", chars / split);
  for (int speed = 0; speed <= 2; ++speed) {
    quorvex::KorvInit(ProgramFolder());  // cold caches for each check pass
    double check = CheckPass(speed);
    std::printf("check at speed %d (cold): %.0f characters/s, %.2f of the splitting speed\n", speed, chars / check,
                split / check);
  }
  for (int speed = 0; speed <= 2; ++speed) {
    quorvex::KorvInit(ProgramFolder());
    double check = BatchPass(speed);
    std::printf("check at speed %d in batches of 64 segments side by side (cold, %u cores): %.0f characters/s\n",
                speed, std::thread::hardware_concurrency(), chars / check);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
