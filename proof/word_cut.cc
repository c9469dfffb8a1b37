/*
 * Measures GBK text by one shared loose walk, so cut lengths, boundary tests and character counts
 * agree on where each character starts.
 */
#include "proof/word_cut.h"

#include "platform/gbk.h"

namespace quorvex {

size_t WordCutLength(std::string_view text) {
  if (text.size() < 64) return text.size();
  size_t i = 0;
  while (i < 62 && i < text.size()) i += gbk::CharLengthLoose(text, i);
  return i;
}

bool OnLooseBoundary(std::string_view text, size_t index) {
  size_t i = 0;
  while (i < index) i += gbk::CharLengthLoose(text, i);
  // A two-byte character that straddles `index` carries i past it, so the two differ.
  return i == index;
}

int CharsBefore(std::string_view text, size_t index) {
  int n = 0;
  for (size_t i = 0; i < index && i < text.size(); i += gbk::CharLengthLoose(text, i)) ++n;
  return n;
}

}  // namespace quorvex
