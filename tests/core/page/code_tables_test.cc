// The code tables as the mapping's description gives them: every pair of the symbol pair
// table, the named rows of the symbol code table and the rows of the kind 0/5 table, each at
// its ends and just past them.
#include "page/code_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "page/code_map.h"

namespace quorvex {
namespace {

std::string Hex(uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

// The symbol code table's result for a code (the code itself when no row holds it).
uint16_t SymbolRow(uint16_t code) {
  const CodeRow* row = FindCodeRow(SymbolCodeTable(), code);
  return row ? row->Apply(code) : code;
}

TEST(CodeTables, EveryPairOfThePairTableMapsInTheKindsThatUseIt) {
  const SymbolPair pairs[] = {
      {0xA6DE, 0xA3A1}, {0xA6D9, 0xA3AC}, {0xA6DC, 0xA3BA}, {0xA6DD, 0xA3BB}, {0xA6DF, 0xA3BF},
      {0xA6DB, 0xA1A2}, {0xA6DA, 0xA1A3}, {0xA6F2, 0xA1AA}, {0xA6F3, 0xA1AD}, {0xA6E8, 0xA1AE},
      {0xA6E9, 0xA1AF}, {0xA6EA, 0xA1B0}, {0xA6EB, 0xA1B1}, {0xA6E2, 0xA1B2}, {0xA6E3, 0xA1B3},
      {0xA6E4, 0xA1B4}, {0xA6E5, 0xA1B5}, {0xA6E6, 0xA1B6}, {0xA6E7, 0xA1B7}, {0xA6EE, 0xA1BE},
      {0xA6EF, 0xA1BF}, {0xA6E0, 0xA3A8}, {0xA6E1, 0xA3A9}, {0xA6F0, 0xA3FB}, {0xA6F1, 0xA3FD},
      {0xA6EC, 0xA5F7}, {0xA6ED, 0xA5F8}, {0xA149, 0xA1E6},
  };
  for (PageFileKind kind : {1, 2, 3, 4, 6, 7}) {
    for (const SymbolPair& p : pairs) {
      EXPECT_EQ(Hex(MapCodeToGB(p.page_code, kind)), Hex(p.gb_code)) << Hex(p.page_code) << " kind " << kind;
    }
    // The fixed vertical forms before the table, 0xA6F6 among them.
    for (auto [code, gb] : {std::pair<uint16_t, uint16_t>{0xA6F6, 0xA1A4}, {0xA6F9, 0xA1A2}, {0xA6F8, 0xA1A3},
                            {0xA6FC, 0xA3A1}, {0xA6F7, 0xA3AC}, {0xA6FA, 0xA3BA}, {0xA6FB, 0xA3BB},
                            {0xA6FD, 0xA3BF}}) {
      EXPECT_EQ(Hex(MapCodeToGB(code, kind)), Hex(gb)) << Hex(code) << " kind " << kind;
    }
  }
  // Kinds 0 and 5 do not use the pair table: 0xA6F6 goes through their own table.
  EXPECT_NE(MapCodeToGB(0xA6F6, 0), 0xA1A4);
  EXPECT_NE(MapCodeToGB(0xA6E4, 5), 0xA1B4);
}

TEST(CodeTables, NamedRowsOfTheSymbolCodeTable) {
  const struct {
    uint16_t code, result;
  } cases[] = {
      {0xA080, 0xA1A4},
      {0xA084, 0xA1E0}, {0xA086, 0xA1E0}, {0xA088, 0xA1E0},
      {0xA08E, 0xA1B4}, {0xA08F, 0xA1B5}, {0xA090, 0xA1B6}, {0xA091, 0xA1B7},
      {0xA092, 0xA3AE}, {0xA100, 0xA3AE}, {0xA1A0, 0xA3AE},
      {0xA1A1, 0xA1A1}, {0xA1D2, 0xA1D2}, {0xA1D3, kDropMark}, {0xA1D4, 0xA1D4}, {0xA1FE, 0xA1FE},
      {0xA201, 0xD2BB}, {0xA205, 0xCEE5}, {0xA209, 0xBEC5},  // 一, 五, 九
      {0xA221, 0xA9B0}, {0xA222, 0xA9BC}, {0xA223, 0xA9B3}, {0xA224, 0xA9BF},
      {0xA225, 0xA9B4}, {0xA226, 0xA9B8}, {0xA227, 0xA9B7}, {0xA228, 0xA9BB},
      {0xA238, kDropMark}, {0xA25D, kDropMark},
      {0xA280, 0xA3B0}, {0xA293, 0xA3C3},
      {0xA2A1, 0xA2F1}, {0xA2AC, 0xA2FC},
      {0xA300, 0xA3B0}, {0xA309, 0xA3B9},
      {0xA341, 0xA3C1}, {0xA34A, 0xA3CA},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(SymbolRow(c.code)), Hex(c.result)) << Hex(c.code);
  // Just past the ends of the rows the results are another row's or the code's own.
  EXPECT_NE(SymbolRow(0xA089), 0xA1E0);
  EXPECT_NE(SymbolRow(0xA083), 0xA1E0);
  EXPECT_NE(SymbolRow(0xA229), 0xA9BB);
}

TEST(CodeTables, RowsOfTheKind05Table) {
  const struct {
    uint16_t code, gb;
  } cases[] = {
      {0x8501, 0xA781}, {0x857E, 0xA7FE}, {0x8600, 0xA780}, {0x867E, 0xA7FE},
      {0x8740, 0x9AC0}, {0x907E, 0xA3FE}, {0x9140, 0xA6C0}, {0x987E, 0xADFE},
      {0xA180, 0xA3B0}, {0xA189, 0xA3B9}, {0xA18A, 0xA3B0}, {0xA19D, 0xA3B9},
      {0xA8EA, 0xA3B0}, {0xA8FD, 0xA3B9},
      {0x99B6, 0xA3B0}, {0x99BF, 0xA3B9},
      {0x99B4, 0xA9B4}, {0x99B5, 0xACF0}, {0x99F5, 0xACF1}, {0x9FF5, 0xA3AF}, {0xA3FC, 0xA1AA},
      {0xA596, 0xA3AE}, {0xA597, 0xA1E6}, {0xA598, 0xA1AB},
      {0xA1B8, 0xA1AE}, {0xA1BB, 0xA1B1},
      {0xA58F, 0xA1A2}, {0xA590, 0xA3AC}, {0xA591, 0xA1A3}, {0xA592, 0xA3BB}, {0xA593, 0xA3BF},
      {0xA594, 0xA3A1}, {0xA595, 0xA3BA}, {0xA599, 0xA1A2}, {0xA59F, 0xA3BA},
      {0x999A, 0xA3E1}, {0x99B3, 0xA3FA},  // ａ to ｚ
      {0x99C1, 0xA3C1}, {0x99DA, 0xA3DA},  // italic capitals Ａ to Ｚ
      {0x9A41, 0xA3E1}, {0x9A5A, 0xA3FA},  // italic small letters
  };
  for (PageFileKind kind : {0, 5}) {
    for (const auto& c : cases) EXPECT_EQ(Hex(MapCodeToGB(c.code, kind)), Hex(c.gb)) << Hex(c.code) << " kind " << kind;
  }
  // The seven-bit rows move only codes whose trail byte is below 0x80.
  const CodeRow* row = FindCodeRow(Kind05CodeTable(), 0x8740);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->first, 0x8700);
  EXPECT_EQ(row->last, 0x907F);
  EXPECT_TRUE(row->Holds(0x877F));
  EXPECT_FALSE(row->Holds(0x8780));
  EXPECT_FALSE(row->Holds(0x90FE));
  const CodeRow* high = FindCodeRow(Kind05CodeTable(), 0x9140);
  ASSERT_NE(high, nullptr);
  EXPECT_FALSE(high->Holds(0x9180));
}

}  // namespace
}  // namespace quorvex
