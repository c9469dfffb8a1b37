#include "lexicon/model_judge.h"

#include <algorithm>

#include "lexicon/lexicon_sections.h"

namespace quorvex::lexicon {
namespace {

// A word is unlikely, and its characters are tried, when the model gives it or the word
// after it less than this (log10), per speed.
constexpr float kUnlikely[3] = {0.0f, -3.6f, -3.0f};
// Price of a change (log10): how much likelier the run must read after it. These values and
// the ones below were tuned on the learner-error training set and on clean technical prose.
constexpr double kReadingPrice = 1.9;
constexpr double kShapePrice = 2.6;
// Extra margin per speed before a real word is marked.
constexpr double kMargin[3] = {1e9, 1.6, 1.2};
// A slip the lexicon's counts proposed stays when the model gains at least this.
constexpr double kSlipKeep[3] = {1e9, 1.5, 0.5};
// Characters with a single-character cost above this (nats) are too rare to be offered.
constexpr double kFrequentChar = 11.5;
constexpr size_t kMaxSameReading = 12;
// The cheap look lets a change through to the full weighing when it comes this close.
constexpr double kQuickSlack = -1.0;
// How much likelier (log10, without context) the model must hold a slip's correction than the
// slip when it knows both as words.
constexpr float kVocabularyGap = 1.5f;
constexpr uint16_t kFirstCode = 0x8140;

}  // namespace

void ModelJudge::Reset() {
  readings_built_ = false;
  by_syllable_.clear();
  same_cache_.clear();
  same_done_.clear();
}

const std::vector<uint16_t>& ModelJudge::SameReading(const WordLexicon& lex, uint16_t code) {
  static const std::vector<uint16_t> none;
  const CharMap& readings = lex.readings();
  if (!readings_built_) {
    readings_built_ = true;
    std::vector<std::vector<std::pair<float, uint16_t>>> buckets(1 << kSyllableBits);
    for (uint32_t c = kFirstCode; c <= 0xFEFE; ++c) {
      if ((c & 0xFF) < 0x40 || (c & 0xFF) == 0x7F || (c & 0xFF) == 0xFF) continue;
      // A character is offered for its likeliest reading only (和 for he, not for huo).
      size_t n = std::min<size_t>(readings.Count(static_cast<uint16_t>(c)), 1);
      if (n == 0) continue;
      char w[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
      size_t id;
      if (!lex.Find(std::string_view(w, 2), &id)) continue;
      double cost = lex.PlainCost(id);
      if (cost < 0 || cost > kFrequentChar) continue;
      for (size_t k = 0; k < n; ++k)
        buckets[readings.At(static_cast<uint16_t>(c), k) & ((1 << kSyllableBits) - 1)].emplace_back(
            static_cast<float>(cost), static_cast<uint16_t>(c));
    }
    by_syllable_.assign(buckets.size(), {});
    for (size_t s = 0; s < buckets.size(); ++s) {
      std::sort(buckets[s].begin(), buckets[s].end());
      for (const auto& [cost, c] : buckets[s]) by_syllable_[s].push_back(c);
    }
    same_cache_.assign(65536, {});
    same_done_.assign(65536, 0);
  }
  if (code < kFirstCode) return none;
  if (!same_done_[code]) {
    same_done_[code] = 1;
    std::vector<uint16_t>& out = same_cache_[code];
    size_t n = std::min<size_t>(readings.Count(code), 2);
    // Alternate between the readings' lists so that each reading's likeliest come first.
    for (size_t rank = 0; out.size() < kMaxSameReading; ++rank) {
      bool any = false;
      for (size_t k = 0; k < n && out.size() < kMaxSameReading; ++k) {
        const auto& list = by_syllable_[readings.At(code, k) & ((1 << kSyllableBits) - 1)];
        if (rank >= list.size()) continue;
        any = true;
        uint16_t c = list[rank];
        if (c != code && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
      }
      if (!any) break;
    }
  }
  return same_cache_[code];
}

uint32_t ModelJudge::IndexOf(const WordLexicon&, WordModel& model, const Edge& e, std::string_view word) {
  if (e.source == EdgeSource::kPlain || e.source == EdgeSource::kFlagged) return model.IndexOfKey(e.key_id, word);
  return model.Index(word);
}

double ModelJudge::Gain(const WordLexicon& lex, WordModel& model, const SplitOptions& options, size_t s, size_t e,
                        std::string_view replacement) {
  const size_t m = starts_.size();
  size_t a = static_cast<size_t>(word_at_[s]), b = static_cast<size_t>(word_at_[e - 1]);
  a = a > 0 ? a - 1 : 0;
  b = std::min(m - 1, b + 1);
  const size_t from = starts_[a], to = ends_[b];
  text_.assign(bytes_.substr(2 * from, 2 * (s - from)));
  text_.append(replacement);
  text_.append(bytes_.substr(2 * e, 2 * (to - e)));
  local_.Compute(lex, text_, options);
  WordModel::State state = states_[a], next;
  double changed = 0;
  const auto& path = local_.path();
  const auto& starts = local_.path_starts();
  for (size_t k = 0; k < path.size(); ++k) {
    std::string_view w = std::string_view(text_).substr(2 * starts[k], 2 * (path[k].end - starts[k]));
    changed += model.ScoreWord(state, IndexOf(lex, model, path[k], w), w, &next);
    state = next;
  }
  double before = 0;
  for (size_t k = a; k <= b; ++k) before += scores_[k];
  // The next two words read after other words now.
  for (size_t k = b + 1; k < m && k <= b + 2; ++k) {
    changed += model.ScoreWord(state, index_[k], bytes_.substr(2 * starts_[k], 2 * (ends_[k] - starts_[k])), &next);
    state = next;
    before += scores_[k];
  }
  return changed - before;
}

void ModelJudge::Judge(const WordLexicon& lex, WordModel& model, SlipFinder& slips, const HanziRun& run,
                       const RunSplit& split, const SplitOptions& options, int check_speed, size_t slips_from,
                       std::vector<Candidate>* out) {
  const int speed = std::clamp(check_speed, 0, 2);
  if (speed == 0 || !model.loaded() || !lex.loaded() || split.size() == 0) return;
  bytes_ = run.bytes;
  const auto& path = split.path();
  const auto& pstarts = split.path_starts();
  const size_t m = path.size();
  starts_.assign(pstarts.begin(), pstarts.end());
  ends_.resize(m);
  index_.resize(m);
  states_.resize(m + 1);
  scores_.resize(m);
  word_at_.assign(split.size(), 0);
  states_[0] = model.Begin();
  for (size_t k = 0; k < m; ++k) {
    ends_[k] = path[k].end;
    for (size_t i = starts_[k]; i < ends_[k]; ++i) word_at_[i] = static_cast<int32_t>(k);
    std::string_view w = bytes_.substr(2 * starts_[k], 2 * (ends_[k] - starts_[k]));
    index_[k] = IndexOf(lex, model, path[k], w);
    scores_[k] = model.ScoreWord(states_[k], index_[k], w, &states_[k + 1]);
  }
  auto local = [&](size_t text_char) {
    return static_cast<size_t>(std::lower_bound(run.chars.begin(), run.chars.end(), text_char) - run.chars.begin());
  };

  // The slips of the counts, weighed by the model.
  for (size_t i = slips_from; i < out->size();) {
    Candidate& c = (*out)[i];
    if (c.priority != kPrioSlip) { ++i; continue; }
    size_t s = local(c.start), e = local(c.end - 1) + 1;
    std::vector<std::pair<double, std::string>> kept;
    // A word of the model's own vocabulary is no slip, though the counts lack it (公钥, 沙盒:
    // terms of technical writing), unless the model holds the correction far likelier (its
    // vocabulary also has common slips: 以经).
    uint32_t window = model.Index(bytes_.substr(2 * s, 2 * (e - s)));
    if (!model.IsUnknown(window) && !c.suggestions.empty()) {
      uint32_t fix = model.Index(c.suggestions[0]);
      if (model.IsUnknown(fix) || model.Unigram(fix) - model.Unigram(window) < kVocabularyGap) {
        out->erase(out->begin() + static_cast<long>(i));
        continue;
      }
    }
    for (const std::string& sug : c.suggestions) {
      if (sug.size() != 2 * (e - s)) continue;
      double g = Gain(lex, model, options, s, e, sug);
      if (g >= kSlipKeep[speed]) kept.emplace_back(g, sug);
    }
    if (kept.empty()) {
      out->erase(out->begin() + static_cast<long>(i));
      continue;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    c.suggestions.clear();
    for (auto& k : kept) c.suggestions.push_back(std::move(k.second));
    ++i;
  }

  // Real words the model finds unlikely.
  std::vector<std::pair<double, std::string>> ranked;
  const CharMap& similar = lex.similar();
  for (size_t k = 0; k < m; ++k) {
    const Edge& edge = path[k];
    if (edge.source == EdgeSource::kUser || edge.source == EdgeSource::kUserError || edge.source == EdgeSource::kFlagged ||
        edge.source == EdgeSource::kUnknown)
      continue;
    bool unlikely = scores_[k] < kUnlikely[speed] || (k + 1 < m && scores_[k + 1] < kUnlikely[speed]);
    if (!unlikely) continue;
    const size_t s = starts_[k], e = ends_[k], len = e - s;
    // The model cannot weigh a word it lacks (纸行 of a craft), and a rare character standing
    // alone is more often a word of the subject than a slip.
    if (len > 1 && model.IsUnknown(index_[k])) continue;
    if (len == 1 && edge.cost > kFrequentChar + kSingleCharPenalty) continue;
    ranked.clear();
    auto weigh = [&](std::string_view replacement, double price) {
      double g = Gain(lex, model, options, s, e, replacement) - price - kMargin[speed];
      if (g > 0) ranked.emplace_back(g, std::string(replacement));
    };
    // A cheap look first: the changed word in place of the word, and the word after it,
    // before the run is split again and scored in full.
    auto quick = [&](std::string_view rep, uint32_t index, double price) {
      WordModel::State st, st2;
      double g = model.ScoreWord(states_[k], index, rep, &st);
      double before = scores_[k];
      if (k + 1 < m) {
        g += model.ScoreWord(st, index_[k + 1], bytes_.substr(2 * starts_[k + 1], 2 * (ends_[k + 1] - starts_[k + 1])), &st2);
        before += scores_[k + 1];
      }
      if (g - before - price - kMargin[speed] > kQuickSlack) weigh(rep, price);
    };
    if (len == 1) {
      uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(bytes_[2 * s]) << 8 |
                                            static_cast<unsigned char>(bytes_[2 * s + 1]));
      auto one = [&](uint16_t c2, double price) {
        char w[2] = {static_cast<char>(c2 >> 8), static_cast<char>(c2 & 0xFF)};
        quick(std::string_view(w, 2), model.CharIndex(c2), price);
      };
      for (uint16_t c2 : SameReading(lex, code)) one(c2, kReadingPrice);
      size_t n = similar.Count(code);
      for (size_t j = 0; j < n; ++j) {
        uint16_t c2 = similar.At(code, j);
        if (c2 >= kFirstCode) one(c2, kShapePrice);
      }
    } else if (len <= kMaxWindowChars) {
      for (const SlipFinder::Fix& f : slips.FixesOf(lex, bytes_.substr(2 * s, 2 * len))) {
        size_t id;
        uint32_t index = lex.Find(f.word(), &id) ? model.IndexOfKey(static_cast<uint32_t>(id), f.word()) : model.Index(f.word());
        quick(f.word(), index, f.by_reading ? kReadingPrice : kShapePrice);
      }
    }
    if (ranked.empty()) continue;
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    Candidate c{run.chars[s], run.chars[e - 1] + 1, kClassSuspect, kPrioModel, ranked[0].first, {}};
    for (auto& r : ranked) c.suggestions.push_back(std::move(r.second));
    out->push_back(std::move(c));
  }
}

}  // namespace quorvex::lexicon
