// Reads the fuzzer's bytes as the user's lexicon files and checks a text with them: apr\user.lib,
// apr\user.cuo, apr\qslsug.usr, apr\title.dat, the attached user lexicon and the add-on
// lexicon addlib\<name>_025.lib, read by the lexicon engine from a program folder.
//
// Input: byte 0 the check options (bit 0 English, bit 1 user errors, bits 3-2 speed, bit 4
// wording, bit 5 variants, bit 6 leaders, bit 7 the add-on lexicon in use), then seven parts
// separated by "\n--\n": the six files in that order and the text to check (GBK). A missing
// part is a missing file (the text: a fixed one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_scratch_dir.h"
#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_engine.h"
#include "tests/support/small_lexicon.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

quorvex::lexicon::LexiconEngine& Engine() {
  static quorvex::lexicon::LexiconEngine* engine = [] {
    auto* e = new quorvex::lexicon::LexiconEngine();
    bool built = false;
    const quorvex::lexicon::BuildOutput out = quorvex::testing::BuildSmallLexicons(&built);
    if (built) (void)quorvex::testing::LoadSmallLexicons(out, *e);
    return e;
  }();
  return *engine;
}

std::vector<std::string_view> Parts(std::string_view bytes) {
  static constexpr std::string_view kSeparator = "\n--\n";
  std::vector<std::string_view> parts;
  while (parts.size() < 6) {
    size_t at = bytes.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(bytes.substr(0, at));
    bytes.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(bytes);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvex;
  if (size == 0 || size > (1 << 16)) return 0;
  // Two program folders in turn, so that every file of this input is new to the engine
  // (it reads a file again only when its path, time or size changed).
  static int turn = 0;
  const testing::TempDir& dir = fuzzing::ScratchDir();
  const std::string side = turn++ % 2 ? "a" : "b";
  const std::string folder = dir.MakeDir(side);
  const char* files[] = {"apr/user.lib", "apr/user.cuo", "apr/qslsug.usr", "apr/title.dat",
                         "mine/attached.lib", "addlib/Law_025.lib"};
  const std::vector<std::string_view> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  for (size_t i = 0; i < std::size(files); ++i) {
    const std::string relative = side + "/" + files[i];
    std::error_code ec;
    if (i < parts.size()) {
      dir.Write(relative, parts[i]);
    } else {
      std::filesystem::remove(dir.File(relative), ec);
    }
  }
  const uint8_t o = data[0];
  lexicon::CheckOptions options;
  options.english = o & 1;
  options.user_errors = o & 2;
  options.speed = ((o >> 2) & 3) % 3;
  options.wording = o & 16;
  options.variants = o & 32;
  options.leader = o & 64;
  options.prof_type = (o & 128) ? 25 : 0;
  options.user_lib = folder + "/mine/attached.lib";
  const std::string text =
      parts.size() >= 7 ? std::string(parts[6]) : std::string("\xBE\xAD\xBC\xB7\xB7\xA2\xD5\xB9 the work.");

  lexicon::LexiconEngine& engine = Engine();
  engine.SetProgramFolder(folder);
  for (const lexicon::Finding& f : engine.Check(text, options)) {
    Check(f.word.size() <= lexicon::kMaxWordBytes && f.suggestions.size() <= lexicon::kMaxSuggestions);
    for (const std::string& s : f.suggestions) Check(s.size() <= lexicon::kMaxWordBytes);
  }
  for (const std::string& w : engine.Split(text)) Check(w.size() <= lexicon::kMaxWordBytes);
  Check(engine.Suggest(text).size() <= lexicon::kMaxSuggestions);
  return 0;
}
