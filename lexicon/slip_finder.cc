#include "lexicon/slip_finder.h"

#include <algorithm>
#include <cstring>

#include "lexicon/lexicon_sections.h"
#include "lexicon/punctuation.h"

namespace quorvex::lexicon {
namespace {

// The slip model. A piece of text that is not a word but becomes a frequent word when one
// character is changed for one of the same reading (or of a similar shape) is a slip when
// the changed text is more probable than the text as written by more than the price of the
// change. Prices are in nats, like word costs.
constexpr double kReadingChangePrice = 6.5;
constexpr double kShapeChangePrice = 6.0;
// Extra margin per check speed (0 quick: no slips; 2 strict: lower).
constexpr double kSlipMargin[3] = {1e9, 3.0, 1.5};
// A word of the best split costing this much or more is rare enough to be a slip itself.
constexpr double kRareWordCost = 14.5;
constexpr size_t kMaxReadingCombos = 8;
// The memory of windows: a pool of at most a million fixes.
constexpr size_t kPoolLimit = 1 << 20;

}  // namespace

SlipFinder::SlipFinder() = default;

void SlipFinder::Reset() {
  std::fill(buckets_.begin(), buckets_.end(), Bucket());
  pool_.clear();
}

void SlipFinder::MakeMemory() {
  // Made at the first window: a finder that never looks for slips (quick checks, idle
  // workers) costs no memory.
  if (!buckets_.empty()) return;
  buckets_.assign(size_t{1} << kBucketBits, Bucket());
  pool_.reserve(kPoolLimit);
}

SlipFinder::Fixes SlipFinder::FixesOf(const WordLexicon& lex, std::string_view window) {
  MakeMemory();
  const uint64_t key = KeyOf(window);
  Bucket& bucket = BucketOf(key);
  Slot* slot = nullptr;
  for (Slot& way : bucket.ways)
    if (way.key == key && key != 0) slot = &way;
  if (!slot) {
    Compute(lex, window);
    if (pool_.size() + scratch_.size() > kPoolLimit) Reset();
    // The oldest window of the bucket makes room.
    std::copy_backward(bucket.ways, bucket.ways + 3, bucket.ways + 4);
    slot = &bucket.ways[0];
    slot->key = key;
    slot->first = static_cast<uint32_t>(pool_.size());
    slot->count = static_cast<uint32_t>(scratch_.size());
    pool_.insert(pool_.end(), scratch_.begin(), scratch_.end());
  }
  const Fix* first = pool_.data() + slot->first;
  return Fixes{first, first + slot->count};
}

void SlipFinder::Compute(const WordLexicon& lex, std::string_view window) {
  scratch_.clear();
  const size_t n = std::min(window.size() / 2, kMaxWindowChars);
  if (n == 0) return;
  window = window.substr(0, 2 * n);
  auto seen = [&](std::string_view w) {
    for (const Fix& f : scratch_)
      if (f.word() == w) return true;
    return false;
  };
  auto add = [&](std::string_view w, size_t changed, bool by_reading, double cost) {
    Fix f{};
    std::memcpy(f.bytes, w.data(), w.size());
    f.size = static_cast<uint8_t>(w.size());
    f.changed = static_cast<uint8_t>(changed);
    f.by_reading = by_reading;
    f.cost = static_cast<float>(cost);
    scratch_.push_back(f);
  };
  uint16_t codes[kMaxWindowChars];
  for (size_t i = 0; i < n; ++i) codes[i] = CharCode(window.substr(2 * i, 2));
  // Same reading: every combination of the characters' readings (heteronyms), bounded.
  const CharMap& readings = lex.readings();
  size_t combos = 1;
  for (size_t i = 0; i < n && combos; ++i) combos *= std::min<size_t>(readings.Count(codes[i]), 3);
  combos = std::min(combos, kMaxReadingCombos);
  for (size_t c = 0; c < combos; ++c) {
    uint16_t syl[kMaxWindowChars];
    size_t rest = c;
    for (size_t i = 0; i < n; ++i) {
      size_t k = std::min<size_t>(readings.Count(codes[i]), 3);
      syl[i] = readings.At(codes[i], rest % k);
      rest /= k;
    }
    lex.reading_index().ForEach(ReadingKey(syl, static_cast<int>(n)), [&](const ReadingEntry& e) {
      if (e.word.size() != window.size()) return;
      int diff = -1, diffs = 0;
      for (size_t i = 0; i < n; ++i)
        if (e.word.substr(2 * i, 2) != window.substr(2 * i, 2)) { diff = static_cast<int>(i); ++diffs; }
      if (diffs != 1 || seen(e.word)) return;
      add(e.word, static_cast<size_t>(diff), true, e.cost);
    });
  }
  // Similar shape: one character changed for one of the table's look-alikes.
  const CharMap& similar = lex.similar();
  char w[2 * kMaxWindowChars];
  for (size_t j = 0; j < n; ++j) {
    size_t k = similar.Count(codes[j]);
    for (size_t s = 0; s < k; ++s) {
      uint16_t r = similar.At(codes[j], s);
      if (r < 0x8000) continue;
      std::memcpy(w, window.data(), window.size());
      w[2 * j] = static_cast<char>(r >> 8);
      w[2 * j + 1] = static_cast<char>(r & 0xFF);
      std::string_view word(w, window.size());
      size_t id;
      if (!lex.Find(word, &id)) continue;
      double cost = lex.PlainCost(id);
      if (cost < 0 || seen(word)) continue;
      add(word, j, false, cost);
    }
  }
}

void SlipFinder::Find(const WordLexicon& lex, const HanziRun& run, const RunSplit& split, int check_speed,
                      std::vector<Candidate>* out) {
  const size_t n = split.size();
  if (n < 2 || !lex.loaded()) return;
  int speed = std::clamp(check_speed, 0, 2);
  weak_.assign(n, 0);
  guarded_.assign(n, 0);
  word_end_.assign(n, -1);
  auto& weak = weak_;
  auto& guarded = guarded_;
  const auto& path = split.path();
  const auto& starts = split.path_starts();
  for (size_t k = 0; k < path.size(); ++k) {
    if (path[k].cost < kRareWordCost) word_end_[starts[k]] = path[k].end;
    const Edge& e = path[k];
    bool is_weak = e.source == EdgeSource::kUnknown ||
                   (e.source == EdgeSource::kPlain && (e.end - starts[k] == 1 || e.cost >= kRareWordCost));
    bool is_guarded = e.source == EdgeSource::kUser || e.source == EdgeSource::kUserError || e.source == EdgeSource::kFlagged;
    for (size_t i = starts[k]; i < e.end; ++i) {
      weak[i] = is_weak;
      guarded[i] = is_guarded;
    }
  }
  // Every occurrence of a user's word is kept from slips, chosen by the split or not.
  for (size_t i = 0; i < n; ++i)
    for (const Edge* e = split.EdgesBegin(i); e != split.EdgesEnd(i); ++e)
      if (e->source == EdgeSource::kUser)
        for (size_t k = i; k < e->end; ++k) guarded[k] = 1;
  const double best = split.Best();
  MakeMemory();
  const std::string_view bytes(run.bytes);
  // A window is weighed when it holds a weak character and no guarded one, and is not one
  // word of the best split already (which reads well as it is).
  auto weighed = [&](size_t s, size_t len) {
    const size_t e = s + len;
    bool any_weak = false, any_guard = false;
    for (size_t i = s; i < e; ++i) {
      any_weak |= weak[i] != 0;
      any_guard |= guarded[i] != 0;
    }
    return any_weak && !any_guard && word_end_[s] != static_cast<int32_t>(e);
  };
  // The memory slots of the windows weighed two starts on are asked for early: their reads
  // run while the windows in between are weighed.
  constexpr size_t kAhead = 2;
  auto prefetch = [&](size_t s) {
    for (size_t len = 2; len <= kMaxWindowChars && s + len <= n; ++len)
      if (weighed(s, len)) __builtin_prefetch(&BucketOf(KeyOf(bytes.substr(2 * s, 2 * len))));
  };
  for (size_t s = 0; s < kAhead && s < n; ++s) prefetch(s);
  for (size_t s = 0; s < n; ++s) {
    if (s + kAhead < n) prefetch(s + kAhead);
    for (size_t len = 2; len <= kMaxWindowChars && s + len <= n; ++len) {
      if (!weighed(s, len)) continue;
      const size_t e = s + len;
      Fixes fixes = FixesOf(lex, bytes.substr(2 * s, 2 * len));
      if (fixes.empty()) continue;
      ranked_.clear();
      const double around = split.Forward(s) + split.Backward(e);
      for (const Fix* f = fixes.begin(); f != fixes.end(); ++f) {
        if (!weak[s + f->changed]) continue;
        double price = f->by_reading ? kReadingChangePrice : kShapeChangePrice;
        double gain = best - (around + f->cost) - price - kSlipMargin[speed];
        if (gain > 0) ranked_.emplace_back(static_cast<float>(gain), static_cast<uint16_t>(f - fixes.begin()));
      }
      if (ranked_.empty()) continue;
      std::stable_sort(ranked_.begin(), ranked_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      Candidate c{run.chars[s], run.chars[e - 1] + 1, kClassSuspect, kPrioSlip, ranked_[0].first, {}};
      for (const auto& r : ranked_) c.suggestions.emplace_back(fixes.begin()[r.second].word());
      out->push_back(std::move(c));
    }
  }
  // Stray characters: a character the lexicon holds neither as a word nor with a reading (a
  // slip of the keyboard or of recognition); in strict checks also rare characters standing
  // alone between other single characters.
  for (size_t k = 0; k < path.size(); ++k) {
    const Edge& e = path[k];
    if (e.end - starts[k] != 1) continue;
    size_t i = starts[k];
    if (guarded[i]) continue;
    uint16_t code = CharCode(std::string_view(run.bytes).substr(2 * i, 2));
    bool stray = e.source == EdgeSource::kUnknown && lex.readings().Count(code) == 0;
    if (!stray && speed >= 2 && e.source == EdgeSource::kPlain && e.cost >= 15.0) {
      bool left_single = k == 0 || path[k - 1].end - starts[k - 1] == 1;
      bool right_single = k + 1 == path.size() || path[k + 1].end - starts[k + 1] == 1;
      stray = left_single && right_single;
    }
    if (stray) out->push_back({run.chars[i], run.chars[i] + 1, kClassSuspect, kPrioStray, 0, {}});
  }
}

}  // namespace quorvex::lexicon
