#include "lexicon/word_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <libime/core/languagemodel.h>
#include <libime/core/lattice.h>

#include "lexicon/huge_pages.h"
#include "platform/gbk.h"

namespace quorvex::lexicon {
namespace {

constexpr uint32_t kNotLooked = 0xFFFFFFFEu;
constexpr int kRememberedBits = 18;
constexpr int kRecentBits = 13;
constexpr int kScoreBits = 12;
// No word has this index: the mark of an empty score slot.
constexpr uint32_t kEmptyIndex = 0xFFFFFFFFu;
static_assert(sizeof(libime::State) <= sizeof(WordModel::State::bytes));

const libime::State& Lib(const WordModel::State& s) { return *reinterpret_cast<const libime::State*>(s.bytes.data()); }
libime::State& Lib(WordModel::State& s) { return *reinterpret_cast<libime::State*>(s.bytes.data()); }

}  // namespace

// The loaded model, read only after the load (models that share it read it side by side).
// Its begin and null states are canonical like every state handed out (see Score): the bytes
// past libime's are zero.
struct WordModel::Impl {
  explicit Impl(const char* path) : model(path) {
    std::memcpy(begin.bytes.data(), model.beginState().data(), sizeof(libime::State));
    std::memcpy(null.bytes.data(), model.nullState().data(), sizeof(libime::State));
  }
  libime::LanguageModel model;
  State begin, null;
};

// The word a score is asked for, as libime takes it (one per model object).
struct WordModel::Node {
  libime::WordNode word{"", 0};
};

WordModel::WordModel() = default;
WordModel::~WordModel() = default;

void WordModel::Clear() {
  impl_.reset();
  node_.reset();
  utf8_.clear();
  char_index_.clear();
  key_index_.clear();
  remembered_.clear();
  recent_.clear();
  unknown_ = 0;
  scores_.clear();
  vocabulary_.reset();
}

Status WordModel::Load(const std::string& path) {
  Clear();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return Status::Error("language model " + path + " cannot be read: no such file");
  try {
    const auto before = ReadOnlyMappingsOf(path);
    impl_ = std::make_shared<Impl>(path.c_str());
    // The model is read at random places all through the check: its own mapping (the one
    // that was not there before) goes to 2 MB pages.
    for (const auto& range : ReadOnlyMappingsOf(path))
      if (std::find(before.begin(), before.end(), range) == before.end()) MoveMappingToHugePages(range.first, range.second);
  } catch (const std::exception& e) {
    impl_.reset();
    return Status::Error("language model " + path + " is damaged: " + e.what());
  } catch (...) {
    impl_.reset();
    return Status::Error("language model " + path + " is damaged");
  }
  unknown_ = impl_->model.unknown();
  StartMemories();
  BuildVocabularyFilter(path);
  return Status::Ok();
}

void WordModel::Share(const WordModel& loaded) {
  Clear();
  if (!loaded.impl_) return;
  impl_ = loaded.impl_;
  vocabulary_ = loaded.vocabulary_;
  unknown_ = loaded.unknown_;
  StartMemories();
  ResetKeys(loaded.key_index_.size());
}

void WordModel::StartMemories() {
  node_ = std::make_unique<Node>();
  utf8_.assign(65536, std::array<char, 4>{});
  remembered_.assign(size_t{1} << kRememberedBits, Remembered{});
  recent_.assign(size_t{1} << kRecentBits, Remembered{});
  ScoreSlot empty{};
  empty.index = kEmptyIndex;
  scores_.assign(size_t{1} << kScoreBits, empty);
}

namespace {

constexpr int kVocabularyBits = 21;
// Spellings of the model's words up to this many bytes are in the filter (the pieces asked
// for are at most four characters).
constexpr size_t kFilteredBytes = 12;
uint64_t SpellingHash(const char* p, size_t n) {
  uint64_t a = 0, b = 0;
  std::memcpy(&a, p, std::min<size_t>(n, 8));
  if (n > 8) std::memcpy(&b, p + 8, n - 8);
  return (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (n * 0x165667B19E3779F9ull);
}
uint32_t VocabularyBit1(uint64_t h) { return static_cast<uint32_t>(h >> (64 - kVocabularyBits)); }
uint32_t VocabularyBit2(uint64_t h) { return static_cast<uint32_t>((h * 0xD6E8FEB86659FD93ull) >> (64 - kVocabularyBits)); }
bool Has(const std::vector<uint64_t>& bits, uint32_t i) { return bits[i >> 6] >> (i & 63) & 1; }
void Set(std::vector<uint64_t>* bits, uint32_t i) { (*bits)[i >> 6] |= uint64_t{1} << (i & 63); }

}  // namespace

void WordModel::BuildVocabularyFilter(const std::string& path) {
  vocabulary_.reset();
  // The model file ends with its words, each ended by a zero byte, "<unk>" first (about
  // 1.5 MB): they are read from the last 3 MB of the file.
  std::string bytes;
  {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      const off_t tail = std::min<off_t>(st.st_size, off_t{3} << 20);
      bytes.resize(static_cast<size_t>(tail));
      size_t got = 0;
      while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, st.st_size - tail + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      bytes.resize(got);
    }
    ::close(fd);
  }
  // The last "<unk>" that follows a zero byte ('<' is rare in the list: the few places are
  // found by memrchr).
  static constexpr std::string_view kFirst("<unk>\0", 6);
  size_t at = std::string::npos;
  for (size_t end = bytes.size(); end > 0;) {
    const void* p = ::memrchr(bytes.data(), '<', end);
    if (!p) break;
    const size_t i = static_cast<size_t>(static_cast<const char*>(p) - bytes.data());
    if (i > 0 && bytes[i - 1] == '\0' && std::string_view(bytes).substr(i, kFirst.size()) == kFirst) {
      at = i;
      break;
    }
    end = i;
  }
  if (at == std::string::npos || bytes.empty() || bytes.back() != '\0') return;
  std::vector<uint64_t> bits((size_t{1} << kVocabularyBits) / 64, 0);
  size_t count = 0;
  for (size_t i = at; i < bytes.size(); ++count) {
    const char* end = static_cast<const char*>(std::memchr(bytes.data() + i, '\0', bytes.size() - i));
    const std::string_view w(bytes.data() + i, static_cast<size_t>(end - (bytes.data() + i)));
    i += w.size() + 1;
    // The list is the model's own: words from all through it are known to the model.
    if (count % 8192 == 1 && impl_->model.index(w) == impl_->model.unknown()) {
      return;
    }
    if (w.size() > kFilteredBytes) continue;
    const uint64_t h = SpellingHash(w.data(), w.size());
    Set(&bits, VocabularyBit1(h));
    Set(&bits, VocabularyBit2(h));
  }
  if (count >= 1000) vocabulary_ = std::make_shared<const std::vector<uint64_t>>(std::move(bits));
}

bool WordModel::SurelyUnknown(std::string_view w) const {
  if (!vocabulary_ || w.size() < 4) return false;
  // The piece spelt as Lookup spells it for the model: a spelling not in the filter is no word.
  char buf[kFilteredBytes];
  const size_t n = Spell(w, buf, sizeof buf);
  if (n == SIZE_MAX) return false;
  const uint64_t h = SpellingHash(buf, n);
  return !Has(*vocabulary_, VocabularyBit1(h)) || !Has(*vocabulary_, VocabularyBit2(h));
}

uint32_t WordModel::Index(std::string_view w) const {
  if (!impl_) return 0;
  if (w.empty() || w.size() > 8) return Lookup(w);
  uint64_t key = 0;
  std::memcpy(&key, w.data(), w.size());
  // Zero bytes would make two words one key.
  if (std::memchr(w.data(), 0, w.size())) return Lookup(w);
  const uint64_t h = key * 0x9E3779B97F4A7C15ull;
  Remembered& recent = recent_[h >> (64 - kRecentBits)];
  if (recent.key == key) return recent.index;
  recent.key = key;
  if (SurelyUnknown(w)) return recent.index = unknown_;
  Remembered& slot = remembered_[h >> (64 - kRememberedBits)];
  if (slot.key != key) {
    slot.key = key;
    slot.index = Lookup(w);
  }
  return recent.index = slot.index;
}

size_t WordModel::Spell(std::string_view w, char* buf, size_t cap) const {
  size_t n = 0;
  for (size_t i = 0; i < w.size();) {
    unsigned char b = static_cast<unsigned char>(w[i]);
    if (b < 0x80 || i + 1 >= w.size()) {
      if (n + 1 > cap) return SIZE_MAX;
      buf[n++] = static_cast<char>(b);
      ++i;
      continue;
    }
    uint16_t code = static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(w[i + 1]));
    std::array<char, 4>& u = utf8_[code];
    if (u[0] == 0) {
      std::string s = gbk::ToUtf8(w.substr(i, 2));
      if (s.size() > 3 || s.empty()) s = "?";
      u[0] = static_cast<char>(s.size());
      std::memcpy(u.data() + 1, s.data(), s.size());
    }
    size_t len = static_cast<size_t>(u[0]);
    if (n + len > cap) return SIZE_MAX;
    std::memcpy(buf + n, u.data() + 1, len);
    n += len;
    i += 2;
  }
  return n;
}

