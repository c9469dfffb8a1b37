// Fuzz target for the lexicon engine: arbitrary bytes as a segment text (check, split,
// suggestions, punctuation), and as a words.lex image. The first byte chooses the operation
// and the check options; the lexicon is a small one built in memory at start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lexicon/korv_api.h"
#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_engine.h"
#include "lexicon/record_cipher.h"

namespace {

quorvex::lexicon::LexiconEngine& Engine() {
  static quorvex::lexicon::LexiconEngine* engine = [] {
    auto* e = new quorvex::lexicon::LexiconEngine();
    quorvex::lexicon::BuildSources src;
    src.jieba = "是 56000000 v\n的 3188252 uj\n经济 48718 n\n经 21042 n\n挤 2260 v\n发展 100000 vn\n其它 20000 r\n";
    src.rime = "---\n...\n经\tjing\t1\n济\tji\t1\n挤\tji\t1\n经济\tjing ji\t1\n";
    src.opencc_ts = "後\t后\n";
    src.english = "sample\nwork\nthe\n";
    src.wrong_words = "按步就班\t按部就班\n";
    src.similar_chars = "末\t未\n";
    src.variants = "其它\t其他\n";
    src.rname = "台湾政府\t台湾当局\n";
    src.punct_rules = "@p\t，。\n@p\t@p\tdeny\n";
    quorvex::lexicon::BuildOutput out;
    if (quorvex::lexicon::BuildLexicons(src, &out).ok()) {
      (void)e->words().LoadImage(out.words_lex, "fuzz words.lex");
      (void)e->LoadEnglishImage(out.english_lex, "fuzz english.lex");
      (void)e->LoadPunctImage(out.punct_lex, "fuzz punct.lex");
    }
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  quorvex::lexicon::LexiconEngine& engine = Engine();
  switch (mode % 4) {
    case 0: {
      quorvex::lexicon::CheckOptions o;
      o.english = mode & 0x04;
      o.user_errors = mode & 0x08;
      o.speed = (mode >> 4) % 3;
      o.wording = mode & 0x40;
      o.variants = mode & 0x80;
      for (const auto& f : engine.Check(text.c_str(), o)) {
        if (f.word.size() > 31 || f.suggestions.size() > 5) __builtin_trap();
      }
      break;
    }
    case 1:
      (void)engine.Split(text.c_str());
      (void)engine.Suggest(text.c_str());
      break;
    case 2: {
      quorvex::lexicon::WordLexicon lex;
      if (lex.LoadImage(text, "fuzz input").ok()) {
        size_t id;
        (void)lex.Find("\xBE\xAD", &id);
      }
      break;
    }
    default: {
      (void)quorvex::KorvIsPunct(text.c_str());
      (void)engine.PunctPairAllowed(text.c_str());
      std::string rec = text;
      quorvex::lexicon::DecodeRecord(rec.data(), rec.size(), data[0], 7);
      break;
    }
  }
  return 0;
}
