#include "lexicon/model_judge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "lexicon/lexicon_sections.h"

namespace quorvex::lexicon {
namespace {

// A word is unlikely, and its characters are tried for those of the same reading and of
// similar shape, when the model gives it or the word after it less than this (log10), per
// speed.
constexpr float kUnlikely[3] = {0.0f, -3.0f, -2.6f};
// Price of a change (log10): how much likelier the run must read after it. These values and
// the ones below were tuned on the learner-error training set (its first 2,000 sentences,
// with the confusions counted on the others) and on the odd lines of the clean-text set's
// LibreOffice part.
constexpr double kReadingPrice = 1.9;
constexpr double kShapePrice = 2.6;
// Extra margin per speed before a real word is marked: a single character changed for one of
// the same reading or shape, and characters that writers are known to put for one another
// (priced by how often they did), in a single character and in a longer word.
constexpr double kMargin[3] = {1e9, 2.2, 1.8};
constexpr double kConfusionMargin[3] = {1e9, 2.0, 1.4};
constexpr double kConfusionWordMargin[3] = {1e9, 2.6, 2.0};
// The cheap look before a single character is weighed in full (log10): how much likelier the
// model must find the new character than the old one, read alone in the same place, unless it
// makes a word with a neighbour.
constexpr float kQuickLead = 3.0f;
constexpr float kQuickConfusionLead = 0.0f;
// Rarer confusions (是 → 吃) are not tried: they hardly ever pass, and the common characters
// have many of them.
constexpr double kMaxConfusionPrice = 2.5;
// A slip the lexicon's counts proposed stays when the model gains at least this.
constexpr double kSlipKeep[3] = {1e9, 3.3, 2.0};
// Characters with a single-character cost above this (nats) are too rare to be offered.
constexpr double kFrequentChar = 11.5;
constexpr size_t kMaxSameReading = 12;
// How much likelier (log10, without context) the model must hold a slip's correction than the
// slip when it knows both as words.
constexpr float kVocabularyGap = 1.5f;
constexpr uint16_t kFirstCode = 0x8140;
// The model reads a change from this many characters before it to this many after it.
constexpr size_t kPathBefore = 3;
constexpr size_t kPathAfter = 3;
constexpr double kNoPath = -1e300;
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
// Pieces the lexicon lacks are looked up in the model up to this length (longer ones are rare
// in its vocabulary, and each lookup is slow).
constexpr size_t kMaxModelOnlyChars = 3;

// The neighbours of a character that stands alone (lexicon/context_table.h) add their evidence
// (log10 odds, below) to the model's gain with this weight. Evidence for a change lowers its
// threshold by kContextMargin less than its weight, and only when the model itself finds the
// change at least kContextMinGain likelier or the weighted evidence reaches kContextStrong;
// weighted evidence against it raises the threshold in full.
// The prior of a neighbour's counts is worth kContextPrior uses, and characters counted fewer
// than kContextMinUses times give no evidence. Tuned with the other thresholds (see above).
constexpr double kContextWeight = 2.0;
constexpr double kContextMargin = 1.0;
constexpr double kContextMinGain = 1.0;
constexpr double kContextStrong = 5.0;
constexpr double kContextPrior = 20.0;
constexpr double kContextMinUses = 30;

uint16_t CodeAt(std::string_view bytes, size_t i) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * i]) << 8 | static_cast<unsigned char>(bytes[2 * i + 1]));
}

// Evidence (log10 odds) from the neighbours that `to` rather than `from` belongs between them:
// for the word before and the word after, and for their parts of speech, how much more often
// that neighbour stood beside `to` than beside `from` in correct text, beyond how much more
// often `to` was used at all. A neighbour never seen beside either gives none.
double ContextEvidence(const ContextTable& table, uint16_t from, uint16_t to, const Edge* before, const Edge* after) {
  const int a = table.CharIndex(from), b = table.CharIndex(to);
  if (a < 0 || b < 0) return 0;
  const double ta = table.Total(a), tb = table.Total(b);
  if (ta < kContextMinUses || tb < kContextMinUses) return 0;
  const double pa = ta / (ta + tb), pb = tb / (ta + tb);
  auto odds = [&](uint32_t key) {
    const double na = table.Count(key, a), nb = table.Count(key, b);
    if (na + nb == 0) return 0.0;
    return std::log10((nb + kContextPrior * pb) / (na + kContextPrior * pa)) - std::log10(pb / pa);
  };
  double sum = 0;
  for (const auto& [edge, side] : {std::pair{before, ContextTable::kBefore}, std::pair{after, ContextTable::kAfter}}) {
    const bool word = edge && (edge->source == EdgeSource::kPlain || edge->source == EdgeSource::kFlagged);
    const uint8_t tag = !edge ? ContextTable::kEdgeTag : word ? table.TagOf(edge->key_id) : ContextTable::kNoTag;
    sum += odds(side | ContextTable::kTagBit | tag);
    if (word) sum += odds(side | (edge->key_id & ContextTable::kValueMask));
  }
  return sum;
}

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

