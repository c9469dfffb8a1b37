// Quality and speed of the text check, per check speed (0, 1, 2), with the options of a first
// start (as tools/lexcheck calls it):
//   - the learner-error set (../shared/eval/learner-errors/dev, or $QUORVEX_EVAL_DIR): the
//     figures of its `score` program, when the set is there;
//   - our clean-text set (bench/data/clean_text/clean.txt: published technical prose from
//     Debian packages, frozen before any tuning): marks per 10,000 characters and lines marked;
//   - our evaluation set (bench/data/lexicon_eval): clean.txt, modern prose one sentence a
//     line, and injected.tsv, some of those sentences with one or two injected errors
//     (same-reading characters, similar-shape characters, words of the wrong-word table).
// For our evaluation set it prints
//   - detection precision, recall and F1 per sentence and per character,
//   - the recall of injected errors (a finding covers a changed character), in all and by kind,
//   - the share of errors whose first suggestion restores the correct text,
//   - false marks per 10,000 characters of clean text, in the source form and in the form the
//     page reader delivers (full-width punctuation of row A3 folded to ASCII),
//   - characters per second of the check and of word splitting alone (KorvWordCount) over at
//     least 1,000,000 characters (the clean text repeated), measured in the same run,
// and then runs the registered benchmarks (check and split over the same text).
//
// Where things are found:
//   program folder  $QUORVEX_PROGRAM_FOLDER, else data/ beside the executable (build/data);
//   evaluation sets $QUORVEX_SOURCE_DIR/bench/data/, else ../bench/data/ from the
//                   executable's folder (build/ in the tree);
//   learner errors  $QUORVEX_EVAL_DIR, else ../shared/eval beside the source tree.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "lexicon/korv_api.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace {

using quorvex::gbk::CountChars;

std::string ExeFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./x");
  return exe.substr(0, exe.rfind('/'));
}

std::string ProgramFolder() {
  const char* env = std::getenv("QUORVEX_PROGRAM_FOLDER");
  return env && *env ? std::string(env) : ExeFolder() + "/data";
}

std::string SourceFolder() {
  const char* env = std::getenv("QUORVEX_SOURCE_DIR");
  return env && *env ? std::string(env) : ExeFolder() + "/..";
}

// The shared learner-error set and its scorer: $QUORVEX_EVAL_DIR, else ../shared/eval beside
// the source tree.
std::string SharedEvalFolder() {
  const char* env = std::getenv("QUORVEX_EVAL_DIR");
  return env && *env ? std::string(env) : SourceFolder() + "/../shared/eval";
}

std::string EvalFolder() { return SourceFolder() + "/bench/data/lexicon_eval"; }

std::vector<std::string> SplitFields(const std::string& line, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = line.find(sep, start);
    out.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::string text;
  std::vector<std::string> lines;
  quorvex::Status st = quorvex::ReadFileToString(path, &text);
  if (!st.ok()) {
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), st.message().c_str());
    return lines;
  }
  for (std::string& l : SplitFields(text, '\n')) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) lines.push_back(l);
  }
  return lines;
}

// GBK characters of a text, one string each.
std::vector<std::string> Chars(const std::string& gbk) {
  std::vector<std::string> out;
  for (size_t i = 0; i < gbk.size();) {
    size_t n = (static_cast<unsigned char>(gbk[i]) >= 0x80 && i + 1 < gbk.size()) ? 2 : 1;
    out.push_back(gbk.substr(i, n));
    i += n;
  }
  return out;
}

std::string ToGbk(const std::string& utf8) {
  std::string g;
  if (!quorvex::gbk::FromUtf8(utf8, &g).ok()) return std::string();
  return g;
}