uint32_t WordModel::Lookup(std::string_view w) const {
  char buf[96];
  const size_t n = Spell(w, buf, sizeof buf);
  if (n == SIZE_MAX) return impl_->model.unknown();
  return impl_->model.index(std::string_view(buf, n));
}

void WordModel::ResetKeys(size_t key_count) {
  key_index_.assign(impl_ ? key_count : 0, kNotLooked);
  char_index_.assign(impl_ ? 65536 : 0, kNotLooked);
}

uint32_t WordModel::CharIndex(uint16_t code) {
  if (char_index_.empty()) return impl_ ? impl_->model.unknown() : 0;
  uint32_t& slot = char_index_[code];
  if (slot == kNotLooked) {
    char w[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    slot = Index(std::string_view(w, 2));
  }
  return slot;
}

float WordModel::ScoreWord(const State& state, uint32_t index, std::string_view w, State* out) {
  if (!impl_) return 0;
  if (index != impl_->model.unknown() || w.size() <= 2 || w.size() % 2 != 0) return Score(state, index, out);
  // The longest pieces the model knows, from the left; a character where none is known.
  State at = state;
  float sum = 0;
  const size_t n = w.size() / 2;
  for (size_t i = 0; i < n;) {
    size_t len = 1;
    uint32_t piece = 0;
    for (size_t l = std::min<size_t>(n - i, 4); l >= 2 && len == 1; --l) {
      if (i == 0 && l == n) continue;
      uint32_t ix = Index(w.substr(2 * i, 2 * l));
      if (ix != impl_->model.unknown()) {
        len = l;
        piece = ix;
      }
    }
    if (len == 1) {
      uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(w[2 * i]) << 8 |
                                            static_cast<unsigned char>(w[2 * i + 1]));
      piece = CharIndex(code);
    }
    sum += Score(at, piece, out);
    at = *out;
    i += len;
  }
  return sum;
}

