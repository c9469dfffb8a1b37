/*
 * Answers questions about character codes from fixed tables. The bracket and closing-punctuation
 * tests are plain searches, so the order of their entries does not matter. The letter metrics all
 * start from LetterBlankHalves and hand on its -1, by which CharSpacing tells letters from other
 * codes.
 */
#include "page/text_reader_tables.h"

#include <array>

namespace quorvex {
namespace {

// Blank part per code 0x41-0x7A: bits 5-0 whole units of W/54, bit 6 a further half unit.
constexpr uint8_t H = 0x40;
// Indexed by code - 0x41, so the order is fixed and every code up to 0x7A needs its entry. 'C' is
// 17 | H: 17.5 units, or 35 halves.
constexpr std::array<uint8_t, 58> kLetterBlank = {
    14,     19,     17 | H, 15,     17,     19,     13 | H, 11,     30 | H, 30,      // A-J
    11 | H, 17 | H, 3,      11,     13 | H, 19 | H, 11,     14 | H, 22 | H, 14 | H,  // K-T
    9,      11,     1,      14 | H, 12,     21,                                      // U-Z
    5,      0,      6,      0,      31,     0,                                       // [ \ ] ^ _ `
    28 | H, 24 | H, 29 | H, 24 | H, 29,     34,     25,     23,     37 | H, 37 | H,  // a-j
    23,     37 | H, 9 | H,  23 | H, 27,     24 | H, 26,     31 | H, 31 | H, 33,      // k-t
    24 | H, 26,     12,     23 | H, 25,     30 | H,                                  // u-z
};

struct BracketPair {
  uint16_t open, close;
};
// Each row serves both bracket tests, one reading `open` and the other `close`, so a pair added
// here reaches both.
constexpr BracketPair kBrackets[] = {
    {0xA3A8, 0xA3A9}, {0xA1B6, 0xA1B7}, {0xA1B0, 0xA1B1}, {0xA1B2, 0xA1B3}, {0xA1B4, 0xA1B5},
    {0xA1BE, 0xA1BF}, {0xA1BA, 0xA1BB}, {0xA1B8, 0xA1B9}, {0xA3DB, 0xA3DD}, {0xA3FB, 0xA3FD},
    {'{', '}'},       {'(', ')'},       {'[', ']'},
};

constexpr uint16_t kClosingPunctuation[] = {
    0xA3A1, 0xA3BA, 0xA3BB, 0xA3BF, 0xA1A3, 0xA1A4, 0xA1AA, 0xA1AD, 0xA1AF, 0xA1B1, 0xA1B3,
    0xA1B5, 0xA1B7, 0xA1B9, 0xA1BB, 0xA1BF, 0xA3A9, 0xA3DD, 0xA3FD, 0xA1E6, 0xA5F7, 0xA5F8,
};

}  // namespace

bool IsSentenceEnd(uint16_t c, bool contents_or_titles) {
  switch (c) {
    case ',': case ':': case ';': case 0xA3AC: case 0xA3BA: case 0xA3BB: case 0xA1A3:
      return true;
    case '.': case '!': case '?': case 0xA3A1: case 0xA3BF:
      return !contents_or_titles;
    default:
      return false;
  }
}

bool IsFullSentenceEnd(uint16_t c) {
  return c == 0xA1A3 || c == 0xA3A1 || c == 0xA3BF || c == '.' || c == '!' || c == '?';
}

bool IsOpeningBracket(uint16_t c) {
  for (const BracketPair& p : kBrackets) {
    if (p.open == c) return true;
  }
  return false;
}

bool IsClosingBracket(uint16_t c) {
  for (const BracketPair& p : kBrackets) {
    if (p.close == c) return true;
  }
  return false;
}

bool IsClosingPunctuation(uint16_t gb) {
  if (gb == 0xA3AE || gb == 0xAAB1 || gb == '.') return true;  // the forms that fold to '.'
  for (uint16_t c : kClosingPunctuation) {
    if (c == gb) return true;
  }
  return false;
}

int LetterBlankHalves(uint16_t gb) {
  int ascii = -1;
  if (gb >= 0x41 && gb <= 0x7A) ascii = gb;
  else if (gb >= 0xA3C1 && gb <= 0xA3FA) ascii = gb - 0xA380;
  if (ascii < 0) return -1;
  const uint8_t b = kLetterBlank[ascii - 0x41];
  return 2 * (b & 0x3F) + ((b >> 6) & 1);
}

int LetterAdvance(uint16_t gb, int width) {
  const int halves = LetterBlankHalves(gb);
  if (halves < 0) return -1;
  // The full cell is 108 halves. 'A' has 28 blank ones, so at width 108 the advance is 108 * 80 /
  // 108 = 80. The product is taken in long long so that a large width cannot overflow int.
  const long long num = static_cast<long long>(width) * (108 - halves);
  return static_cast<int>((2 * num + 108) / 216);  // rounded, half up
}

int LetterHalfBlank(uint16_t gb, int width) {
  const int halves = LetterBlankHalves(gb);
  if (halves < 0) return -1;
  const long long num = static_cast<long long>(width) * halves;
  // Half the blank, rounded half up: 'C' at width 108 gives 108 * 35 / 216 = 17.5, which becomes
  // 18.
  return static_cast<int>((2 * num + 216) / 432);
}

}  // namespace quorvex