void ModelJudge::BeginRun(const RunSplit& split, WordModel& model) {
  static_assert(kMaxModelWordChars <= RunSplit::kShortKeyChars);
  const size_t n = bytes_.size() / 2;
  split_ = &split;
  run_words_.resize(n * kSpanSlots);
  codes_.resize(n);
  for (size_t i = 0; i < n; ++i) codes_[i] = CodeAt(bytes_, i);
  run_best_.assign(n + 1, kNoPath);
  run_state_.resize(n + 1);
  run_best_[0] = 0;
  run_state_[0] = model.Begin();
  run_done_ = 0;
}

void ModelJudge::ReadRunUpTo(WordModel& model, size_t upto) {
  const size_t n = bytes_.size() / 2;
  upto = std::min(upto, n);
  WordModel::State st;
  for (size_t i = run_done_; i < upto; ++i) {
    // The model's index of every piece of 1 to kMaxModelWordChars characters from i (the
    // lexicon's keys among them as the split found them).
    uint32_t* slot = run_words_.data() + i * kSpanSlots;
    std::fill(slot, slot + kSpanSlots, kNoIndex);
    slot[0] = model.CharIndex(codes_[i]);
    for (size_t chars = 2; chars <= kMaxModelWordChars && i + chars <= n; ++chars) {
      const uint32_t id = split_->ShortKey(i, chars);
      if (id != CharTrie::kNoKey) slot[chars - 1] = model.IndexOfKey(id, bytes_.substr(2 * i, 2 * chars));
      else if (chars <= kMaxModelOnlyChars) slot[chars - 1] = model.Index(bytes_.substr(2 * i, 2 * chars));
    }
    // Every position is reached (a single character is always a piece).
    for (size_t chars = 1; chars <= kMaxModelWordChars && i + chars <= n; ++chars) {
      const uint32_t index = slot[chars - 1];
      if (chars > 1 && (index == kNoIndex || model.IsUnknown(index))) continue;
      const double v = run_best_[i] + model.Score(run_state_[i], index, &st);
      if (v > run_best_[i + chars]) {
        run_best_[i + chars] = v;
        run_state_[i + chars] = st;
      }
    }
  }
  run_done_ = std::max(run_done_, upto);
}

double ModelJudge::PathScore(const WordLexicon& lex, WordModel& model, std::string_view text, size_t from, size_t cs,
                             size_t ce, const WordModel::State& start) {
  const size_t n = text.size() / 2;
  // Before the change the reading is the one without it (kept from that reading).
  const size_t keep = cs > from && old_dp_.size() == n + 1 ? cs - from : 0;
  dp_.assign(n + 1, kNoPath);
  dp_state_.resize(n + 1);
  dp_[0] = 0;
  dp_state_[0] = start;
  for (size_t i = 1; i <= keep; ++i) {
    dp_[i] = old_dp_[i];
    dp_state_[i] = old_dp_state_[i];
  }
  text_codes_.resize(n);
  for (size_t i = 0; i < n; ++i) text_codes_[i] = CodeAt(text, i);
  WordModel::State st;
  uint32_t changed[kSpanSlots];
  for (size_t i = 0; i < n; ++i) {
    if (dp_[i] == kNoPath) continue;
    const size_t at = from + i;
    // Pieces over the changed characters: only words of the lexicon are looked up in the
    // model (the model's own lookup is slow, and corrections are common words).
    const bool touches = at < ce && at + kMaxModelWordChars > cs;
    if (touches) {
      std::fill(changed, changed + kSpanSlots, kNoIndex);
      changed[0] = model.CharIndex(text_codes_[i]);
      lex.trie().ForEachPrefix(text_codes_.data() + i, std::min(n - i, kMaxModelWordChars), [&](size_t chars, uint32_t id) {
        if (chars >= 2) changed[chars - 1] = model.IndexOfKey(id, text.substr(2 * i, 2 * chars));
      });
    }
    for (size_t chars = i < keep ? keep - i + 1 : 1; chars <= kMaxModelWordChars && i + chars <= n; ++chars) {
      const uint32_t index = touches && at + chars > cs ? changed[chars - 1] : run_words_[at * kSpanSlots + chars - 1];
      if (chars > 1 && (index == kNoIndex || model.IsUnknown(index))) continue;
      double v = dp_[i] + model.Score(dp_state_[i], index, &st);
      if (v > dp_[i + chars]) {
        dp_[i + chars] = v;
        dp_state_[i + chars] = st;
      }
    }
  }
  return dp_[n];
}

