// The memory of windows behind SlipFinder::FixesOf: a window asked for again, after many
// other windows have pushed it out of its place, gets the same fixes as from a fresh finder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/slip_finder.h"
#include "lexicon/word_lexicon.h"
#include "tests/support/gbk_text.h"
#include "tests/support/small_lexicon.h"

namespace quorvex::lexicon {
namespace {

using testing::Gbk;

std::vector<std::string> Words(SlipFinder::Fixes fixes) {
  std::vector<std::string> out;
  for (const SlipFinder::Fix& f : fixes) out.emplace_back(f.word());
  return out;
}

TEST(LexiconSlipMemory, RememberedWindowsKeepTheirFixesWhenOthersPushThemOut) {
  bool built = false;
  const BuildOutput out = testing::BuildSmallLexicons(&built);
  ASSERT_TRUE(built);
  WordLexicon lex;
  ASSERT_TRUE(lex.LoadImage(out.words_lex, "words.lex").ok());
  // A slip of the reading, one of the shape, and a window without fixes.
  const std::string windows[] = {Gbk("经挤"), Gbk("末来"), Gbk("发展")};
  std::vector<std::vector<std::string>> want;
  for (const std::string& w : windows) {
    SlipFinder fresh;
    want.push_back(Words(fresh.FixesOf(lex, w)));
  }
  ASSERT_EQ(want[0], std::vector<std::string>{Gbk("经济")});
  ASSERT_EQ(want[1], std::vector<std::string>{Gbk("未来")});
  ASSERT_TRUE(want[2].empty());
  SlipFinder memory;
  // Far more windows of two to four characters than the memory holds.
  size_t asked = 0;
  for (unsigned lead = 0xB0; lead <= 0xD7; ++lead)
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail)
      for (unsigned next = 0xB0; next <= 0xF7; ++next) {
        std::string w = {static_cast<char>(lead), static_cast<char>(trail), static_cast<char>(next), '\xA1'};
        if (trail % 3 == 0) w += "\xB5\xC4";
        (void)memory.FixesOf(lex, w);
        if (++asked % 9973 == 0)
          for (size_t k = 0; k < 3; ++k) ASSERT_EQ(Words(memory.FixesOf(lex, windows[k])), want[k]) << asked;
      }
  EXPECT_GT(asked, 4u << 16);  // the memory holds 4 << 16 windows
}

}  // namespace
}  // namespace quorvex::lexicon
