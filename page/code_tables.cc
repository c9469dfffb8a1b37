/*
 * Translates page character codes by table data: FindCodeRow picks the first row of a table that
 * holds the code, and that row's Apply computes the result from its rule. For kinds 0 and 5
 * MapByRules tries their own table first and goes on to the symbol table when no row changes the
 * code; the other kinds try the pair table before the symbol table. The data is constant, so
 * lookups share no changing state. Row order inside a table is part of its meaning, because some
 * ranges overlap and the earlier row wins.
 */
#include "page/code_tables.h"

#include <array>

namespace quorvex {
namespace {

// Indexed by distance from a numeral row's first code, so the order is fixed: 0xA201 gives entry 0
// (0xD2BB) and 0xA209 gives entry 8 (0xBEC5). These are hanzi codes, outside the lead bytes
// 0xA1-0xAD that MapByRules accepts for symbols, which is why it returns numeral results before
// making that test.
constexpr std::array<uint16_t, 12> kNumerals = {
    0xD2BB, 0xB6FE, 0xC8FD, 0xCBC4, 0xCEE5, 0xC1F9,  // 一二三四五六
    0xC6DF, 0xB0CB, 0xBEC5, 0xCAAE, 0xB7A1, 0xD8A6,  // 七八九十贰卅
};

// Vertical punctuation forms of row 0xA6 (and the degree sign of row 0xA1) to their GB codes.
constexpr SymbolPair kSymbolPairs[] = {
    {0xA6DE, 0xA3A1}, {0xA6D9, 0xA3AC}, {0xA6DC, 0xA3BA}, {0xA6DD, 0xA3BB}, {0xA6DF, 0xA3BF},
    {0xA6DB, 0xA1A2}, {0xA6DA, 0xA1A3}, {0xA6F2, 0xA1AA}, {0xA6F3, 0xA1AD}, {0xA6E8, 0xA1AE},
    {0xA6E9, 0xA1AF}, {0xA6EA, 0xA1B0}, {0xA6EB, 0xA1B1}, {0xA6E2, 0xA1B2}, {0xA6E3, 0xA1B3},
    {0xA6E4, 0xA1B4}, {0xA6E5, 0xA1B5}, {0xA6E6, 0xA1B6}, {0xA6E7, 0xA1B7}, {0xA6EE, 0xA1BE},
    {0xA6EF, 0xA1BF}, {0xA6E0, 0xA3A8}, {0xA6E1, 0xA3A9}, {0xA6F0, 0xA3FB}, {0xA6F1, 0xA3FD},
    {0xA6EC, 0xA5F7}, {0xA6ED, 0xA5F8}, {0xA149, 0xA1E6},
};

// One-letter names for the rule column of the rows below. The number after the rule is the
// complete result for F and the amount to add for O; the other rules ignore it, and their rows
// hold 0 there.
constexpr CodeRule U = CodeRule::kUnchanged;
constexpr CodeRule F = CodeRule::kFixed;
constexpr CodeRule O = CodeRule::kOffset;
constexpr CodeRule D = CodeRule::kDrop;
// N and C count from the row's first code, so moving the start of such a row shifts every result
// in it.
constexpr CodeRule N = CodeRule::kNumeral;
constexpr CodeRule C = CodeRule::kDigitCycle;

// Symbol codes 0xA000-0xADFF. Rows of row 0xA0 and of the low trail halves only matter for
// kinds 0 and 5: the other kinds map lead byte 0xA0 before this table is reached.
constexpr CodeRow kSymbolCodeRows[] = {
    {0xA080, 0xA080, F, 0xA1A4, false, 0, "middle dot"},
    {0xA081, 0xA083, D, 0, false, 0, "fixed spaces of a quarter, a third and half an em"},
    {0xA084, 0xA088, F, 0xA1E0, false, 0, "'therefore' sign in five weights"},
    {0xA089, 0xA08D, D, 0, false, 0, "leader dots and filler marks"},
    {0xA08E, 0xA08E, F, 0xA1B4, false, 0, "single angle bracket, opening"},
    {0xA08F, 0xA08F, F, 0xA1B5, false, 0, "single angle bracket, closing"},
    {0xA090, 0xA090, F, 0xA1B6, false, 0, "double angle bracket, opening"},
    {0xA091, 0xA091, F, 0xA1B7, false, 0, "double angle bracket, closing"},
    {0xA092, 0xA1A0, F, 0xA3AE, false, 0, "dots of many sizes and positions: a full stop"},
    {0xA021, 0xA07E, O, 0x380, false, 0, "seven-bit ASCII positions of row 0xA0: full-width ASCII"},
    {0xA1D3, 0xA1D3, D, 0, false, 0, "placeholder sign of row 0xA1"},
    {0xA1A1, 0xA1FE, U, 0, false, 0, "GB2312 row 1: punctuation and mathematical signs"},
    {0xA201, 0xA209, N, 0, false, 0, "chapter numerals one to nine"},
    {0xA221, 0xA221, F, 0xA9B0, false, 0, "table corner, light, top left"},
    {0xA222, 0xA222, F, 0xA9BC, false, 0, "table corner, light, bottom right"},
    {0xA223, 0xA223, F, 0xA9B3, false, 0, "table corner, heavy, top left"},
    {0xA224, 0xA224, F, 0xA9BF, false, 0, "table corner, heavy, bottom right"},
    {0xA225, 0xA225, F, 0xA9B4, false, 0, "table corner, light, top right"},
    {0xA226, 0xA226, F, 0xA9B8, false, 0, "table corner, light, bottom left"},
    {0xA227, 0xA227, F, 0xA9B7, false, 0, "table corner, heavy, top right"},
    {0xA228, 0xA228, F, 0xA9BB, false, 0, "table corner, heavy, bottom left"},
    {0xA229, 0xA237, D, 0, false, 0, "rule joints and crossings of tables"},
    {0xA238, 0xA25D, D, 0, false, 0, "rule patterns: dashed, dotted, wavy, double"},
    {0xA25E, 0xA27F, D, 0, false, 0, "ornaments and fleurons"},
    {0xA280, 0xA293, O, 0x130, false, 0, "digits and signs of a second face: full-width 0 to C"},
    {0xA294, 0xA29D, O, 0x11C, false, 0, "superior digits 0 to 9: full-width digits"},
    {0xA2A1, 0xA2AC, O, 0x50, false, 0, "small Roman numerals: Roman numerals I to XII"},
    {0xA300, 0xA309, O, 0xB0, false, 0, "digits 0 to 9 of row 0xA3: full-width digits"},
    {0xA341, 0xA34A, O, 0x80, false, 0, "letters A to J of row 0xA3: full-width letters"},
    {0xA321, 0xA37E, O, 0x80, false, 0, "other seven-bit ASCII positions of row 0xA3: full-width ASCII"},
};

// Kinds 0 and 5. Step 1 moves the typesetter's seven-bit rows onto GBK rows; step 2 reads
// numbered runs as digits; step 3 maps single symbols; step 4 moves Latin letter runs onto the
// full-width letters.
constexpr CodeRow kKind05Rows[] = {
    {0x8501, 0x857F, O, 0x2280, false, 1, "seven-bit Cyrillic row, first form"},
    {0x8600, 0x867F, O, 0x2180, false, 1, "seven-bit Cyrillic row, second form"},
    {0x8700, 0x907F, O, 0x1380, true, 1, "seven-bit copies of the GBK rows 0x9A to 0xA3"},
    {0x9100, 0x987F, O, 0x1580, true, 1, "seven-bit copies of the GB2312 symbol rows 0xA6 to 0xAD"},
    {0xA180, 0xA19D, C, 0, false, 2, "numbered symbols, three series of ten: digits"},
    {0xA8EA, 0xA8FD, C, 0, false, 2, "numbered symbols, two series of ten: digits"},
    {0x99B6, 0x99BF, O, 0x9FA, false, 2, "digits 0 to 9 of the Latin row"},
    {0x99B4, 0x99B4, F, 0xA9B4, false, 3, "table corner, light, top right"},
    {0x99B5, 0x99B5, F, 0xACF0, false, 3, "apostrophe of the Latin row"},
    {0x99F5, 0x99F5, F, 0xACF1, false, 3, "closing quote of the Latin row"},
    {0x9FF5, 0x9FF5, F, 0xA3AF, false, 3, "solidus"},
    {0xA3FC, 0xA3FC, F, 0xA1AA, false, 3, "vertical bar set as a dash"},
    {0xA596, 0xA596, F, 0xA3AE, false, 3, "full stop, Western form"},
    {0xA597, 0xA597, F, 0xA1E6, false, 3, "degree Celsius"},
    {0xA598, 0xA598, F, 0xA1AB, false, 3, "swung dash"},
    {0xA1B8, 0xA1BB, O, -0xA, false, 3, "corner brackets set as quotation marks"},
    {0xA580, 0xA580, F, 0xA3A8, false, 3, "parenthesis, opening"},
    {0xA581, 0xA581, F, 0xA3A9, false, 3, "parenthesis, closing"},
    {0xA582, 0xA582, F, 0xA3DB, false, 3, "square bracket, opening"},
    {0xA583, 0xA583, F, 0xA3DD, false, 3, "square bracket, closing"},
    {0xA584, 0xA584, F, 0xA3FB, false, 3, "brace, opening"},
    {0xA585, 0xA585, F, 0xA3FD, false, 3, "brace, closing"},
    {0xA586, 0xA586, F, 0xA1B2, false, 3, "tortoise-shell bracket, opening"},
    {0xA587, 0xA587, F, 0xA1B3, false, 3, "tortoise-shell bracket, closing"},
    {0xA588, 0xA588, F, 0xA1B4, false, 3, "single angle bracket, opening"},
    {0xA589, 0xA589, F, 0xA1B5, false, 3, "single angle bracket, closing"},
    {0xA58A, 0xA58A, F, 0xA1B6, false, 3, "double angle bracket, opening"},
    {0xA58B, 0xA58B, F, 0xA1B7, false, 3, "double angle bracket, closing"},
    {0xA58C, 0xA58C, F, 0xA1BE, false, 3, "lenticular bracket, opening"},
    {0xA58D, 0xA58D, F, 0xA1BF, false, 3, "lenticular bracket, closing"},
    {0xA58E, 0xA58E, F, 0xA1AD, false, 3, "ellipsis"},
    {0xA58F, 0xA58F, F, 0xA1A2, false, 3, "enumeration comma"},
    {0xA590, 0xA590, F, 0xA3AC, false, 3, "comma"},
    {0xA591, 0xA591, F, 0xA1A3, false, 3, "ideographic full stop"},
    {0xA592, 0xA592, F, 0xA3BB, false, 3, "semicolon"},
    {0xA593, 0xA593, F, 0xA3BF, false, 3, "question mark"},
    {0xA594, 0xA594, F, 0xA3A1, false, 3, "exclamation mark"},
    {0xA595, 0xA595, F, 0xA3BA, false, 3, "colon"},
    {0xA599, 0xA599, F, 0xA1A2, false, 3, "enumeration comma, second face"},
    {0xA59A, 0xA59A, F, 0xA3AC, false, 3, "comma, second face"},
    {0xA59B, 0xA59B, F, 0xA1A3, false, 3, "ideographic full stop, second face"},
    {0xA59C, 0xA59C, F, 0xA3BB, false, 3, "semicolon, second face"},
    {0xA59D, 0xA59D, F, 0xA3BF, false, 3, "question mark, second face"},
    {0xA59E, 0xA59E, F, 0xA3A1, false, 3, "exclamation mark, second face"},
    {0xA59F, 0xA59F, F, 0xA3BA, false, 3, "colon, second face"},
    {0x9980, 0x9999, O, 0xA41, false, 4, "Latin capitals A to Z"},
    {0x999A, 0x99B3, O, 0xA47, false, 4, "Latin small letters a to z"},
    {0x99C0, 0x99DA, O, 0xA00, false, 4, "italic at sign and capitals A to Z"},
    {0x9A40, 0x9A5A, O, 0x9A0, false, 4, "italic grave accent and small letters a to z"},
};

// Every numeral row must fit the numerals table.
constexpr bool NumeralRowsFit() {
  // Runs at compile time, so a row that is too long stops the build instead of giving blanks at
  // run time. Only the symbol table is searched, as the table for kinds 0 and 5 has no numeral
  // rows; one added there would need the same check.
  for (const CodeRow& row : kSymbolCodeRows) {
    // The difference is one less than the number of codes in the row: 0xA209 - 0xA201 = 8 means
    // nine codes. A difference of 12 would ask for a thirteenth entry and is refused.
    if (row.rule == CodeRule::kNumeral && row.last - row.first >= static_cast<int>(kNumerals.size())) return false;
  }
  return true;
}
static_assert(NumeralRowsFit(), "a numeral row is longer than the numerals table");

}  // namespace

// Expects a code that this row holds, as FindCodeRow ensures; the range is not tested again here.
// The result may still be no valid GB code, and MapByRules does that filtering.
uint16_t CodeRow::Apply(uint16_t code) const {
  switch (rule) {
    case CodeRule::kUnchanged:
      return code;
    case CodeRule::kFixed:
      return static_cast<uint16_t>(value);
    case CodeRule::kOffset:
      // The cast brings the sum back to 16 bits, and a negative value moves the code down: 0xA1B8
      // with -0xA gives 0xA1AE, while 0xA021 with 0x380 gives 0xA3A1.
      return static_cast<uint16_t>(code + value);
    case CodeRule::kDrop:
      // A mark, not a character: CodeToText compares with it before folding and then returns no
      // bytes.
      return kDropMark;
    case CodeRule::kNumeral: {
      // A code below first would turn into a huge unsigned index, so the single upper bound test
      // on the next line covers both sides and yields kBlankCode.
      size_t index = static_cast<size_t>(code - first);
      return index < kNumerals.size() ? kNumerals[index] : kBlankCode;
    }
    case CodeRule::kDigitCycle:
      // 0xA3B0 is the full-width zero, and the remainder restarts the digits after every ten
      // codes. In the row from 0xA180, code 0xA189 gives 0xA3B9, 0xA18A gives 0xA3B0 again, and
      // the last code 0xA19D is 29 places on and gives 0xA3B9. FoldFullWidth later makes these
      // ASCII digits.
      return static_cast<uint16_t>(0xA3B0 + (code - first) % 10);
  }
  // Reached only when rule holds a value that none of the cases names; the code then passes
  // through unchanged.
  return code;
}

// This and the next three accessors return views of static arrays, so nothing is copied and the
// spans stay valid for the whole run.
std::span<const uint16_t> Numerals() { return kNumerals; }
std::span<const SymbolPair> SymbolPairTable() { return kSymbolPairs; }
std::span<const CodeRow> SymbolCodeTable() { return kSymbolCodeRows; }
// MapByRules consults this table for kinds 0 and 5 only. A changed result is returned at once,
// without a pass through the symbol table.
std::span<const CodeRow> Kind05CodeTable() { return kKind05Rows; }

// First match wins, so a narrow row must stand before a wider one that includes it: 0xA1D3 is
// dropped only because its row precedes 0xA1A1-0xA1FE, which would keep it. The returned pointer
// refers into the caller's table and is not owned. With nullptr, MapByRules carries on with the
// code as it was. The scan is linear, but MapCodeToGB reaches it only while building its lookup
// tables, not for each character read.
const CodeRow* FindCodeRow(std::span<const CodeRow> table, uint16_t code) {
  for (const CodeRow& row : table) {
    if (row.Holds(code)) return &row;
  }
  return nullptr;
}

}  // namespace quorvex
