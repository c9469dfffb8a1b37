/*
 * Builds the words of a one-line page file by hand.
 */
#include "tests/support/long_line_page.h"

#include <vector>

#include "tests/support/page_builder.h"

namespace quorvex::testing {

PageMemory LongLinePage(size_t bytes) {
  std::vector<uint16_t> words = {0xB1B1, 0, 0, 0, 0, 0, 0, 0, 20000, 28000};
  words.resize(32, 0);
  words.insert(words.end(), {0x8001, 300, 0x8002, (5 << 5) | 5});
  // `bytes` takes in the 64-byte header and the two commands before this; the closing cells come
  // on top.
  for (size_t n = 0; 2 * words.size() < bytes; ++n) words.insert(words.end(), {100, static_cast<uint16_t>(n % 2 ? 0xA1A3 : 0xB0A1)});
  words.insert(words.end(), {0x8004, 0, 0x8005, 0});
  return PageMemory(WordBytes(words));
}

}  // namespace quorvex::testing
