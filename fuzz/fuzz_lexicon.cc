// Fuzz target for the lexicon engine. The first byte chooses the operation and its options:
//   % 4 == 0  check a segment text (the rest of the input) with options from the byte's bits;
//   % 4 == 1  split a text and ask for suggestions;
//   % 4 == 2  damage a lexicon image and use it: bits 3-4 choose words.lex, english.lex or
//             punct.lex; bit 2 clear: the rest is 5-byte patches (u32 offset, taken modulo the
//             image size, and a byte value) applied to the image built at start; bit 2 set: the
//             rest is the image itself. Either way the header's size and checksum are made
//             right again, so the damage reaches the readers behind the checksum; a loaded
//             image is then used by every judge at every speed;
//   % 4 == 3  punctuation tests and record decoding.
// The lexicon is a small one built in memory at start; the word model is the system's
// (libime-data-language-model) when it is installed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lexicon/korv_api.h"
#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_engine.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/record_cipher.h"
#include "platform/coding.h"
#include "tests/support/small_lexicon.h"

namespace {

using quorvex::lexicon::BuildOutput;
using quorvex::lexicon::LexiconEngine;

constexpr char kWordModel[] = "/usr/lib/x86_64-linux-gnu/libime/zh_CN.lm";

const BuildOutput& Built() {
  static const BuildOutput* out = new BuildOutput(quorvex::testing::BuildSmallLexicons());
  return *out;
}

LexiconEngine& Engine() {
  static LexiconEngine* engine = [] {
    auto* e = new LexiconEngine();
    (void)e->words().LoadImage(Built().words_lex, "fuzz words.lex");
    (void)e->LoadEnglishImage(Built().english_lex, "fuzz english.lex");
    (void)e->LoadPunctImage(Built().punct_lex, "fuzz punct.lex");
    // The word model of the system, when it is there, so that its judge is fuzzed too.
    if (e->model().Load(kWordModel).ok()) e->model().ResetKeys(e->words().size());
    return e;
  }();
  return *engine;
}

void UseEngine(LexiconEngine& engine) {
  static const char* const kTexts[] = {
      "\xCE\xD2\xC3\xC7\xB5\xC4\xBE\xAD\xBC\xB7\xB7\xA2\xD5\xB9\xA3\xAC\xC4\xA9\xC0\xB4T\xD0\xF4 the smple work",
      "\xB0\xB4\xB2\xBD\xBE\xCD\xB0\xE0\xC6\xE4\xCB\xFC\xCC\xA8\xCD\xE5\xD5\xFE\xB8\xAE\xE1\xE1\xC0\xB4",
  };
  quorvex::lexicon::CheckOptions o;
  o.english = o.user_errors = o.wording = o.variants = true;
  for (int speed = 0; speed <= 2; ++speed) {
    o.speed = speed;
    for (const char* t : kTexts)
      for (const auto& f : engine.Check(t, o))
        if (f.word.size() > 31 || f.suggestions.size() > 5) __builtin_trap();
  }
  for (const char* t : kTexts) {
    (void)engine.Split(t);
    (void)engine.Suggest(std::string(t).substr(0, 4));
  }
  (void)engine.Suggest("smple");
  (void)engine.PunctPairAllowed("\xA3\xAC\xA1\xA3");
}

void FuzzImage(uint8_t mode, const uint8_t* data, size_t size) {
  static LexiconEngine* engine = new LexiconEngine();
  const int kind = (mode >> 3) % 3;
  const std::string& good = kind == 0 ? Built().words_lex : kind == 1 ? Built().english_lex : Built().punct_lex;
  std::string image;
  if (mode & 0x04) {
    image.assign(reinterpret_cast<const char*>(data), size);
  } else {
    image = good;
    for (size_t i = 0; i + 5 <= size && !image.empty(); i += 5)
      image[quorvex::DecodeU32(data + i) % image.size()] = static_cast<char>(data[i + 4]);
  }
  quorvex::lexicon::SealHeader(&image);
  // The other two images are the good ones.
  (void)engine->words().LoadImage(kind == 0 ? image : Built().words_lex, "fuzz words.lex");
  (void)engine->LoadEnglishImage(kind == 1 ? image : Built().english_lex, "fuzz english.lex");
  (void)engine->LoadPunctImage(kind == 2 ? image : Built().punct_lex, "fuzz punct.lex");
  UseEngine(*engine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (mode % 4) {
    case 0: {
      quorvex::lexicon::CheckOptions o;
      o.english = mode & 0x04;
      o.user_errors = mode & 0x08;
      o.speed = (mode >> 4) % 3;
      o.wording = mode & 0x40;
      o.variants = mode & 0x80;
      for (const auto& f : Engine().Check(text.c_str(), o)) {
        if (f.word.size() > 31 || f.suggestions.size() > 5) __builtin_trap();
      }
      break;
    }
    case 1:
      (void)Engine().Split(text.c_str());
      (void)Engine().Suggest(text.c_str());
      break;
    case 2:
      FuzzImage(mode, data + 1, size - 1);
      break;
    default: {
      (void)quorvex::KorvIsPunct(text.c_str());
      (void)Engine().PunctPairAllowed(text.c_str());
      std::string rec = text;
      quorvex::lexicon::DecodeRecord(rec.data(), rec.size(), data[0], 7);
      break;
    }
  }
  return 0;
}
