// Punctuation: the set of punctuation characters (one- and two-byte) and the judgement of two
// punctuation characters standing side by side.
//
// Text reaches the checks as the page reader gives it: the full-width forms of GBK row A3
// other than ，（）［］｛｝ are folded to their ASCII forms. Both forms are punctuation and
// every pair rule holds for both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace quorvex::lexicon {

// Character value of a one- or two-byte character: lead * 256 + trail, or the byte itself.
// Only the first character of `ch` counts; 0 for an empty string.
uint16_t CharCode(std::string_view ch);
// Constant time: a table lookup.
bool IsPunctCode(uint16_t code);
// The form the page reader gives a character: row A3 (except ，（）［］｛｝) folded to ASCII.
uint16_t FoldedForm(uint16_t code);
// The GBK bytes of a character value.
std::string CodeBytes(uint16_t code);

// Pairs of punctuation that may not stand together. Built from rule lines (see
// lexicon/data/punct_pairs.txt), stored as a sorted list of denied pairs.
class PunctPairs {
 public:
  // Parses the rule text (UTF-8). Each line: first, TAB, second, TAB, "allow" or "deny";
  // first and second are a character or a class "@name" defined by a line "@name<TAB>chars".
  // The first rule matching a pair decides; pairs no rule matches are allowed. Both the
  // full-width and the folded forms of every character get the verdict.
  static Status FromRules(std::string_view rules_utf8, PunctPairs* out);
  // Section bytes: u32 count, then count sorted u32 values (first << 16 | second).
  std::string Serialize() const;
  static Status Deserialize(std::string_view bytes, const std::string& name, PunctPairs* out);

  bool Allowed(uint16_t first, uint16_t second) const;
  size_t denied_count() const { return denied_.size(); }

 private:
  std::vector<uint32_t> denied_;
};

}  // namespace quorvex::lexicon
