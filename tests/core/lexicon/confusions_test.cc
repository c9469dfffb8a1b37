// The table of characters written for one another: built into words.lex as pairs of the
// intended character and the price of the change, read back by the lexicon; a lexicon without
// the table still loads.
#include <gtest/gtest.h>

#include <string>

#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/lexicon_sections.h"
#include "lexicon/punctuation.h"
#include "lexicon/word_lexicon.h"
#include "tests/support/gbk_text.h"

namespace quorvex::lexicon {
namespace {

using testing::Gbk;

uint16_t Code(const char* utf8) { return CharCode(Gbk(utf8)); }

BuildOutput Build(const std::string& confusions) {
  BuildSources src;
  src.jieba = "的 3188252 uj\n地 300000 n\n得 200000 ud\n在 900000 p\n再 100000 d\n";
  src.rime = "---\n...\n的\tde\t1\n地\tde\t1\n得\tde\t1\n在\tzai\t1\n再\tzai\t1\n";
  src.confusions = confusions;
  BuildOutput out;
  EXPECT_TRUE(BuildLexicons(src, &out).ok());
  return out;
}

TEST(LexiconConfusions, PairsArePricedByTheirShareAndBadRowsAreSkipped) {
  const BuildOutput out = Build(
      "# written\tintended\tchanges\toccurrences\n"
      "的\t地\t291\t11980\n"   // -log10(291 / (11980 + 20)) = 1.62
      "的\t得\t176\t11980\n"   // 1.83
      "在\t再\t112\t2570\n"    // 1.36
      "在\t在\t50\t2570\n"     // the same character: skipped
      "再\t在\t0\t285\n"       // no change seen: skipped
      "再\t在\t90\t10\n"       // more changes than uses: skipped
      "再\t在\tx\t285\n"       // not a count: skipped
      "再\t\t5\t285\n"         // no intended character: skipped
      "𠀀\t在\t5\t285\n");     // no GBK form: skipped
  WordLexicon lex;
  ASSERT_TRUE(lex.LoadImage(out.words_lex, "words.lex").ok());
  const CharMap& m = lex.confusions();
  ASSERT_EQ(m.Count(Code("的")), 4u);
  EXPECT_EQ(m.At(Code("的"), 0), Code("地"));
  EXPECT_EQ(m.At(Code("的"), 1), 162);
  EXPECT_EQ(m.At(Code("的"), 2), Code("得"));
  EXPECT_EQ(m.At(Code("的"), 3), 183);
  ASSERT_EQ(m.Count(Code("在")), 2u);
  EXPECT_EQ(m.At(Code("在"), 0), Code("再"));
  EXPECT_EQ(m.At(Code("在"), 1), 136);
  EXPECT_EQ(m.Count(Code("再")), 0u);
  EXPECT_EQ(m.Count(Code("地")), 0u);
}

TEST(LexiconConfusions, AtMostEightIntendedCharactersAreKeptPerWrittenOne) {
  std::string rows;
  const char* intended[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (const char* c : intended) rows += std::string("的\t") + c + "\t10\t1000\n";
  WordLexicon lex;
  ASSERT_TRUE(lex.LoadImage(Build(rows).words_lex, "words.lex").ok());
  ASSERT_EQ(lex.confusions().Count(Code("的")), 16u);
  EXPECT_EQ(lex.confusions().At(Code("的"), 14), Code("八"));
}

TEST(LexiconConfusions, ALexiconWithoutTheTableLoadsWithAnEmptyOne) {
  const BuildOutput out = Build("的\t地\t291\t11980\n");
  LexiconFile file;
  ASSERT_TRUE(LexiconFile::Parse(out.words_lex, "words.lex", &file).ok());
  ASSERT_TRUE(file.Has(kTagConfusions));
  // The same file written without the section, as files built before it had it.
  LexiconFileWriter older;
  for (uint32_t tag : {kTagWordTrie, kTagWordCosts, kTagFlags, kTagSuggestions, kTagReadings, kTagSimilar,
                       kTagTraditional, kTagReadingIndex})
    older.Add(tag, std::string(file.Section(tag)));
  WordLexicon lex;
  ASSERT_TRUE(lex.LoadImage(older.Finish(), "words.lex").ok());
  EXPECT_EQ(lex.confusions().Count(Code("的")), 0u);
  size_t id;
  EXPECT_TRUE(lex.Find(Gbk("的"), &id));
}

}  // namespace
}  // namespace quorvex::lexicon