// The page reader's form: full-width punctuation of row A3 other than ，（）［］｛｝ as ASCII.
std::string ReaderForm(const std::string& gbk) {
  std::string out;
  for (const std::string& c : Chars(gbk)) {
    unsigned char lead = static_cast<unsigned char>(c[0]);
    unsigned char trail = c.size() == 2 ? static_cast<unsigned char>(c[1]) : 0;
    bool kept = trail == 0xAC || trail == 0xA8 || trail == 0xA9 || trail == 0xDB || trail == 0xDD ||
                trail == 0xFB || trail == 0xFD;
    bool punct = lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE &&
                 !((trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
                   (trail >= 0xE1 && trail <= 0xFA));
    if (punct && !kept)
      out.push_back(static_cast<char>(trail - 0x80));
    else
      out += c;
  }
  return out;
}

struct Finding {
  int pos = 0;                 // characters
  int len = 0;                 // characters
  std::string first;           // first suggestion, GBK, empty when none
};

const std::string& NoUserLib() {
  static const std::string path = ProgramFolder() + "/apr/user.xxx";
  return path;
}

// KorvCheckText's options of a first start: English, user errors, wording and variants on,
// leader titles off, no subject area chosen, no user lexicon.
int g_speed = 1;

int Check(const std::string& gbk) {
  if (gbk.size() <= 2) return 0;
  return quorvex::KorvCheckText(gbk.c_str(), 1, 1, g_speed, 1, 1, 0, 0, NoUserLib().c_str(), 1);
}

// Runs the shared scorer on the learner-error dev set and prints its line; nothing when the
// set or the scorer is not there. The scorer is started with an argument list, no shell.
void ScoreLearnerErrors(int speed) {
  const std::string score = SharedEvalFolder() + "/score", dev = SharedEvalFolder() + "/learner-errors/dev";
  const std::string lexcheck = ExeFolder() + "/lexcheck", speed_arg = std::to_string(speed);
  if (access(score.c_str(), X_OK) != 0 || access((dev + "/error.txt").c_str(), R_OK) != 0 ||
      access(lexcheck.c_str(), X_OK) != 0) {
    std::printf("learner-error dev set: not found under %s\n", SharedEvalFolder().c_str());
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execl(score.c_str(), score.c_str(), lexcheck.c_str(), dev.c_str(), "--speed", speed_arg.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  std::printf("learner-error dev set (score): %s\n", out.c_str());
}

// Our clean-text set: every mark counts against the check.
void CleanTextSet() {
  std::vector<std::string> lines = ReadLines(SourceFolder() + "/bench/data/clean_text/clean.txt");
  size_t chars = 0, marks = 0, marked_lines = 0;
  for (const std::string& u : lines) {
    std::string g = ToGbk(u);
    chars += CountChars(g);
    int n = Check(g);
    marks += static_cast<size_t>(n);
    marked_lines += n > 0 ? 1 : 0;
  }
  std::printf("clean-text set: %zu lines, %zu characters: %.2f marks per 10,000 characters (%zu marks), "
              "%zu lines marked\n",
              lines.size(), chars, chars ? 10000.0 * marks / chars : 0.0, marks, marked_lines);
}

std::vector<Finding> Findings(const std::string& gbk) {
  std::vector<Finding> out;
  int n = Check(gbk);
  for (int i = 1; i <= n; ++i) {
    quorvex::KorvFinding f{};
    if (!quorvex::KorvGetFinding(i, &f)) continue;
    Finding g;
    g.pos = f.charPos;
    g.len = static_cast<int>(CountChars(std::string(f.word)));
    g.first = f.sugg[0];
    out.push_back(g);
  }
  return out;
}

struct Error {
  std::vector<int> chars;   // positions of the changed characters in the sentence
  std::string kind;
  std::string correct;      // GBK correct word
  int start = 0;            // position of the erroneous word
};

struct Injected {
  int clean_line = 0;
  std::string text;         // GBK
  std::vector<Error> errors;
};

std::vector<Injected> ReadInjected(const std::string& path) {
  std::vector<Injected> out;
  for (const std::string& line : ReadLines(path)) {
    if (line[0] == '#') continue;
    std::vector<std::string> f = SplitFields(line, '\t');
    if (f.size() != 6) continue;
    Injected in;
    in.clean_line = std::atoi(f[0].c_str());
    in.text = ToGbk(f[1]);
    std::vector<std::string> pos = SplitFields(f[2], ','), wrong = SplitFields(f[3], ','),
                             correct = SplitFields(f[4], ','), kind = SplitFields(f[5], ',');
    if (in.text.empty() || pos.size() != wrong.size() || pos.size() != correct.size() || pos.size() != kind.size())
      continue;
    for (size_t k = 0; k < pos.size(); ++k) {
      Error e;
      e.start = std::atoi(pos[k].c_str());
      e.kind = kind[k];
      e.correct = ToGbk(correct[k]);
      std::vector<std::string> w = Chars(ToGbk(wrong[k])), c = Chars(e.correct);
      for (size_t j = 0; j < w.size() && j < c.size(); ++j)
        if (w[j] != c[j]) e.chars.push_back(e.start + static_cast<int>(j));
      if (!e.chars.empty()) in.errors.push_back(e);
    }
    if (!in.errors.empty()) out.push_back(in);
  }
  return out;
}

bool Covers(const Finding& f, int pos) { return pos >= f.pos && pos < f.pos + f.len; }

// Whether replacing the finding's word by its first suggestion restores every changed
// character of the error.
bool FirstSuggestionRight(const std::string& text, const Finding& f, const Error& e) {
  if (f.first.empty()) return false;
  std::vector<std::string> chars = Chars(text), sugg = Chars(f.first), correct = Chars(e.correct);
  if (f.pos < 0 || f.pos + f.len > static_cast<int>(chars.size())) return false;
  std::vector<std::string> fixed(chars.begin(), chars.begin() + f.pos);
  fixed.insert(fixed.end(), sugg.begin(), sugg.end());
  fixed.insert(fixed.end(), chars.begin() + f.pos + f.len, chars.end());
  if (fixed.size() != chars.size()) return false;
  for (int p : e.chars) {
    size_t k = static_cast<size_t>(p - e.start);
    if (k >= correct.size() || fixed[static_cast<size_t>(p)] != correct[k]) return false;
  }
  return true;
}

struct Rates {
  double tp = 0, fp = 0, fn = 0;
  double Precision() const { return tp + fp > 0 ? tp / (tp + fp) : 0; }
  double Recall() const { return tp + fn > 0 ? tp / (tp + fn) : 0; }
  double F1() const {
    double p = Precision(), r = Recall();
    return p + r > 0 ? 2 * p * r / (p + r) : 0;
  }
};

void PrintRates(const char* what, const Rates& r) {
  std::printf("%-28s precision %.3f  recall %.3f  F1 %.3f  (tp %.0f, fp %.0f, fn %.0f)\n", what, r.Precision(),
              r.Recall(), r.F1(), r.tp, r.fp, r.fn);
}

// GBK segments of the clean text, repeated to at least a million characters, each cut to 255
// bytes at most as the page reader cuts them.
const std::vector<std::string>& SpeedSegments() {
  static std::vector<std::string> segs = [] {
    std::vector<std::string> lines;
    for (const std::string& l : ReadLines(EvalFolder() + "/clean.txt")) {
      std::string g = ToGbk(l);
      if (g.size() > 2) lines.push_back(g);
    }
    std::vector<std::string> out;
    size_t chars = 0;
    while (chars < 1000000 && !lines.empty())
      for (const std::string& l : lines) {
        for (size_t b = 0; b < l.size();) {
          std::string piece(quorvex::gbk::CutToBoundary(std::string_view(l).substr(b), 255));
          if (piece.empty()) break;
          b += piece.size();
          chars += CountChars(piece);
          out.push_back(piece);
        }
        if (chars >= 1000000) break;
      }
    return out;
  }();
  return segs;
}

size_t SpeedChars() {
  size_t n = 0;
  for (const std::string& s : SpeedSegments()) n += CountChars(s);
  return n;
}

double CheckPass() {
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string& s : SpeedSegments()) benchmark::DoNotOptimize(Check(s));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double SplitPass() {
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string& s : SpeedSegments()) benchmark::DoNotOptimize(quorvex::KorvWordCount(s.c_str()));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_EvalCheckSpeed1(benchmark::State& state) {
  for (auto _ : state) CheckPass();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * SpeedChars()));
}
BENCHMARK(BM_EvalCheckSpeed1)->Unit(benchmark::kMillisecond);

void BM_EvalSplitOnly(benchmark::State& state) {
  for (auto _ : state) SplitPass();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * SpeedChars()));
}
BENCHMARK(BM_EvalSplitOnly)->Unit(benchmark::kMillisecond);

