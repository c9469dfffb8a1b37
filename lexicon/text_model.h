// A segment text as the lexicon engine sees it: characters under the loose rule (a byte of
// 0x80 or more starts a two-byte character) with their classes, and the runs of Chinese
// characters that word splitting works on. A single blank between two Chinese characters is
// taken for one the page reader inserted between runs: it does not break a run, so words
// are judged across it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::lexicon {

enum class CharClass : uint8_t { kHanzi, kLetter, kDigit, kSpace, kPunct, kOther };

struct TextChar {
  uint32_t offset;  // byte offset in the text
  uint8_t length;   // 1 or 2
  uint16_t code;    // lead * 256 + trail, or the byte
  CharClass cls;
};

std::vector<TextChar> WalkText(std::string_view text);
CharClass ClassOf(uint16_t code);

// A run of Chinese characters: `chars` are indexes into the walked text, `bytes` their GBK
// bytes without the blanks between them (two bytes per character).
struct HanziRun {
  std::vector<uint32_t> chars;
  std::string bytes;
};

std::vector<HanziRun> HanziRuns(const std::vector<TextChar>& chars, std::string_view text);

}  // namespace quorvex::lexicon
