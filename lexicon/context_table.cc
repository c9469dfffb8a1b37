#include "lexicon/context_table.h"

#include "platform/coding.h"

namespace quorvex::lexicon {
namespace {

constexpr size_t kRecordSize = 8;
constexpr size_t kMaxChars = 4096;

Status Bad(const std::string& name, const std::string& what) {
  return Status::Error("lexicon file " + name + ": " + what);
}

}  // namespace

// CTXT: u32 C, C u16 character values (a u16 zero after them when C is odd), C u32 totals,
// u32 R, R records of u32 key, u16 character index, u16 count, sorted by key and index.
// WTAG: one u8 part of speech per trie key id.
Status ContextTable::Attach(std::string_view s, std::string_view tags, size_t key_count, const std::string& name) {
  *this = ContextTable();
  if (s.empty()) return Status::Ok();
  if (s.size() < 4) return Bad(name, "context section cut");
  const size_t c = DecodeU32(s.data());
  if (c == 0 || c > kMaxChars) return Bad(name, "context section: bad character count");
  const size_t codes_bytes = (2 * c + 3) / 4 * 4;
  size_t at = 4 + codes_bytes + 4 * c;
  if (s.size() < at + 4) return Bad(name, "context section cut");
  const size_t r = DecodeU32(s.data() + at);
  if (r > (s.size() - at - 4) / kRecordSize) return Bad(name, "context records cut");
  if (!tags.empty() && tags.size() != key_count) return Bad(name, "word tags do not match the word trie");
  std::vector<int16_t> index_of(0x8000, -1);
  for (size_t i = 0; i < c; ++i) {
    const uint16_t code = DecodeU16(s.data() + 4 + 2 * i);
    if (code >= 0x8000 && index_of[code - 0x8000] < 0) index_of[code - 0x8000] = static_cast<int16_t>(i);
  }
  totals_ = s.substr(4 + codes_bytes, 4 * c);
  records_ = s.substr(at + 4, kRecordSize * r);
  for (size_t i = 0; i < r; ++i) {
    if (DecodeU16(records_.data() + kRecordSize * i + 4) >= c) return Bad(name, "context record names no character");
    if (i > 0 && RecordKey(i) < RecordKey(i - 1)) return Bad(name, "context records out of order");
  }
  // Every (neighbour, character) count in a table hashed on both: the check asks for many
  // neighbours that were never counted.
  size_t slots = 16;
  while (slots < 2 * r) slots *= 2;
  hashed_.assign(slots, Entry{});
  for (size_t i = 0; i < r; ++i) {
    const uint16_t count = DecodeU16(records_.data() + kRecordSize * i + 6);
    if (count == 0) continue;
    const uint32_t key = RecordKey(i);
    const uint16_t ch = DecodeU16(records_.data() + kRecordSize * i + 4);
    for (size_t at = Slot(key, ch, slots);; at = (at + 1) & (slots - 1)) {
      Entry& e = hashed_[at];
      if (e.count == 0) e = Entry{key, ch, count};
      // A repeated record counts as its first (the records are read in order).
      if (e.key == key && e.ch == ch) break;
    }
  }
  tags_ = tags;
  index_of_ = std::move(index_of);
  chars_ = c;
  records_count_ = r;
  return Status::Ok();
}

int ContextTable::CharIndex(uint16_t code) const {
  return code >= 0x8000 && !index_of_.empty() ? index_of_[code - 0x8000] : -1;
}

uint32_t ContextTable::Total(int ch) const {
  return ch >= 0 && static_cast<size_t>(ch) < chars_ ? DecodeU32(totals_.data() + 4 * static_cast<size_t>(ch)) : 0;
}

uint32_t ContextTable::RecordKey(size_t i) const { return DecodeU32(records_.data() + kRecordSize * i); }

size_t ContextTable::Slot(uint32_t key, uint16_t ch, size_t slots) {
  const uint64_t h = (static_cast<uint64_t>(key) << 16 | ch) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 32) & (slots - 1);
}

uint32_t ContextTable::Count(uint32_t key, int ch) const {
  if (hashed_.empty() || ch < 0) return 0;
  const size_t slots = hashed_.size();
  for (size_t at = Slot(key, static_cast<uint16_t>(ch), slots);; at = (at + 1) & (slots - 1)) {
    const Entry& e = hashed_[at];
    if (e.count == 0) return 0;
    if (e.key == key && e.ch == ch) return e.count;
  }
}

}  // namespace quorvex::lexicon
