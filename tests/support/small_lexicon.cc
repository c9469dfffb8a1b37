/*
 * Builds lexicon images in memory from literal source texts and loads them into an engine. The
 * sources go to the builder, and its output goes to the loader; failures come back as bools.
 */
#include "tests/support/small_lexicon.h"

namespace quorvex::testing {

lexicon::BuildSources SmallLexiconSources() {
  lexicon::BuildSources src;
  src.jieba = "是 56000000 v\n的 3188252 uj\n经济 48718 n\n经 21042 n\n挤 2260 v\n发展 100000 vn\n"
              "其它 20000 r\n其他 60000 r\n未来 6069 t\n末 5409 f\n未 16803 d\n来 161501 v\nT恤 300 n\n"
              "主席 30000 n\n";
  src.rime = "---\n...\n经\tjing\t1\n济\tji\t1\n挤\tji\t1\n经济\tjing ji\t1\n未\twei\t1\n末\tmo\t1\n来\tlai\t1\n"
             "未来\twei lai\t1\n";
  src.opencc_ts = "後\t后\n";
  src.english = "sample\nwork\nthe\nproof\n";
  src.wrong_words = "按步就班\t按部就班\n";
  src.similar_chars = "末\t未\n";
  src.confusions = "未\t末\t30\t400\n的\t是\t5\t900\n";
  src.variants = "其它\t其他\n";
  src.rname = "台湾政府\t台湾当局\n";
  src.punct_rules = "@p\t，。\n@p\t@p\tdeny\n";
  return src;
}

lexicon::BuildOutput BuildSmallLexicons(bool* ok) {
  lexicon::BuildOutput out;
  const bool built = lexicon::BuildLexicons(SmallLexiconSources(), &out).ok();
  // The output is returned even when the build failed, so a caller that passes null can't tell the
  // two apart.
  if (ok) *ok = built;
  return out;
}

bool LoadSmallLexicons(const lexicon::BuildOutput& built, lexicon::LexiconEngine& engine) {
  bool ok = engine.words().LoadImage(built.words_lex, "small words.lex").ok();
  // Each load stands to the left of && so that it runs even after an earlier one failed; the other
  // way round, short-circuiting would skip it.
  ok = engine.LoadEnglishImage(built.english_lex, "small english.lex").ok() && ok;
  ok = engine.LoadPunctImage(built.punct_lex, "small punct.lex").ok() && ok;
  return ok;
}

}  // namespace quorvex::testing
