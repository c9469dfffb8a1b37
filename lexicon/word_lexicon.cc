/*
 * Turns the bytes of a lexicon file into lookup views and answers word, cost and flag queries from
 * them. Loading parses the image, attaches each section to a local table that checks its own
 * layout, and replaces the members only when all have passed. The tables mostly hold views into
 * the parsed file's bytes, so the file object must live as long as they do. A query starts from
 * the key id the trie gives for a word; that id then indexes the costs and is searched for among
 * the flag records.
 */
#include "lexicon/word_lexicon.h"

#include "lexicon/huge_pages.h"
#include "platform/coding.h"
#include "platform/file_io.h"

namespace quorvex::lexicon {
namespace {

Status Bad(const std::string& name, const char* what) {
  return Status::Error("lexicon file " + name + ": " + what);
}

}  // namespace

Status CharMap::Attach(std::string_view s, const std::string& name) {
  // The section is a u32 value count, one u32 index entry per character, then the u16 values. This
  // check comes first so that the subtraction in the next one cannot wrap.
  if (s.size() < 4 + 4 * kCharMapEntries) return Bad(name, "character map section cut");
  uint32_t n = DecodeU32(s.data());
  if (n > (s.size() - 4 - 4 * kCharMapEntries) / 2) return Bad(name, "character map values cut");
  index_ = s.substr(4, 4 * kCharMapEntries);
  values_ = s.substr(4 + 4 * kCharMapEntries, 2 * static_cast<size_t>(n));
  value_count_ = n;
  present_.assign(kCharMapEntries / 64, 0);
  for (size_t i = 0; i < kCharMapEntries; ++i) {
    const uint32_t e = DecodeU32(index_.data() + 4 * i);
    // An entry packs the offset in its upper 24 bits and the count in the low 8: 0x00000503 means
    // three values starting at value 5.
    const uint32_t offset = e >> 8, count = e & 0xFF;
    // A damaged entry that points past the values reads as empty.
    if (count == 0 || offset > n || count > n - offset) continue;
    // Count consults this bit before the index, so an entry skipped above has no values for
    // callers.
    present_[i / 64] |= uint64_t{1} << (i % 64);
  }
  return Status::Ok();
}

// Unchecked: `code` must be at least kCharMapBase and `k` below Count(code), which also vouches
// for the entry's range.
uint16_t CharMap::At(uint16_t code, size_t k) const {
  uint32_t e = DecodeU32(index_.data() + 4 * (code - kCharMapBase));
  return DecodeU16(values_.data() + 2 * ((e >> 8) + k));
}

Status WordPairs::Attach(std::string_view s, const std::string& name) {
  *this = WordPairs();
  // One start more than there are characters: the list of a character ends where the next one
  // begins, and the last needs an end too.
  constexpr size_t kStarts = kCharMapEntries + 1;
  if (s.size() < 4 + 4 * kStarts) return Bad(name, "word pairs cut");
  const uint32_t n = DecodeU32(s.data());
  if (s.size() != 4 + 4 * kStarts + 2 * static_cast<size_t>(n)) return Bad(name, "word pairs do not match their count");
  const char* starts = s.data() + 4;
  const char* seconds = starts + 4 * kStarts;
  uint32_t prev = DecodeU32(starts);
  if (prev != 0) return Bad(name, "word pairs damaged (list outside the table)");
  for (size_t i = 1; i < kStarts; ++i) {
    const uint32_t at = DecodeU32(starts + 4 * i);
    if (at < prev || at > n) return Bad(name, "word pairs damaged (list outside the table)");
    // Contains halves each list, so seconds must rise strictly within it. The first of a list has
    // no predecessor there: for places 3 to 5, only 4 and 5 are compared with the one before.
    for (uint32_t k = prev + 1; k < at; ++k)
      if (DecodeU16(seconds + 2 * k) <= DecodeU16(seconds + 2 * (k - 1))) return Bad(name, "word pairs damaged (out of order)");
    prev = at;
  }
  if (prev != n) return Bad(name, "word pairs damaged (list outside the table)");
  // Set only after every check, so a refused section leaves the table empty().
  starts_ = starts;
  seconds_ = seconds;
  return Status::Ok();
}

Status ReadingIndex::Attach(std::string_view s, const std::string& name) {
  if (s.size() < 8) return Bad(name, "reading index cut");
  uint32_t n = DecodeU32(s.data());
  // Each entry takes 18 bytes across three parallel arrays: an 8-byte key, an 8-byte word and a
  // 2-byte cost. Dividing keeps a huge count from overflowing.
  if (n > (s.size() - 8) / 18) return Bad(name, "reading index cut");
  keys_ = s.substr(8, 8 * static_cast<size_t>(n));
  words_ = s.substr(8 + 8 * static_cast<size_t>(n), 8 * static_cast<size_t>(n));
  costs_ = s.substr(8 + 16 * static_cast<size_t>(n), 2 * static_cast<size_t>(n));
  count_ = n;
  // Keys are sorted, so each bucket is a range; a file whose keys are not sorted is refused
  // (its lookups would miss words).
  bucket_starts_.assign(kBuckets + 1, 0);
  uint64_t prev = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t key = KeyAt(i);
    // Equal keys are allowed, as several words may share a reading. A key beyond the last bucket
    // must be refused, because BucketOf masks the high bits and would fold it into a lower bucket.
    if (key < prev || (key >> 30) >= kBuckets) {
      *this = ReadingIndex();
      return Bad(name, "reading index damaged (keys out of order)");
    }
    prev = key;
    // Counted one slot up, so that the running sum below yields starts: buckets of 2, 0 and 3 keys
    // become 0, 2, 2, 5, and bucket 2 covers keys 2 to 4.
    ++bucket_starts_[BucketOf(key) + 1];
  }
  for (size_t b = 0; b < kBuckets; ++b) bucket_starts_[b + 1] += bucket_starts_[b];
  return Status::Ok();
}

