/*
 * Keeps each added word whole for lookup, with first-character bits and the longest byte length as
 * quick filters.
 */
#include "lexicon/word_set.h"

#include "lexicon/punctuation.h"

namespace quorvex::lexicon {

WordSet::WordSet() : first_(std::make_unique<std::bitset<65536>>()) {}

void WordSet::Add(std::string_view word) {
  if (word.empty()) return;
  words_.emplace(word);
  first_->set(CharCode(word));
  if (word.size() > max_bytes_) max_bytes_ = word.size();
}

}  // namespace quorvex::lexicon