double ModelJudge::Gain(const WordLexicon& lex, WordModel& model, size_t s, size_t e, std::string_view replacement) {
  const size_t n = run_state_.size() - 1;
  const size_t from = s >= kPathBefore ? s - kPathBefore : 0, to = std::min(n, e + kPathAfter);
  ReadRunUpTo(model, to);
  if (from != old_from_ || to != old_to_) {
    old_from_ = from;
    old_to_ = to;
    // The text without the change reads as the run does.
    old_score_ = run_best_[to] - run_best_[from];
    old_dp_.resize(to - from + 1);
    old_dp_state_.resize(to - from + 1);
    for (size_t i = 0; i <= to - from; ++i) {
      old_dp_[i] = run_best_[from + i] - run_best_[from];
      old_dp_state_[i] = run_state_[from + i];
    }
  }
  text_.assign(bytes_.substr(2 * from, 2 * (s - from)));
  text_.append(replacement);
  text_.append(bytes_.substr(2 * e, 2 * (to - e)));
  return PathScore(lex, model, text_, from, s, e, run_state_[from]) - old_score_;
}

void ModelJudge::Judge(const WordLexicon& lex, WordModel& model, const HanziRun& run,
                       const RunSplit& split, int check_speed, size_t slips_from,
                       std::vector<Candidate>* out) {
  const int speed = std::clamp(check_speed, 0, 2);
  if (speed == 0 || !model.loaded() || !lex.loaded() || split.size() == 0) return;
  bytes_ = run.bytes;
  const auto& path = split.path();
  const auto& pstarts = split.path_starts();
  const size_t m = path.size();
  // The words of the lexicon's split, scored after the words before them: single characters and
  // the words after them; these find the unlikely words.
  index_.resize(m);
  scores_.resize(m);
  WordModel::State state = model.Begin(), next;
  auto word_at = [&](size_t k) { return bytes_.substr(2 * pstarts[k], 2 * (path[k].end - pstarts[k])); };
  auto single = [&](size_t k) { return path[k].end - pstarts[k] == 1; };
  bool valid = true;
  for (size_t k = 0; k < m; ++k) {
    const std::string_view w = word_at(k);
    index_[k] = IndexOf(lex, model, path[k], w);
    // Only single characters and the words after them are judged by their score.
    if (!single(k) && !(k > 0 && single(k - 1))) {
      valid = false;
      scores_[k] = 0;
      continue;
    }
    // The state after a word depends only on the model's last two words, which lie in the two
    // words before: after words that were not scored it is read again from there.
    if (!valid) {
      WordModel::State s1;
      if (k == 1) {
        model.ScoreWord(model.Begin(), index_[0], word_at(0), &state);
      } else {
        model.ScoreWord(k == 2 ? model.Begin() : model.Null(), index_[k - 2], word_at(k - 2), &s1);
        model.ScoreWord(s1, index_[k - 1], word_at(k - 1), &state);
      }
      valid = true;
    }
    scores_[k] = model.ScoreWord(state, index_[k], w, &next);
    state = next;
  }
  // The model's likeliest reading of the run: changes are weighed from its state before them.
  // It is read only as far as a change asks for.
  BeginRun(split, model);
  old_from_ = old_to_ = SIZE_MAX;
  old_dp_.clear();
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
      double g = Gain(lex, model, s, e, sug);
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

  // Real words the model finds unlikely, and characters often written for others.
  std::vector<std::pair<double, std::string>> ranked;
  const CharMap& similar = lex.similar();
  const CharMap& confusions = lex.confusions();
  const ContextTable& contexts = lex.contexts();
  const size_t n_chars = bytes_.size() / 2;
  for (size_t k = 0; k < m; ++k) {
    const Edge& edge = path[k];
    if (edge.source == EdgeSource::kUser || edge.source == EdgeSource::kUserError || edge.source == EdgeSource::kFlagged ||
        edge.source == EdgeSource::kUnknown)
      continue;
    const size_t s = pstarts[k], e = edge.end, len = e - s;
    // A single character the model finds unlikely is tried for those of its reading and shape.
    const bool unlikely =
        len == 1 && (scores_[k] < kUnlikely[speed] || (k + 1 < m && scores_[k + 1] < kUnlikely[speed]));
    bool confusable = false;
    for (size_t i = s; i < e && len <= kMaxWindowChars && !confusable; ++i) confusable = confusions.Count(CodeAt(bytes_, i)) >= 2;
    if (!unlikely && !confusable) continue;
    // The model cannot weigh a word it lacks (纸行 of a craft), and a rare character standing
    // alone is more often a word of the subject than a slip.
    if (len > 1 && model.IsUnknown(index_[k])) continue;
    if (len == 1 && edge.cost > kFrequentChar + kSingleCharPenalty) continue;
    ranked.clear();
    // A single character tried both as a confusion and for its reading or shape is weighed once.
    std::array<std::pair<uint16_t, double>, 16> weighed;
    size_t n_weighed = 0;
    auto gain_of = [&](std::string_view replacement) {
      const uint16_t to = len == 1 ? CodeAt(replacement, 0) : 0;
      for (size_t i = 0; i < n_weighed; ++i)
        if (weighed[i].first == to) return weighed[i].second;
      const double g = Gain(lex, model, s, e, replacement);
      if (len == 1 && n_weighed < weighed.size()) weighed[n_weighed++] = {to, g};
      return g;
    };
    auto weigh = [&](std::string_view replacement, double threshold, double min_gain = -1e9) {
      double raw = gain_of(replacement);
      if (raw < min_gain) return;
      double g = raw - threshold;
      if (g > 0) ranked.emplace_back(g, std::string(replacement));
    };
    // A character is changed only when the new one makes a word of the lexicon with the
    // character before or after it, or (a single character) when the model, reading it alone
    // after the words before it, finds the new one at least `lead` likelier.
    WordModel::State scratch;
    // The old character's score, read when first asked for.
    float as_is = 1.0f;
    auto old_score = [&] {
      if (as_is > 0) {
        ReadRunUpTo(model, s);
        as_is = model.Score(run_state_[s], model.CharIndex(CodeAt(bytes_, s)), &scratch);
      }
      return as_is;
    };
    auto makes_word = [&](size_t i, uint16_t to) {
      return (i > 0 && lex.IsPlainPair(codes_[i - 1], to)) || (i + 1 < n_chars && lex.IsPlainPair(to, codes_[i + 1]));
    };
    // The word test first: it is one probe of a table, the model's look several reads far apart.
    // A score is the log of a probability, at most 0: when the old character already reads
    // likelier than 10^-lead, no new one can lead it by `lead` and the model is not asked.
    auto promising = [&](size_t i, uint16_t to, double lead) {
      if (makes_word(i, to)) return true;
      return len == 1 && -static_cast<double>(old_score()) >= lead &&
             model.Score(run_state_[s], model.CharIndex(to), &scratch) - as_is >= lead;
    };
    // Characters that writers are known to put for one another, at every word: the price of
    // each change is how rarely the character was found written for the other.
    if (confusable) {
      char w[2 * kMaxWindowChars];
      for (size_t i = s; i < e; ++i) {
        const uint16_t code = CodeAt(bytes_, i);
        const size_t n = confusions.Count(code);
        for (size_t j = 0; j + 1 < n; j += 2) {
          const double price = confusions.At(code, j + 1) / 100.0;
          if (price > kMaxConfusionPrice) continue;
          const uint16_t to = confusions.At(code, j);
          // The neighbours of a character standing alone add their evidence to the model's;
          // evidence against the change also asks more of the cheap look before it.
          const double context =
              len == 1 && !contexts.empty()
                  ? kContextWeight * ContextEvidence(contexts, code, to, k > 0 ? &path[k - 1] : nullptr,
                                                     k + 1 < m ? &path[k + 1] : nullptr)
                  : 0.0;
          if (!promising(i, to, kQuickConfusionLead - std::min(context, 0.0))) continue;
          std::memcpy(w, bytes_.data() + 2 * s, 2 * len);
          w[2 * (i - s)] = static_cast<char>(to >> 8);
          w[2 * (i - s) + 1] = static_cast<char>(to & 0xFF);
          const double margin = (len == 1 ? kConfusionMargin : kConfusionWordMargin)[speed];
          if (context > 0)
            weigh(std::string_view(w, 2 * len), price + margin + kContextMargin - context,
                  context >= kContextStrong ? -1e9 : kContextMinGain);
          else
            weigh(std::string_view(w, 2 * len), price + margin - context);
        }
      }
    }
    if (unlikely) {
      const uint16_t code = CodeAt(bytes_, s);
      auto one = [&](uint16_t c2, double price) {
        if (!promising(s, c2, kQuickLead)) return;
        char w[2] = {static_cast<char>(c2 >> 8), static_cast<char>(c2 & 0xFF)};
        weigh(std::string_view(w, 2), price + kMargin[speed]);
      };
      for (uint16_t c2 : SameReading(lex, code)) one(c2, kReadingPrice);
      size_t n = similar.Count(code);
      for (size_t j = 0; j < n; ++j) {
        uint16_t c2 = similar.At(code, j);
        if (c2 >= kFirstCode) one(c2, kShapePrice);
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