uint64_t ReadingIndex::KeyAt(size_t i) const {
  const char* p = keys_.data() + 8 * i;
  return static_cast<uint64_t>(DecodeU32(p)) | static_cast<uint64_t>(DecodeU32(p + 4)) << 32;
}

WordLexicon::WordLexicon() = default;
WordLexicon::~WordLexicon() = default;

Status WordLexicon::Load(const std::string& path) {
  std::string bytes;
  Status st = ReadFileHuge(path, &bytes);
  if (!st.ok()) return Status::Error("lexicon file " + path + " cannot be read: " + st.message());
  return LoadImage(std::move(bytes), path);
}

Status WordLexicon::LoadImage(std::string bytes, const std::string& name) {
  loaded_ = false;
  auto file = std::make_unique<LexiconFile>();
  Status st = LexiconFile::Parse(std::move(bytes), name, file.get());
  if (!st.ok()) return st;
  std::string_view trie = file->Section(kTagWordTrie);
  if (trie.empty()) return Bad(name, "word trie missing");
  CharTrie t;
  if (!(st = t.Attach(trie, name)).ok()) return st;
  std::string_view costs = file->Section(kTagWordCosts);
  // Two bytes per trie key, which lets CostField use a key id directly as an index.
  if (costs.size() != 2 * t.key_count()) return Bad(name, "word costs do not match the word trie");
  std::string_view flags = file->Section(kTagFlags);
  if (flags.size() % kFlagRecordSize != 0) return Bad(name, "flag records cut");
  CharMap readings, similar, traditional, confusions;
  ReadingIndex index;
  if (!(st = readings.Attach(file->Section(kTagReadings), name)).ok()) return st;
  if (!(st = similar.Attach(file->Section(kTagSimilar), name)).ok()) return st;
  if (!(st = traditional.Attach(file->Section(kTagTraditional), name)).ok()) return st;
  if (!(st = index.Attach(file->Section(kTagReadingIndex), name)).ok()) return st;
  std::string_view conf = file->Section(kTagConfusions);
  // Confusions and word pairs are optional: without them the map has no values, and IsPlainPair
  // asks the trie instead.
  if (!conf.empty() && !(st = confusions.Attach(conf, name)).ok()) return st;
  WordPairs pairs;
  std::string_view pair_section = file->Section(kTagWordPairs);
  if (!pair_section.empty() && !(st = pairs.Attach(pair_section, name)).ok()) return st;
  ContextTable contexts;
  if (!(st = contexts.Attach(file->Section(kTagContexts), file->Section(kTagWordTags), t.key_count(), name)).ok()) return st;
  // The file object itself stays where it is on the heap, so the views taken above remain valid.
  // `file` is null from here on, hence `file_` below.
  file_ = std::move(file);
  trie_ = t;
  costs_ = costs;
  cost_count_ = costs.size() / 2;
  flags_ = flags;
  flag_count_ = flags.size() / kFlagRecordSize;
  suggestions_ = file_->Section(kTagSuggestions);
  readings_ = readings;
  similar_ = similar;
  traditional_ = traditional;
  confusions_ = confusions;
  reading_index_ = index;
  pairs_ = pairs;
  contexts_ = contexts;
  loaded_ = true;
  return Status::Ok();
}

