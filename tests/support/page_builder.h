// Test support: page files written from code, for tests, tools, samples and benchmarks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quorvex::testing {

// The little-endian bytes of a list of 16-bit words.
std::string WordBytes(const std::vector<uint16_t>& words);

}  // namespace quorvex::testing
