// lexcheck: runs the lexicon check over sentences, one per line, UTF-8 on standard input, and
// writes one line per finding, UTF-8, tab-separated: line number (from 1), character position
// (from 0), class (1 Error, 2 Suspect), the word, the suggestions joined by "|".
//
//   lexcheck [--speed 0|1|2] [--threads N] [--program-folder DIR]
//
// The lines are checked in batches side by side on up to N threads (default: as many as the
// library takes on this machine; --threads 1 checks them one after another).
// The library is called as the full check calls it: the segment text without its line end,
// texts of two bytes or less not sent, and the check options of a first start (English, user
// errors, wording and variants on; leader titles off; every subject area; no user lexicon).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/korv_api.h"
#include "platform/gbk.h"

namespace {

std::string DefaultFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "data";
  std::string exe(buf, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/')) + "/data";
}

// UTF-8 to GBK, character by character: a character without a GBK form becomes "?".
std::string ToGbkLenient(const std::string& utf8) {
  std::string out;
  if (quorvex::gbk::FromUtf8(utf8, &out).ok()) return out;
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    std::string g;
    out += quorvex::gbk::FromUtf8(utf8.substr(i, n), &g).ok() ? g : "?";
    i += n;
  }
  return out;
}


}  // namespace

int main(int argc, char** argv) {
  int speed = 1;
  size_t threads = 0;
  std::string folder = DefaultFolder();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--speed" && i + 1 < argc && std::string(argv[i + 1]).size() == 1 && argv[i + 1][0] >= '0' &&
        argv[i + 1][0] <= '2') {
      speed = argv[++i][0] - '0';
    } else if (a == "--threads" && i + 1 < argc && std::atoi(argv[i + 1]) >= 1) {
      threads = static_cast<size_t>(std::atoi(argv[++i]));
    } else if (a == "--program-folder" && i + 1 < argc) {
      folder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: lexcheck [--speed 0|1|2] [--threads N] [--program-folder DIR]\n");
      return 2;
    }
  }
  quorvex::Status st = quorvex::KorvInit(folder);
  for (const auto& m : quorvex::KorvLoadMessages()) std::fprintf(stderr, "lexcheck: %s\n", m.c_str());
  const std::string no_user_lib = folder + "/apr/user.xxx";
  // The whole input is read and converted at once when every character of it has a GBK
  // form (GBK bytes never hold a line end, so its lines are those of the input); otherwise line
  // by line, a character without a GBK form becoming "?".
  std::string input;
  {
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) input.append(buf, n);
  }
  std::string whole;
  const bool converted = quorvex::gbk::FromUtf8(input, &whole).ok();
  const std::string& source = converted ? whole : input;
  // The lines are checked in batches, side by side, as the program's full check checks the
  // segments ahead of it; the findings are written in line order.
  quorvex::lexicon::CheckOptions options;
  options.english = options.user_errors = options.wording = options.variants = true;
  options.speed = speed;
  options.user_lib = no_user_lib;
  constexpr size_t kBatchLines = 4096;
  std::vector<std::string> texts;
  std::vector<long> line_of;
  auto flush = [&] {
    // A text is read as the library reads a zero-terminated one: up to its first zero byte.
    std::vector<std::string_view> views;
    for (const std::string& t : texts) views.emplace_back(t.c_str());
    const auto findings = quorvex::KorvCheckMany(views, options, threads);
    for (size_t k = 0; k < texts.size(); ++k)
      for (const auto& f : findings[k]) {
        std::string out = std::to_string(line_of[k]) + "\t" + std::to_string(f.char_pos) + "\t" +
                          std::to_string(f.mark_class) + "\t" + quorvex::gbk::ToUtf8(f.word) + "\t";
        for (size_t i = 0; i < f.suggestions.size() && i < 5; ++i) {
          if (i) out += "|";
          out += quorvex::gbk::ToUtf8(f.suggestions[i]);
        }
        std::printf("%s\n", out.c_str());
      }
    texts.clear();
    line_of.clear();
  };
  long line_no = 0;
  for (size_t at = 0; at < source.size();) {
    size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(at, end - at);
    at = end + 1;
    ++line_no;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    std::string text = converted ? line : ToGbkLenient(line);
    if (text.size() <= 2) continue;
    texts.push_back(std::move(text));
    line_of.push_back(line_no);
    if (texts.size() == kBatchLines) flush();
  }
  flush();
  return 0;
}
