/*
 * Builds the candidate words for the text at the caret and names the file a word goes to. The
 * first byte picks the path: either a run of letters becomes the single candidate, or a prefix
 * grows by one character per step and is offered at each length from two characters up.
 */
#include "app/add_word.h"

namespace quorvex {

namespace {
bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr unsigned char kFirstHanziLead = 0xB0;
constexpr int kMaxCandidateChars = 7;
}  // namespace

std::vector<std::string> AddWordCandidates(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(0) < kFirstHanziLead) {
    size_t n = 0;
    while (n < text.size() && IsAsciiLetter(byte(n))) ++n;
    out.emplace_back(text.substr(0, n));
    return out;
  }
  size_t end = 0;
  for (int chars = 1; chars <= kMaxCandidateChars && end < text.size(); ++chars) {
    if (chars > 1 && byte(end) < kFirstHanziLead) break;
    size_t length = byte(end) >= 0x80 ? 2 : 1;
    if (end + length > text.size()) break;  // a lead byte without its second byte
    end += length;
    // Three two-byte characters give the prefixes of 4 and 6 bytes, shortest first.
    if (chars >= 2) out.emplace_back(text.substr(0, end));
  }
  return out;
}

const char* AddWordFile(int mode) { return mode != 0 ? "apr\\user.cuo" : "apr\\user.lib"; }

}  // namespace quorvex
