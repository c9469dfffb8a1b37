#include "tests/support/page_builder.h"

#include "platform/coding.h"

namespace quorvex::testing {

std::string WordBytes(const std::vector<uint16_t>& words) {
  std::string out;
  out.reserve(2 * words.size());
  for (uint16_t w : words) PutU16(&out, w);
  return out;
}

}  // namespace quorvex::testing
