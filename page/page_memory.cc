/*
 * Builds the zero-padded page memory and counts PageEnd cells in it.
 */
#include "page/page_memory.h"

#include <utility>

namespace quorvex {

PageMemory::PageMemory() : bytes_(kPadding, '\0') {}

PageMemory::PageMemory(std::string file_bytes) : bytes_(std::move(file_bytes)) {
  // Taken before the padding is appended, so that file_length_ counts only the file's own bytes.
  file_length_ = bytes_.size();
  bytes_.append(kPadding, '\0');
}

int CountPageEndWords(const PageMemory& memory, size_t word_count) {
  if (word_count > memory.word_count()) word_count = memory.word_count();
  int n = 1;
  for (size_t i = 0; i < word_count; i += 2) {
    if (memory.Word(i) == 0x8004) ++n;
  }
  return n;
}

}  // namespace quorvex
