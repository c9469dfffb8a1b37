#include "app/idiom_list.h"

#include <array>
#include <cstring>

#include "lexicon/korv_api.h"
#include "lexicon/record_cipher.h"

namespace quorvex {

namespace {
// A field of the record made a zero-terminated string.
std::string Field(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }
}  // namespace

std::vector<IdiomEntry> LoadIdioms(std::string_view file_bytes) {
  constexpr size_t kRecord = lexicon::kIdiomRecordSize, kKey = lexicon::kIdiomKeySize;
  std::vector<IdiomEntry> idioms;
  for (size_t at = 0; at + kRecord <= file_bytes.size(); at += kRecord) {
    // A copy one byte longer, zero-terminated, decoded in place.
    std::array<char, kRecord + 1> record{};
    std::memcpy(record.data(), file_bytes.data() + at, kRecord);
    KorvDecodeRecord(record.data(), lexicon::kIdiomLibKey1, lexicon::kIdiomLibKey2);
    std::string key = Field(record.data(), kKey);
    while (!key.empty() && key.back() == ' ') key.pop_back();  // short keys are stored padded
    idioms.push_back({std::move(key), Field(record.data() + kKey, kRecord - kKey)});
  }
  return idioms;
}

std::optional<size_t> FindIdiomKey(const std::vector<IdiomEntry>& idioms, std::string_view typed) {
  for (size_t i = 0; i < idioms.size(); ++i)
    if (std::string_view(idioms[i].key).substr(0, typed.size()) == typed) return i;
  return std::nullopt;
}

}  // namespace quorvex
