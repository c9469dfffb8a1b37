#include "platform/gbk.h"

#include <gtest/gtest.h>

#include "platform/gbk_table.h"

namespace quorvex::gbk {
namespace {

// "中a文" in GBK: D6 D0, 61, CE C4.
const std::string kMixed = "\xD6\xD0" "a" "\xCE\xC4";

TEST(Gbk, WalksStrictAndLoose) {
  struct Case {
    std::string text;
    size_t pos;
    size_t strict;
    size_t loose;
  } cases[] = {
      {kMixed, 0, 2, 2},
      {kMixed, 2, 1, 1},
      {kMixed, 3, 2, 2},
      {kMixed, 5, 0, 0},
      {"\xD6", 0, 1, 1},              // lone lead byte at the end
      {"\xD6\x20", 0, 1, 2},          // lead without a valid trail: strict one byte, loose two
      {"\x80\x41", 0, 1, 2},          // 0x80 is no lead byte, but the loose rule pairs it
      {"\xFF\xA1", 0, 1, 2},
      {"\x81\x40", 0, 2, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharLength(c.text, c.pos), c.strict) << c.pos;
    EXPECT_EQ(CharLengthLoose(c.text, c.pos), c.loose) << c.pos;
  }
}

TEST(Gbk, BoundariesAndCuts) {
  EXPECT_TRUE(IsBoundary(kMixed, 0));
  EXPECT_FALSE(IsBoundary(kMixed, 1));
  EXPECT_TRUE(IsBoundary(kMixed, 2));
  EXPECT_TRUE(IsBoundary(kMixed, 5));
  EXPECT_EQ(CharStartAt(kMixed, 4), 3u);
  EXPECT_EQ(PrevChar(kMixed, 3), 2u);
  EXPECT_EQ(PrevChar(kMixed, 2), 0u);
  EXPECT_EQ(CountChars(kMixed), 3u);
  EXPECT_EQ(OffsetOfChar(kMixed, 2), 3u);
  EXPECT_EQ(CutToBoundary(kMixed, 4), std::string_view(kMixed).substr(0, 3));
  EXPECT_EQ(CutToBoundary(kMixed, 1), "");
  EXPECT_EQ(CutToBoundary(kMixed, 9), kMixed);
}

TEST(Gbk, FoldsOnlyOneByteCharacters) {
  // 0xB0 0x41 is one character whose trail byte is 'A': it must not be folded.
  std::string text = "AbC\xB0\x41Z";
  EXPECT_EQ(FoldCase(text), "abc\xB0\x41z");
  EXPECT_EQ(UpperCase("ab\xB0\x61"), "AB\xB0\x61");
}

TEST(Gbk, ConvertsAndKeepsWhatDoesNotConvert) {
  EXPECT_EQ(ToUtf8(kMixed), "中a文");
  // A lone lead byte at the end shows as a replacement; the text around it survives.
  EXPECT_EQ(ToUtf8("a\xD6"), "a\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8("\xD6\x20" "b"), "\xEF\xBF\xBD b");
  std::string back;
  ASSERT_TRUE(FromUtf8("中a文", &back).ok());
  EXPECT_EQ(back, kMixed);
  Status refused = FromUtf8("a😀", &back);
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("😀"), std::string::npos);
  EXPECT_TRUE(back.empty());
}

// A long text goes through the table: it must give what the converter gives for every GBK
// character and every ASCII one, and a text with a character outside GBK (or with a NUL) must
// fail as the converter fails, naming the character.
TEST(Gbk, LongTextsConvertThroughTheTableAsTheConverterConverts) {
  std::string all_gbk;
  for (int c = 1; c < 0x80; ++c) all_gbk += static_cast<char>(c);
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      all_gbk += static_cast<char>(lead);
      all_gbk += static_cast<char>(trail);
    }
  // Only the characters the converter takes there and back.
  std::string utf8;
  for (size_t i = 0; i < all_gbk.size(); i += CharLength(all_gbk, i)) {
    const std::string one = ToUtf8(all_gbk.substr(i, CharLength(all_gbk, i)));
    std::string back;
    if (FromUtf8ByConverter(one, &back).ok()) utf8 += one;
  }
  utf8 += utf8;  // long enough for the table
  ASSERT_GT(utf8.size(), size_t{1} << 16);
  std::string expected, got;
  ASSERT_TRUE(FromUtf8ByConverter(utf8, &expected).ok());
  ASSERT_TRUE(ConvertThroughTable(utf8, &got));
  EXPECT_EQ(got, expected);
  ASSERT_TRUE(FromUtf8(utf8, &got).ok());
  EXPECT_EQ(got, expected);

  for (const std::string bad : {std::string("😀"), std::string(1, '\0')}) {
    const std::string text = utf8 + bad + "中";
    const Status by_converter = FromUtf8ByConverter(text, &expected);
    const Status status = FromUtf8(text, &got);
    EXPECT_EQ(status.ok(), by_converter.ok());
    EXPECT_EQ(status.message(), by_converter.message());
    if (!status.ok()) EXPECT_TRUE(got.empty());
  }
}

}  // namespace
}  // namespace quorvex::gbk
