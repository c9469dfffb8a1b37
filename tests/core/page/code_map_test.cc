#include "page/code_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/gbk.h"

namespace quorvex {
namespace {

constexpr PageFileKind kAllKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 0xFF};

std::string Hex(uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

std::string TextOf(uint16_t code, PageFileKind kind) {
  CodeText t = CodeToText(code, kind);
  return std::string(t.bytes, t.length);
}

TEST(CodeMap, TellsTextCodes) {
  struct Case {
    uint16_t code;
    bool text;
  } cases[] = {
      {0xB0A1, true},  {0xB041, true},  {0xB07F, false}, {0xB0A0, false}, {0xB0FF, false},
      {0xFEFE, true},  {0xFFA1, false}, {0x8021, true},  {0x8020, false}, {0xAFFF, true},
      {0xA0B1, true},  {0x0041, false}, {0x00B0, false}, {0x7FFF, false}, {0xE946, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTextCode(c.code), c.text) << Hex(c.code);
}

// The mapping's examples, kind by kind: the GB code and the bytes that reach the text.
TEST(CodeMap, MapsAndFoldsPerKind) {
  struct Case {
    uint16_t code;
    PageFileKind kind;
    uint16_t gb;
    std::string text;
  } cases[] = {
      // Rules that hold in every kind.
      {0xB0A1, 0, 0xB0A1, "\xB0\xA1"}, {0xB0A1, 1, 0xB0A1, "\xB0\xA1"}, {0xB0A1, 5, 0xB0A1, "\xB0\xA1"},
      {0xB0A1, 6, 0xB0A1, "\xB0\xA1"}, {0xB0A1, 7, 0xB0A1, "\xB0\xA1"},
      {0xB041, 1, 0xA1A1, " "},        {0xB041, 0, 0xA1A1, " "},
      {0xE946, 1, 0xE946, "\xE9\x46"}, {0xE946, 5, 0xE946, "\xE9\x46"},
      {0xAAB3, 1, 0xA3AA, "*"},        {0xAAB3, 0, 0xA3AA, "*"},
      // Kinds other than 0 and 5: fixed symbols, rows 0xA0 and 0xAA, vertical forms.
      {0xA0B1, 1, 0xA3B1, "1"},        {0xA0C1, 3, 0xA3C1, "A"},
      {0xAAB0, 2, 0xA3EC, "l"},        {0xAAB1, 4, 0xA3AE, "."},
      {0xACF0, 1, 0xA1AF, "'"},        {0xAAB2, 1, 0xA3AD, "-"},
      {0xAAC0, 1, 0xA1B3, "\xA1\xB3"},  // lead 0xAA: code - 0x90D
      {0xA6F8, 7, 0xA1A3, "\xA1\xA3"}, {0xA6F7, 1, 0xA3AC, "\xA3\xAC"}, {0xA6FC, 1, 0xA3A1, "!"},
      {0xA6DA, 2, 0xA1A3, "\xA1\xA3"}, {0xA6EB, 6, 0xA1B1, "\xA1\xB1"}, {0xA149, 1, 0xA1E6, "\xA1\xE6"},
      {0xA6E0, 1, 0xA3A8, "\xA3\xA8"},
      // Kinds 0 and 5: the pair table and the explicit rows are not used.
      {0xA6DA, 0, 0xA6DA, "\xA6\xDA"}, {0xA6F8, 5, 0xA6F8, "\xA6\xF8"},
      {0x999A, 0, 0xA3E1, "a"},        {0x99B3, 5, 0xA3FA, "z"},
      {0x99B6, 0, 0xA3B0, "0"},        {0x99BF, 0, 0xA3B9, "9"},
      {0xA180, 0, 0xA3B0, "0"},        {0xA18A, 0, 0xA3B0, "0"},  {0xA19D, 5, 0xA3B9, "9"},
      {0xA8EA, 0, 0xA3B0, "0"},        {0xA8FD, 0, 0xA3B9, "9"},
      {0x99B4, 0, 0xA9B4, "\xA9\xB4"}, {0x9FF5, 0, 0xA3AF, "/"},  {0xA3FC, 0, 0xA1AA, "\xA1\xAA"},
      {0xA596, 5, 0xA3AE, "."},        {0xA597, 0, 0xA1E6, "\xA1\xE6"}, {0xA598, 0, 0xA1AB, "\xA1\xAB"},
      {0xA1B8, 0, 0xA1AE, "\xA1\xAE"}, {0xA1BB, 0, 0xA1B1, "\xA1\xB1"},
      {0xA58F, 0, 0xA1A2, "\xA1\xA2"}, {0xA590, 0, 0xA3AC, "\xA3\xAC"}, {0xA591, 0, 0xA1A3, "\xA1\xA3"},
      {0xA592, 0, 0xA3BB, ";"},        {0xA593, 0, 0xA3BF, "?"},  {0xA594, 0, 0xA3A1, "!"},
      {0xA595, 0, 0xA3BA, ":"},        {0xA59F, 5, 0xA3BA, ":"},
      {0x8521, 0, 0xA7A1, "\xA7\xA1"}, {0x9121, 5, 0xA6A1, "\xA6\xA1"},
      // The symbol code table, reached by every kind (row 0xA0 only by kinds 0 and 5).
      {0xA080, 0, 0xA1A4, "\xA1\xA4"}, {0xA084, 0, 0xA1E0, "\xA1\xE0"}, {0xA084, 1, 0xA384, "\xA3\x84"},
      {0xA08E, 5, 0xA1B4, "\xA1\xB4"}, {0xA091, 0, 0xA1B7, "\xA1\xB7"}, {0xA121, 0, 0xA3AE, "."},
      {0xA1A2, 1, 0xA1A2, "\xA1\xA2"}, {0xA1D3, 1, kDropMark, ""},     {0xA1D3, 0, kDropMark, ""},
      // Numerals and digits at trail bytes below 0x21 map, but such codes are never text.
      {0xA201, 1, 0xD2BB, ""},         {0xA209, 0, 0xBEC5, ""},   {0xA300, 2, 0xA3B0, ""},
      {0xA221, 1, 0xA9B0, "\xA9\xB0"}, {0xA228, 1, 0xA9BB, "\xA9\xBB"},
      {0xA238, 1, kDropMark, ""},      {0xA25D, 5, kDropMark, ""},
      {0xA280, 1, 0xA3B0, "0"},        {0xA293, 1, 0xA3C3, "C"},
      {0xA2A1, 1, 0xA2F1, "\xA2\xF1"}, {0xA2AC, 0, 0xA2FC, "\xA2\xFC"},
      {0xA301, 2, 0xA3B1, ""},         {0xA37E, 1, 0xA3FE, "~"},
      {0xA341, 1, 0xA3C1, "A"},        {0xA34A, 6, 0xA3CA, "J"},
      // Results outside the symbol rows, and codes no row holds, become the blank.
      {0xA441, 1, 0xA1A1, " "},        {0x8041, 1, 0xA1A1, " "},  {0xAE41, 1, 0xA1A1, " "},
      {0xA4A2, 1, 0xA4A2, "\xA4\xA2"}, {0x9AD4, 1, 0x9AD4, "\x9A\xD4"},
      // The folding rules.
      {0xA3A2, 1, 0xA3A2, "\xA1\xB1"}, {0xA3AC, 1, 0xA3AC, "\xA3\xAC"}, {0xA3AE, 1, 0xA3AE, "."},
      {0xA3C1, 1, 0xA3C1, "A"},        {0xA3DB, 1, 0xA3DB, "\xA3\xDB"}, {0xA3FD, 1, 0xA3FD, "\xA3\xFD"},
      {0xA1A1, 1, 0xA1A1, " "},        {0xA1AF, 1, 0xA1AF, "'"},
      // Not text: nothing reaches the text.
      {0x0041, 1, 0xA1A1, ""},         {0x0041, 0, 0xA1A1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.code) + " kind " + std::to_string(c.kind));
    EXPECT_EQ(Hex(MapCodeToGB(c.code, c.kind)), Hex(c.gb));
    EXPECT_EQ(TextOf(c.code, c.kind), c.text);
  }
}

TEST(CodeMap, FoldsEveryFullWidthAsciiCodeToItsAsciiForm) {
  for (uint16_t code = 0xA3A1; code <= 0xA3FE; ++code) {
    uint16_t folded = code;
    bool one = FoldFullWidth(&folded);
    switch (code) {
      case 0xA3AC: case 0xA3A8: case 0xA3A9: case 0xA3DB: case 0xA3DD: case 0xA3FB: case 0xA3FD:
        EXPECT_FALSE(one) << Hex(code);
        EXPECT_EQ(folded, code);
        break;
      case 0xA3A2:
        EXPECT_FALSE(one);
        EXPECT_EQ(folded, 0xA1B1);
        break;
      default:
        EXPECT_TRUE(one) << Hex(code);
        EXPECT_EQ(folded, code - 0xA380) << Hex(code);
    }
  }
  uint16_t hanzi = 0xB0A1;
  EXPECT_FALSE(FoldFullWidth(&hanzi));
  EXPECT_EQ(hanzi, 0xB0A1);
}

// Whatever a file holds, the text gets printable ASCII or whole GBK pairs: never a NUL, a
// control byte or a lone high byte that would shift every later character.
TEST(CodeMap, EveryTextCodeOfEveryKindGivesPrintableAsciiOrAGbkPair) {
  for (PageFileKind kind : kAllKinds) {
    for (uint32_t c = 0x8000; c <= 0xFFFF; ++c) {
      const uint16_t code = static_cast<uint16_t>(c);
      CodeText t = CodeToText(code, kind);
      if (!IsTextCode(code)) {
        ASSERT_EQ(t.length, 0) << Hex(code);
        continue;
      }
      const auto b0 = static_cast<unsigned char>(t.bytes[0]);
      const auto b1 = static_cast<unsigned char>(t.bytes[1]);
      if (t.length == 1) {
        ASSERT_TRUE(b0 >= 0x20 && b0 <= 0x7E) << Hex(code) << " kind " << kind;
      } else if (t.length == 2) {
        ASSERT_TRUE(gbk::IsLead(b0) && gbk::IsTrail(b1)) << Hex(code) << " kind " << kind;
      }
    }
  }
}

TEST(CodeTables, RowsAreWellFormedAndNumeralsFit) {
  for (auto table : {SymbolCodeTable(), Kind05CodeTable()}) {
    for (const CodeRow& row : table) {
      EXPECT_LE(row.first, row.last) << Hex(row.first);
      EXPECT_NE(row.note, nullptr);
      if (row.rule == CodeRule::kNumeral) {
        EXPECT_LT(row.last - row.first, static_cast<int>(Numerals().size()));
      }
    }
  }
  EXPECT_EQ(Numerals().size(), 12u);
  EXPECT_EQ(gbk::ToUtf8(std::string{static_cast<char>(0xD8), static_cast<char>(0xA6)}), "卅");
  ASSERT_NE(FindCodeRow(SymbolCodeTable(), 0xA1D3), nullptr);
  EXPECT_EQ(FindCodeRow(SymbolCodeTable(), 0xA1D3)->rule, CodeRule::kDrop);  // before the row 1 row
}

}  // namespace
}  // namespace quorvex