bool WordLexicon::IsPlainPair(uint16_t a, uint16_t b) const {
  if (!loaded_) return false;
  if (a >= kCharMapBase && b >= kCharMapBase) {
    if (!pairs_.empty()) return pairs_.Contains(a, b);
    uint32_t id;
    uint16_t field;
    return trie_.FindPair(a, b, &id, &field) && (field & kCostMask) != kNotAWord;
  }
  // At least one code is below kCharMapBase, which the pair table cannot index. The codes are
  // spelt out high byte first, 0xB0A1 as B0 A1, for an ordinary lookup.
  const char w[4] = {static_cast<char>(a >> 8), static_cast<char>(a & 0xFF), static_cast<char>(b >> 8),
                     static_cast<char>(b & 0xFF)};
  size_t id;
  return Find(std::string_view(w, 4), &id) && PlainCost(id) >= 0;
}

double WordLexicon::PlainCost(size_t id) const {
  // The mask drops the flag bit that shares the field; a stored 250 gives 2.5.
  uint16_t c = CostField(id) & kCostMask;
  return c == kNotAWord ? -1.0 : c / 100.0;
}

bool WordLexicon::Flag(size_t id, FlagInfo* out) const {
  // Most of the work is avoided for unflagged keys; `out` is written only when a record is found.
  if (!(CostField(id) & kFlaggedBit)) return false;
  size_t lo = 0, hi = flag_count_;
  // Finds the first record whose id is not below `id`, which relies on the records being in
  // ascending id order.
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (DecodeU32(flags_.data() + kFlagRecordSize * mid) < id) lo = mid + 1; else hi = mid;
  }
  if (lo >= flag_count_) return false;
  const char* r = flags_.data() + kFlagRecordSize * lo;
  if (DecodeU32(r) != id) return false;
  out->kinds = DecodeU32(r + 4);
  out->subjects = DecodeU32(r + 8);
  uint32_t off = DecodeU32(r + 12), len = DecodeU32(r + 16);
  // Compared by subtraction because off + len could wrap. With 100 bytes of suggestions, offset 90
  // and length 20 exceed the 10 left, so the suggestions come back empty while the rest of the
  // record still counts.
  out->suggestions = off <= suggestions_.size() && len <= suggestions_.size() - off ? suggestions_.substr(off, len) : std::string_view();
  out->cost = DecodeU16(r + 20) / 100.0;
  return true;
}

bool WordLexicon::Find(std::string_view word, size_t* key_id) const {
  if (!loaded_ || word.empty()) return false;
  uint32_t id;
  if (!trie_.Find(word, &id)) return false;
  *key_id = id;
  return true;
}

}  // namespace quorvex::lexicon
