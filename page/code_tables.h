// The tables of the character-code mapping: which GB code the text readers put into the text
// for each character code of a page file (code_map.h applies them).
//
// A code is the second word of a character cell: lead byte in bits 15-8, trail byte in 7-0.
// Three tables live here, as plain constexpr data that other parts of the program (the
// glyph-font generator picks each symbol code's shape from them) can walk as well:
//  - SymbolPairTable(): {page code, GB code} pairs of the vertical punctuation forms, used for
//    every kind except 0 and 5;
//  - SymbolCodeTable(): rows over the symbol codes 0xA000-0xADFF, used for every kind;
//  - Kind05CodeTable(): rows for kinds 0 and 5 (the short-header kinds), tried before the
//    symbol code table.
// Rows are tried in table order; the first row that holds a code wins. A code that no row
// holds is left unchanged (and then validated by the mapping). Every row carries a short
// note of what its block of codes is.
#pragma once

#include <cstdint>
#include <span>

namespace quorvex {

// The drop mark: a character mapped to it is left out of the text altogether.
constexpr uint16_t kDropMark = 0xA1FE;
// What a code that maps to nothing valid becomes: the full-width space.
constexpr uint16_t kBlankCode = 0xA1A1;

constexpr uint8_t LeadByte(uint16_t code) { return static_cast<uint8_t>(code >> 8); }
constexpr uint8_t TrailByte(uint16_t code) { return static_cast<uint8_t>(code & 0xFF); }

struct SymbolPair {
  uint16_t page_code;
  uint16_t gb_code;
};

enum class CodeRule : uint8_t {
  kUnchanged,   // the code itself
  kFixed,       // `value`
  kOffset,      // code + `value` (a run of symbols that GB2312 holds in the same order)
  kDrop,        // kDropMark: a symbol with no text meaning (rules, ornaments, spacing)
  kNumeral,     // Numerals()[code - first]: a run of numbered symbols read as hanzi numerals
  kDigitCycle,  // full-width digit 0xA3B0 + (code - first) mod 10: numbered symbols as digits
};

struct CodeRow {
  uint16_t first;  // first code of the row
  uint16_t last;   // last code of the row, inclusive
  CodeRule rule;
  int32_t value;   // the fixed code (kFixed) or the offset (kOffset); 0 otherwise
  // Kind 0/5 table, its first step only: the row holds only codes whose trail byte is below
  // 0x80 (the typesetter's seven-bit rows).
  bool low_trail_only;
  // Kind 0/5 table: the step of the table the row belongs to (1 moves of whole rows,
  // 2 numbered runs, 3 single codes, 4 Latin letter runs); 0 in the symbol code table.
  uint8_t step;
  const char* note;

  constexpr bool Holds(uint16_t code) const {
    return code >= first && code <= last && (!low_trail_only || TrailByte(code) < 0x80);
  }
  // The row's result for a code it holds.
  uint16_t Apply(uint16_t code) const;
};

// The twelve hanzi numerals that kNumeral rows read: 一二三四五六七八九十, then 贰 and 卅 (GBK).
std::span<const uint16_t> Numerals();

std::span<const SymbolPair> SymbolPairTable();
std::span<const CodeRow> SymbolCodeTable();
std::span<const CodeRow> Kind05CodeTable();

// The first row of `table` that holds `code`, or nullptr.
const CodeRow* FindCodeRow(std::span<const CodeRow> table, uint16_t code);

}  // namespace quorvex
