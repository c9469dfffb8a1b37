#include "lexicon/word_model.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <libime/core/languagemodel.h>
#include <libime/core/lattice.h>

#include "lexicon/huge_pages.h"
#include "platform/gbk.h"

namespace quorvex::lexicon {
namespace {

constexpr uint32_t kNotLooked = 0xFFFFFFFEu;
constexpr int kRememberedBits = 18;
static_assert(sizeof(libime::State) <= sizeof(WordModel::State::bytes));

const libime::State& Lib(const WordModel::State& s) { return *reinterpret_cast<const libime::State*>(s.bytes.data()); }
libime::State& Lib(WordModel::State& s) { return *reinterpret_cast<libime::State*>(s.bytes.data()); }

}  // namespace

struct WordModel::Impl {
  explicit Impl(const char* path) : model(path), node("", 0) {
    std::memcpy(begin.bytes.data(), model.beginState().data(), sizeof(libime::State));
  }
  libime::LanguageModel model;
  mutable libime::WordNode node;
  State begin;
};

WordModel::WordModel() = default;
WordModel::~WordModel() = default;

void WordModel::Clear() {
  impl_.reset();
  key_index_.clear();
  remembered_.clear();
}

Status WordModel::Load(const std::string& path) {
  Clear();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return Status::Error("language model " + path + " cannot be read: no such file");
  try {
    const auto before = ReadOnlyMappingsOf(path);
    impl_ = std::make_unique<Impl>(path.c_str());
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
  utf8_.assign(65536, std::array<char, 4>{});
  remembered_.assign(size_t{1} << kRememberedBits, Remembered{});
  return Status::Ok();
}

uint32_t WordModel::Index(std::string_view w) const {
  if (!impl_) return 0;
  if (w.empty() || w.size() > 8) return Lookup(w);
  uint64_t key = 0;
  std::memcpy(&key, w.data(), w.size());
  // Zero bytes would make two words one key.
  if (std::memchr(w.data(), 0, w.size())) return Lookup(w);
  Remembered& slot = remembered_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kRememberedBits)];
  if (slot.key != key) {
    slot.key = key;
    slot.index = Lookup(w);
  }
  return slot.index;
}

uint32_t WordModel::Lookup(std::string_view w) const {
  char buf[96];
  size_t n = 0;
  for (size_t i = 0; i < w.size();) {
    unsigned char b = static_cast<unsigned char>(w[i]);
    if (b < 0x80 || i + 1 >= w.size()) {
      if (n + 1 > sizeof buf) return impl_->model.unknown();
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
    if (n + len > sizeof buf) return impl_->model.unknown();
    std::memcpy(buf + n, u.data() + 1, len);
    n += len;
    i += 2;
  }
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

bool WordModel::IsUnknown(uint32_t index) const { return !impl_ || index == impl_->model.unknown(); }

const WordModel::State& WordModel::Begin() const {
  static const State none;
  return impl_ ? impl_->begin : none;
}

float WordModel::Unigram(uint32_t index) const {
  if (!impl_) return 0;
  libime::State out;
  impl_->node.setIdx(index);
  return impl_->model.score(impl_->model.nullState(), impl_->node, out);
}

float WordModel::Score(const State& state, uint32_t index, State* out) const {
  if (!impl_) return 0;
  impl_->node.setIdx(index);
  return impl_->model.score(Lib(state), impl_->node, Lib(*out));
}

}  // namespace quorvex::lexicon