int Evaluate() {
  std::vector<std::string> clean_utf8 = ReadLines(EvalFolder() + "/clean.txt");
  std::vector<Injected> injected = ReadInjected(EvalFolder() + "/injected.tsv");
  if (clean_utf8.empty() || injected.empty()) {
    std::fprintf(stderr, "no evaluation set under %s (set QUORVEX_SOURCE_DIR)\n", EvalFolder().c_str());
    return 1;
  }

  // Clean text: every finding is a false mark.
  size_t clean_chars = 0, clean_marks = 0, clean_marks_reader = 0, clean_flagged_lines = 0;
  Rates sentence, character;
  for (const std::string& u : clean_utf8) {
    std::string g = ToGbk(u);
    clean_chars += CountChars(g);
    std::vector<Finding> fs = Findings(g);
    clean_marks += fs.size();
    clean_marks_reader += static_cast<size_t>(Check(ReaderForm(g)));
    if (!fs.empty()) ++clean_flagged_lines;
    std::set<int> marked;
    for (const Finding& f : fs)
      for (int p = f.pos; p < f.pos + f.len; ++p) marked.insert(p);
    character.fp += static_cast<double>(marked.size());
  }
  sentence.fp += static_cast<double>(clean_flagged_lines);

  // Injected lines.
  struct KindCount {
    std::string kind;
    int errors = 0, found = 0, corrected = 0;
  };
  std::vector<KindCount> kinds = {{"homophone"}, {"shape"}, {"table"}};
  int errors = 0, found = 0, corrected = 0;
  for (const Injected& in : injected) {
    std::vector<Finding> fs = Findings(in.text);
    std::set<int> gold, marked;
    bool line_hit = false;
    for (const Error& e : in.errors) {
      gold.insert(e.chars.begin(), e.chars.end());
      const Finding* hit = nullptr;
      for (const Finding& f : fs) {
        for (int p : e.chars)
          if (Covers(f, p)) hit = &f;
        if (hit) break;
      }
      bool right = hit && FirstSuggestionRight(in.text, *hit, e);
      ++errors;
      found += hit ? 1 : 0;
      corrected += right ? 1 : 0;
      line_hit = line_hit || hit;
      for (KindCount& k : kinds)
        if (k.kind == e.kind) {
          ++k.errors;
          k.found += hit ? 1 : 0;
          k.corrected += right ? 1 : 0;
        }
    }
    for (const Finding& f : fs)
      for (int p = f.pos; p < f.pos + f.len; ++p) marked.insert(p);
    for (int p : marked) (gold.count(p) ? character.tp : character.fp) += 1;
    for (int p : gold)
      if (!marked.count(p)) character.fn += 1;
    if (line_hit)
      sentence.tp += 1;
    else if (!fs.empty())
      sentence.fp += 1, sentence.fn += 1;  // marked, but not where the errors are
    else
      sentence.fn += 1;
  }

  std::printf("evaluation set: %zu clean lines (%zu characters), %zu lines with %d injected errors\n",
              clean_utf8.size(), clean_chars, injected.size(), errors);
  std::printf("check at speed %d, options of a first start, program folder %s\n\n", g_speed, ProgramFolder().c_str());
  PrintRates("detection per sentence:", sentence);
  PrintRates("detection per character:", character);
  std::printf("recall of injected errors:   %.3f  (%d of %d)\n", errors ? double(found) / errors : 0.0, found,
              errors);
  for (const KindCount& k : kinds)
    std::printf("  %-10s                  %.3f  (%d of %d), first suggestion right %.3f\n", k.kind.c_str(),
                k.errors ? double(k.found) / k.errors : 0.0, k.found, k.errors,
                k.errors ? double(k.corrected) / k.errors : 0.0);
  std::printf("first suggestion right:      %.3f  (%d of %d errors)\n", errors ? double(corrected) / errors : 0.0,
              corrected, errors);
  std::printf("false marks per 10,000 characters of clean text: %.2f (%zu marks); reader form %.2f (%zu)\n",
              clean_chars ? 10000.0 * clean_marks / clean_chars : 0.0, clean_marks,
              clean_chars ? 10000.0 * clean_marks_reader / clean_chars : 0.0, clean_marks_reader);

  size_t chars = SpeedChars();
  double split = SplitPass();
  double check = CheckPass();
  std::printf("\nspeed over %zu characters in %zu segments:\n", chars, SpeedSegments().size());
  std::printf("  word splitting alone: %.0f characters/s\n", chars / split);
  std::printf("  check at speed %d:     %.0f characters/s (%.2f of the splitting speed)\n\n", g_speed, chars / check,
              split / check);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto t0 = std::chrono::steady_clock::now();
  quorvex::Status st = quorvex::KorvInit(ProgramFolder());
  double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!st.ok()) std::fprintf(stderr, "%s\n", st.message().c_str());
  std::printf("lexicon load: %.1f ms\n", load * 1000);
  for (int speed = 0; speed <= 2; ++speed) {
    g_speed = speed;
    std::printf("==== speed %d\n", speed);
    ScoreLearnerErrors(speed);
    CleanTextSet();
    if (Evaluate() != 0) return 1;
  }
  g_speed = 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