uint32_t WordModel::IndexOfKey(uint32_t key_id, std::string_view gbk_word) {
  if (key_id >= key_index_.size()) return Index(gbk_word);
  uint32_t& slot = key_index_[key_id];
  if (slot == kNotLooked) slot = Index(gbk_word);
  return slot;
}

const WordModel::State& WordModel::Null() const {
  static const State none;
  return impl_ ? impl_->null : none;
}

const WordModel::State& WordModel::Begin() const {
  static const State none;
  return impl_ ? impl_->begin : none;
}

float WordModel::Unigram(uint32_t index) const {
  if (!impl_) return 0;
  libime::State out;
  node_->word.setIdx(index);
  return impl_->model.score(impl_->model.nullState(), node_->word, out);
}

float WordModel::Score(const State& state, uint32_t index, State* out) const {
  if (!impl_) return 0;
  static_assert(sizeof(libime::State) == kStateBytes && sizeof(State::bytes) == 32);
  if (index == kEmptyIndex) {
    *out = State{};
    node_->word.setIdx(index);
    return impl_->model.score(Lib(state), node_->word, Lib(*out));
  }
  // The state's bytes past libime's are always zero; its four words and the index make the key.
  uint64_t w[4];
  std::memcpy(w, state.bytes.data(), 32);
  uint64_t h = (w[0] * 0x9E3779B97F4A7C15ull) ^ (w[1] * 0xC2B2AE3D27D4EB4Full) ^ (w[2] * 0x165667B19E3779F9ull) ^
               ((w[3] ^ (static_cast<uint64_t>(index) << 32)) * 0xD6E8FEB86659FD93ull);
  ScoreSlot& slot = scores_[(h ^ (h >> 31)) >> (64 - kScoreBits)];
  if (slot.index == index && std::memcmp(slot.state, state.bytes.data(), kStateBytes) == 0) {
    std::memcpy(out->bytes.data(), slot.out, kStateBytes);
    return slot.score;
  }
  // The model writes only the part of the state it uses: the rest is zeroed first, so that
  // equal contexts give equal bytes (and keys).
  *out = State{};
  node_->word.setIdx(index);
  const float score = impl_->model.score(Lib(state), node_->word, Lib(*out));
  std::memcpy(slot.state, state.bytes.data(), kStateBytes);
  slot.index = index;
  std::memcpy(slot.out, out->bytes.data(), kStateBytes);
  slot.score = score;
  return score;
}

}  // namespace quorvex::lexicon
