// A generated GBK source text for the editor benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace quorvex::bench {

inline constexpr size_t kMegabyte = 1 << 20;

// GBK text of about `bytes` bytes: paragraphs of 20 to 400 characters, mostly two-byte
// characters with some ASCII words and TABs, CR LF line ends.
inline std::string MakeSourceText(size_t bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string text;
  text.reserve(bytes + 1024);
  while (text.size() < bytes) {
    const int chars = 20 + rng() % 381;
    for (int i = 0; i < chars; ++i) {
      const uint32_t roll = rng() % 100;
      if (roll < 80) {
        text += static_cast<char>(0xB0 + rng() % 0x47);
        text += static_cast<char>(0xA1 + rng() % 0x5E);
      } else if (roll < 99) {
        text += static_cast<char>('a' + rng() % 26);
      } else {
        text += '\t';
      }
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace quorvex::bench
