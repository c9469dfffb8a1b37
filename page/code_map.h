// The character-code mapping of the text readers: from the code of a character cell to the
// bytes that go into the running text. Applied in this order to every character cell:
//   1. IsTextCode: does the cell carry text at all?
//   2. MapCodeToGB: the GB code of the character (a GBK two-byte code), kBlankCode for a code
//      that maps to nothing valid, or kDropMark (the character is left out of the text);
//   3. FoldFullWidth: full-width Latin letters, digits and most full-width punctuation become
//      one-byte ASCII.
// So the text keeps hanzi, GB2312 symbols, the full-width comma, the ideographic full stop,
// the right double quotation mark and the six full-width brackets as two bytes, and has ASCII
// for Latin letters, digits, spaces and the other punctuation.
//
// Pure functions without state or allocation; the page drawing does not use them (it draws the
// raw codes). The tables are in code_tables.h.
#pragma once

#include <cstdint>

#include "page/code_tables.h"
#include "page/page_file.h"

namespace quorvex {

// True when the lead byte is 0xB0-0xFE and the trail byte 0x21-0x7E or 0xA1-0xFE, or the lead
// byte is 0x80-0xAF and the trail byte 0x21-0xFF. Codes below 0x8000 (one-byte codes among
// them) are never text.
constexpr bool IsTextCode(uint16_t code) {
  const uint8_t lead = LeadByte(code), trail = TrailByte(code);
  if (lead >= 0xB0 && lead <= 0xFE) return (trail >= 0x21 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
  if (lead >= 0x80 && lead <= 0xAF) return trail >= 0x21;
  return false;
}

// The GB code of a character code in a file of `kind`. Every result other than kDropMark is a
// valid GBK two-byte code, so the text never receives control bytes or lone high bytes.
uint16_t MapCodeToGB(uint16_t code, PageFileKind kind);

// Folds a mapped code: returns true when *code has become a one-byte ASCII character (held in
// its low byte), false when it stays a two-byte code (possibly replaced, 0xA3A2 by 0xA1B1).
bool FoldFullWidth(uint16_t* code);

// The text bytes of one character cell, after all three steps.
struct CodeText {
  uint8_t length = 0;  // 0: no text (not a text code, or dropped); 1: ASCII; 2: lead, trail
  char bytes[2] = {0, 0};
  bool wide() const { return length == 2; }
};
CodeText CodeToText(uint16_t code, PageFileKind kind);

}  // namespace quorvex
