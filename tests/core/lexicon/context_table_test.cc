// The neighbours of the characters written for one another and the words' parts of speech:
// built into words.lex from contexts.tsv and the jieba tags, read back by the lexicon; rows
// naming no known word are skipped, a lexicon without the sections loads with an empty table,
// and damaged sections are refused.
#include <gtest/gtest.h>

#include <string>

#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/lexicon_sections.h"
#include "lexicon/punctuation.h"
#include "lexicon/word_lexicon.h"
#include "platform/coding.h"
#include "tests/support/gbk_text.h"

namespace quorvex::lexicon {
namespace {

using testing::Gbk;

uint16_t Code(const char* utf8) { return CharCode(Gbk(utf8)); }

BuildOutput Build(const std::string& contexts) {
  BuildSources src;
  src.jieba = "的 3188252 uj\n地 300000 n\n得 200000 ud\n慢慢 4427 d\n朋友 9200 n\n跑 4000 v\n很 69103 zg\n";
  src.rime = "---\n...\n的\tde\t1\n地\tde\t1\n得\tde\t1\n";
  src.contexts = contexts;
  BuildOutput out;
  EXPECT_TRUE(BuildLexicons(src, &out).ok());
  return out;
}

const char kRows[] =
    "# side\tword\tcharacter\tcount\n"
    "*\t\t的\t700\n"
    "*\t\t地\t60\n"
    "<\t慢慢\t地\t12\n"
    "<\t慢慢\t的\t2\n"
    ">\t朋友\t的\t40\n"
    ">\t#n\t的\t300\n"
    "<\t#^\t地\t3\n"
    "<\t不是词\t的\t5\n"   // no word of the lexicon: skipped
    "<\t#zz\t的\t5\n"      // no such part of speech: skipped
    "<\t慢慢\t𠀀\t5\n"     // no GBK form: skipped
    "+\t慢慢\t的\t5\n";    // no such side: skipped

TEST(LexiconContexts, CountsAndPartsOfSpeechAreReadBack) {
  const BuildOutput out = Build(kRows);
  WordLexicon lex;
  ASSERT_TRUE(lex.LoadImage(out.words_lex, "words.lex").ok());
  const ContextTable& t = lex.contexts();
  ASSERT_FALSE(t.empty());
  const int de = t.CharIndex(Code("的")), di = t.CharIndex(Code("地"));
  ASSERT_GE(de, 0);
  ASSERT_GE(di, 0);
  EXPECT_EQ(t.CharIndex(Code("得")), -1);
  EXPECT_EQ(t.Total(de), 700u);
  EXPECT_EQ(t.Total(di), 60u);
  size_t manman, pengyou, pao;
  ASSERT_TRUE(lex.Find(Gbk("慢慢"), &manman));
  ASSERT_TRUE(lex.Find(Gbk("朋友"), &pengyou));
  ASSERT_TRUE(lex.Find(Gbk("跑"), &pao));
  const uint32_t before = ContextTable::kBefore, after = ContextTable::kAfter;
  EXPECT_EQ(t.Count(before | static_cast<uint32_t>(manman), di), 12u);
  EXPECT_EQ(t.Count(before | static_cast<uint32_t>(manman), de), 2u);
  EXPECT_EQ(t.Count(after | static_cast<uint32_t>(manman), di), 0u);
  EXPECT_EQ(t.Count(after | static_cast<uint32_t>(pengyou), de), 40u);
  EXPECT_EQ(t.Count(before | static_cast<uint32_t>(pengyou), de), 0u);
  // Parts of speech: 朋友 is a noun, and the row of nouns after the character is found by it.
  const uint8_t noun = t.TagOf(static_cast<uint32_t>(pengyou));
  EXPECT_NE(noun, ContextTable::kNoTag);
  EXPECT_NE(t.TagOf(static_cast<uint32_t>(pao)), noun);
  EXPECT_EQ(t.Count(after | ContextTable::kTagBit | noun, de), 300u);
  EXPECT_EQ(t.Count(before | ContextTable::kTagBit | ContextTable::kEdgeTag, di), 3u);
}

TEST(LexiconContexts, ALexiconWithoutTheSectionsLoadsWithAnEmptyTable) {
  WordLexicon lex;
  ASSERT_TRUE(lex.LoadImage(Build("").words_lex, "words.lex").ok());
  EXPECT_TRUE(lex.contexts().empty());
  EXPECT_EQ(lex.contexts().CharIndex(Code("的")), -1);
  EXPECT_EQ(lex.contexts().Count(0, 0), 0u);
}

TEST(LexiconContexts, DamagedSectionsAreRefused) {
  const BuildOutput out = Build(kRows);
  LexiconFile file;
  ASSERT_TRUE(LexiconFile::Parse(out.words_lex, "words.lex", &file).ok());
  ASSERT_TRUE(file.Has(kTagContexts));
  ASSERT_TRUE(file.Has(kTagWordTags));
  auto with = [&](const std::string& contexts, const std::string& tags) {
    LexiconFileWriter w;
    for (uint32_t tag : {kTagWordTrie, kTagWordCosts, kTagFlags, kTagSuggestions, kTagReadings, kTagSimilar,
                         kTagTraditional, kTagReadingIndex, kTagConfusions})
      w.Add(tag, std::string(file.Section(tag)));
    w.Add(kTagContexts, contexts);
    w.Add(kTagWordTags, tags);
    WordLexicon lex;
    return lex.LoadImage(w.Finish(), "words.lex");
  };
  const std::string ctx(file.Section(kTagContexts)), tags(file.Section(kTagWordTags));
  EXPECT_TRUE(with(ctx, tags).ok());
  EXPECT_FALSE(with(ctx.substr(0, ctx.size() - 3), tags).ok());   // a record cut
  EXPECT_FALSE(with(ctx, tags.substr(0, tags.size() - 1)).ok());  // tags not one per word
  std::string bad = ctx;
  bad[0] = 0; bad[1] = 0; bad[2] = 0; bad[3] = 0;                   // no characters
  EXPECT_FALSE(with(bad, tags).ok());
  // Records out of order: the first record's key made the largest.
  bad = ctx;
  const size_t chars = DecodeU32(ctx.data()), first = 4 + (2 * chars + 3) / 4 * 4 + 4 * chars + 4;
  ASSERT_GT(ctx.size(), first + 16);
  bad[first + 3] = static_cast<char>(0xFF);
  EXPECT_FALSE(with(bad, tags).ok());
  // A record naming a character past the counted ones.
  bad = ctx;
  bad[first + 4] = static_cast<char>(chars);
  EXPECT_FALSE(with(bad, tags).ok());
}

}  // namespace
}  // namespace quorvex::lexicon
