// Small mark records and blocks for tests: only the fields a test is about are set.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "proof/mark_block.h"
#include "proof/mark_record.h"

namespace quorvex::testing {

struct MarkSpec {
  int32_t first = 0;                      // pos[0]; further bytes get first + 1, first + 2, ...
  MarkClass cls = MarkClass::Suspect;
  std::string word = "ab";
  int32_t side = 0;                       // sourceSide
  int32_t valid = 1;
  int32_t seg_start = 0;
};

// A reset record with every field set, flags 0 as the checks give, one pos entry per byte.
MarkRecord MakeMark(const MarkSpec& spec);
// A block of the given records with counters recounted.
MarkBlock MakeBlock(std::initializer_list<MarkSpec> specs);
// A record with every field set to a non-reset value that no other integer field holds, so
// that a field read from another field's offset changes the record (for codec tests).
MarkRecord MakeFullMark();
// The pos[0] of each record, in block order.
std::vector<int32_t> FirstPositions(const MarkBlock& block);
// The word of each record, in block order.
std::vector<std::string> Words(const MarkBlock& block);

}  // namespace quorvex::testing
