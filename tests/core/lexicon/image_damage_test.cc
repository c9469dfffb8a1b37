// Lexicon images damaged behind a valid checksum: every reader of a .lex image either refuses
// it with a message naming the file or works on it without reading outside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/lexicon_builder.h"
#include "lexicon/lexicon_engine.h"
#include "lexicon/lexicon_file.h"
#include "platform/coding.h"
#include "tests/support/gbk_text.h"
#include "tests/support/small_lexicon.h"

namespace quorvex::lexicon {
namespace {

using testing::Gbk;

// The image with one byte changed and its checksum made right again.
std::string Damaged(std::string image, size_t at, unsigned char value) {
  image[at] = static_cast<char>(value);
  SealHeader(&image);
  return image;
}

// Positions to damage: every byte of the header, the section table and the first bytes of
// each section, then evenly spread bytes through the rest.
std::vector<size_t> Positions(const std::string& image) {
  std::vector<size_t> at;
  size_t sections = DecodeU32(image.data() + 12);
  for (size_t i = 32; i < 32 + 16 * sections && i < image.size(); ++i) at.push_back(i);
  for (size_t s = 0; s < sections; ++s) {
    size_t off = DecodeU32(image.data() + 32 + 16 * s + 4), size = DecodeU32(image.data() + 32 + 16 * s + 8);
    for (size_t i = off; i < off + std::min<size_t>(size, 48); ++i) at.push_back(i);
    size_t step = std::max<size_t>(1, size / 150);
    for (size_t i = off + 48; i < off + size; i += step) at.push_back(i);
  }
  return at;
}

TEST(LexiconImageDamage, EveryImageDamagedBehindItsChecksumIsRefusedOrReadSafely) {
  bool built = false;
  const BuildOutput good = testing::BuildSmallLexicons(&built);
  ASSERT_TRUE(built);
  const std::string texts[] = {Gbk("我们的经挤发展很快，未来是T恤的。按步就班其它台湾政府"),
                               Gbk("the smple work of proof, 後来末来经济")};
  CheckOptions options;
  options.english = options.user_errors = options.wording = options.variants = true;
  struct Image {
    const char* name;
    const std::string* bytes;
  } images[] = {{"words.lex", &good.words_lex}, {"english.lex", &good.english_lex}, {"punct.lex", &good.punct_lex}};
  // The other two images stay good while one is damaged.
  LexiconEngine engine;
  ASSERT_TRUE(engine.words().LoadImage(good.words_lex, "words.lex").ok());
  ASSERT_TRUE(engine.LoadEnglishImage(good.english_lex, "english.lex").ok());
  ASSERT_TRUE(engine.LoadPunctImage(good.punct_lex, "punct.lex").ok());
  for (const Image& img : images) {
    size_t refused = 0, tried = 0;
    for (size_t at : Positions(*img.bytes)) {
      const unsigned char was = static_cast<unsigned char>((*img.bytes)[at]);
      for (unsigned char value : {static_cast<unsigned char>(was ^ 0xFF), static_cast<unsigned char>(was + 1)}) {
        // A second change (a count or offset one higher) in the header and section table.
        if (value != (was ^ 0xFF) && at >= 32 + 16 * DecodeU32(img.bytes->data() + 12)) continue;
        ++tried;
        std::string bad = Damaged(*img.bytes, at, value);
        Status st = img.bytes == &good.words_lex      ? engine.words().LoadImage(bad, img.name)
                    : img.bytes == &good.english_lex ? engine.LoadEnglishImage(bad, img.name)
                                                      : engine.LoadPunctImage(bad, img.name);
        if (!st.ok()) {
          ++refused;
          EXPECT_NE(st.message().find(img.name), std::string::npos) << st.message();
        }
        for (int speed = 0; speed <= 2; ++speed) {
          options.speed = speed;
          for (const std::string& t : texts) {
            for (const Finding& f : engine.Check(t, options)) {
              EXPECT_LE(f.word.size(), 31u);
              EXPECT_LE(f.suggestions.size(), 5u);
            }
          }
        }
        for (const std::string& t : texts) {
          (void)engine.Split(t);
          (void)engine.Suggest(t.substr(0, 4));
        }
        (void)engine.Suggest("smple");
        (void)engine.PunctPairAllowed(Gbk("，。"));
      }
    }
    if (img.bytes == &good.words_lex) {
      ASSERT_TRUE(engine.words().LoadImage(good.words_lex, "words.lex").ok());
    } else if (img.bytes == &good.english_lex) {
      ASSERT_TRUE(engine.LoadEnglishImage(good.english_lex, "english.lex").ok());
    }
    // Much of the damage is seen at load.
    EXPECT_GT(refused, 0u) << img.name;
    EXPECT_GT(tried, 50u) << img.name;
  }
}

}  // namespace
}  // namespace quorvex::lexicon
