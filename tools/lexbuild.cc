// lexbuild: writes the lexicon files of the program folder's cz\ from the Debian word lists
// and the tables of lexicon/data/.
//
//   lexbuild --jieba FILE --rime FILE --opencc-ts FILE --english FILE --data DIR --out DIR
//
// A missing source is reported and left out (the lexicons are then smaller); the files are
// written atomically into DIR/cz/.
#include <cstdio>
#include <cstring>
#include <string>

#include "lexicon/lexicon_builder.h"
#include "platform/file_io.h"

using quorvex::Status;

namespace {

// An empty path means the option was not given and yields an empty source without a message. A
// failed read is reported under the label `what`, and the build goes on.
std::string ReadSource(const std::string& path, const char* what) {
  std::string s;
  if (path.empty()) return s;
  Status st = quorvex::ReadFileToString(path, &s);
  if (!st.ok()) std::fprintf(stderr, "lexbuild: %s left out: %s\n", what, st.message().c_str());
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string jieba, rime, opencc, english, data, out;
  // Arguments are taken in pairs, option then value; when an option is repeated, the last value
  // wins.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--jieba") jieba = v;
    else if (k == "--rime") rime = v;
    else if (k == "--opencc-ts") opencc = v;
    else if (k == "--english") english = v;
    else if (k == "--data") data = v;
    else if (k == "--out") out = v;
    else {
      std::fprintf(stderr, "lexbuild: unknown option %s\n", k.c_str());
      return 2;
    }
  }
  // Only the two folders are required. Each word list may be absent, since ReadSource() turns an
  // empty path into an empty source.
  if (data.empty() || out.empty()) {
    std::fprintf(stderr, "usage: lexbuild --jieba F --rime F --opencc-ts F --english F --data DIR --out DIR\n");
    return 2;
  }
  quorvex::lexicon::BuildSources src;
  src.jieba = ReadSource(jieba, "jieba dictionary");
  src.rime = ReadSource(rime, "rime readings");
  src.opencc_ts = ReadSource(opencc, "OpenCC traditional characters");
  src.english = ReadSource(english, "English word list");
  // Tests for the file first, so that an absent table gets its own message; one that exists but
  // cannot be read is reported by ReadSource().
  auto table = [&](const char* name) {
    std::string path = data + "/" + name;
    if (!quorvex::FileExists(path)) {
      std::fprintf(stderr, "lexbuild: %s not found, left out\n", path.c_str());
      return std::string();
    }
    return ReadSource(path, name);
  };
  src.wrong_words = table("wrong_words.tsv");
  src.similar_chars = table("similar_chars.tsv");
  src.confusions = table("confusions.tsv");
  src.contexts = table("contexts.tsv");
  src.variants = table("variants.tsv");
  src.rname = table("rname.tsv");
  src.idioms = table("idioms.txt");
  src.modern_words = table("modern_words.txt");
  src.units = table("units.txt");
  src.punct_rules = table("punct_pairs.txt");
  // The number in the file name is also the index: n = 3 reads subjects/03.txt into subjects[3],
  // so a gap does not shift the later subjects. An absent subject file is passed over without a
  // message, unlike the tables above.
  for (int n = 1; n <= 19; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "subjects/%02d.txt", n);
    std::string path = data + "/" + name;
    if (quorvex::FileExists(path)) src.subjects[n] = ReadSource(path, name);
  }
  quorvex::lexicon::BuildOutput result;
  // Nothing has been written at this point, so a failed build leaves the output folder as it was.
  // It exits with 1, while wrong usage exits with 2.
  Status st = quorvex::lexicon::BuildLexicons(src, &result);
  if (!st.ok()) {
    std::fprintf(stderr, "lexbuild: %s\n", st.message().c_str());
    return 1;
  }
  for (const auto& note : result.notes) std::printf("lexbuild: %s\n", note.c_str());
  // The table points into `result` instead of copying the built bytes, so `result` must outlive
  // the loop below.
  const std::pair<const char*, const std::string*> files[] = {
      {"words.lex", &result.words_lex}, {"english.lex", &result.english_lex}, {"punct.lex", &result.punct_lex},
      {"find.lib", &result.find_lib},   {"cy.lib", &result.cy_lib}};
  for (const auto& [name, bytes] : files) {
    // Each file is replaced atomically, but the five are not replaced as a set. If punct.lex
    // fails, words.lex and english.lex are already new, while find.lib and cy.lib have not been
    // touched.
    st = quorvex::WriteFileAtomically(out + "/cz/" + name, *bytes);
    if (!st.ok()) {
      std::fprintf(stderr, "lexbuild: %s\n", st.message().c_str());
      return 1;
    }
  }
  // Sources that were left out do not change the exit code; only the messages on standard error
  // tell of them.
  return 0;
}
