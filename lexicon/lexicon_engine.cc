#include "lexicon/lexicon_engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lexicon/lexicon_sections.h"
#include "platform/data_path.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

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
// Longest run piece priced at once, in characters.
constexpr size_t kRunChunk = 1024;
constexpr size_t kMaxWindowChars = 4;
constexpr size_t kMaxReadingCombos = 8;
constexpr size_t kFixCacheLimit = 200000;

enum Priority { kPrioUserError = 0, kPrioWrong = 1, kPrioWording = 2, kPrioVariant = 3, kPrioLeader = 4,
                kPrioEnglish = 5, kPrioSlip = 6, kPrioStray = 7 };

std::vector<std::string> SplitSuggestions(std::string_view s) {
  std::vector<std::string> out;
  while (!s.empty()) {
    size_t bar = s.find('|');
    if (bar != 0) out.emplace_back(s.substr(0, bar));
    if (bar == std::string_view::npos) break;
    s.remove_prefix(bar + 1);
  }
  return out;
}

uint32_t SubjectMask(int prof_type) {
  if (prof_type == 0) return 0xFFFFFFFEu;  // "choose automatically": every built-in area
  if (prof_type >= 1 && prof_type <= 19) return 1u << prof_type;
  return 0;
}

}  // namespace

struct LexiconEngine::Candidate {
  size_t start, end;  // character indexes into the walked text, end exclusive
  int mark_class;
  int priority;
  double score;
  std::vector<std::string> suggestions;
};

struct LexiconEngine::WindowFix {
  std::string word;
  uint8_t changed;  // index of the changed character
  bool by_reading;
  float cost;
};

LexiconEngine::LexiconEngine() : words_(std::make_unique<WordLexicon>()), english_(std::make_unique<marisa::Trie>()) {}
LexiconEngine::~LexiconEngine() = default;

Status LexiconEngine::Load(const std::string& program_folder) {
  folder_ = program_folder;
  messages_.clear();
  fix_cache_.clear();
  words_ = std::make_unique<WordLexicon>();
  english_file_.reset();
  pairs_ = PunctPairs();
  Status first;
  auto note = [&](const Status& st) {
    if (st.ok()) return;
    messages_.push_back(st.message());
    if (first.ok()) first = st;
  };
  note(words_->Load(ResolveDataPath(program_folder, "cz\\words.lex")));
  for (const char* name : {"cz\\english.lex", "cz\\punct.lex"}) {
    std::string path = ResolveDataPath(program_folder, name);
    std::string bytes;
    Status st = ReadFileToString(path, &bytes);
    if (!st.ok()) {
      note(Status::Error("lexicon file " + path + " cannot be read: " + st.message()));
      continue;
    }
    note(name[3] == 'e' ? LoadEnglishImage(std::move(bytes), path) : LoadPunctImage(std::move(bytes), path));
  }
  return first;
}

Status LexiconEngine::LoadEnglishImage(std::string bytes, const std::string& name) {
  auto file = std::make_unique<LexiconFile>();
  Status st = LexiconFile::Parse(std::move(bytes), name, file.get());
  if (!st.ok()) return st;
  std::string_view body = file->Section(kTagEnglishTrie);
  if (body.empty()) return Status::Error("lexicon file " + name + ": English word trie missing");
  auto trie = std::make_unique<marisa::Trie>();
  try {
    trie->map(body.data(), body.size());
  } catch (const std::exception&) {
    return Status::Error("lexicon file " + name + ": English word trie damaged");
  }
  english_file_ = std::move(file);
  english_ = std::move(trie);
  return Status::Ok();
}

Status LexiconEngine::LoadPunctImage(std::string bytes, const std::string& name) {
  LexiconFile file;
  Status st = LexiconFile::Parse(std::move(bytes), name, &file);
  if (!st.ok()) return st;
  return PunctPairs::Deserialize(file.Section(kTagPunctPairs), name, &pairs_);
}

bool LexiconEngine::PunctPairAllowed(std::string_view pair) const {
  uint16_t a = CharCode(pair);
  size_t la = gbk::CharLengthLoose(pair, 0);
  uint16_t b = CharCode(pair.substr(std::min(la, pair.size())));
  if (a == 0 || b == 0) return true;
  return pairs_.Allowed(a, b);
}

void LexiconEngine::RefreshUser(const CheckOptions& options) {
  if (!folder_.empty()) user_files_.Refresh(folder_, options.user_lib, options.prof_type);
}

SplitOptions LexiconEngine::MakeSplitOptions(const CheckOptions& o) const {
  SplitOptions s;
  s.variants = o.variants;
  s.wording = o.wording;
  s.subjects = SubjectMask(o.prof_type);
  s.user_words = &user_files_.lexicons().accepted;
  s.user_errors = o.user_errors ? &user_files_.lexicons().errors : nullptr;
  return s;
}

std::string LexiconEngine::Traditional(std::string_view word) const {
  const CharMap& t = words_->traditional();
  std::string out;
  bool changed = false;
  for (size_t i = 0; i < word.size();) {
    size_t len = gbk::CharLengthLoose(word, i);
    uint16_t code = CharCode(word.substr(i));
    if (len == 2 && t.Count(code) > 0) {
      out += CodeBytes(t.At(code, 0));
      changed = true;
    } else {
      out.append(word.substr(i, len));
    }
    i += len;
  }
  return changed ? out : std::string();
}

const std::vector<LexiconEngine::WindowFix>& LexiconEngine::FixesOf(std::string_view window) {
  // Windows are at most 8 bytes of characters that never hold a zero byte: the bytes
  // themselves, zero padded, are the key.
  uint64_t key = 0;
  std::memcpy(&key, window.data(), std::min<size_t>(window.size(), 8));
  auto it = fix_cache_.find(key);
  if (it != fix_cache_.end()) return it->second;
  if (fix_cache_.size() >= kFixCacheLimit) fix_cache_.clear();
  std::vector<WindowFix> fixes;
  const size_t n = window.size() / 2;
  uint16_t codes[kMaxWindowChars];
  for (size_t i = 0; i < n; ++i) codes[i] = CharCode(window.substr(2 * i, 2));
  // Same reading: every combination of the characters' readings (heteronyms), bounded.
  const CharMap& readings = words_->readings();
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
    words_->reading_index().ForEach(ReadingKey(syl, static_cast<int>(n)), [&](const ReadingEntry& e) {
      if (e.word.size() != window.size()) return;
      int diff = -1, diffs = 0;
      for (size_t i = 0; i < n; ++i)
        if (e.word.substr(2 * i, 2) != window.substr(2 * i, 2)) { diff = static_cast<int>(i); ++diffs; }
      if (diffs != 1) return;
      for (const auto& f : fixes)
        if (f.word == e.word) return;
      fixes.push_back({std::string(e.word), static_cast<uint8_t>(diff), true, static_cast<float>(e.cost)});
    });
  }
  // Similar shape: one character changed for one of the table's look-alikes.
  const CharMap& similar = words_->similar();
  for (size_t j = 0; j < n; ++j) {
    size_t k = similar.Count(codes[j]);
    for (size_t s = 0; s < k; ++s) {
      std::string w(window);
      std::string r = CodeBytes(similar.At(codes[j], s));
      if (r.size() != 2) continue;
      w.replace(2 * j, 2, r);
      size_t id;
      if (!words_->Find(w, &id)) continue;
      double cost = words_->PlainCost(id);
      if (cost < 0) continue;
      bool dup = false;
      for (const auto& f : fixes) dup |= f.word == w;
      if (!dup) fixes.push_back({w, static_cast<uint8_t>(j), false, static_cast<float>(cost)});
    }
  }
  return fix_cache_.emplace(key, std::move(fixes)).first->second;
}

void LexiconEngine::FindSlips(const HanziRun& run, const RunSplit& split, const CheckOptions& options,
                              std::vector<Candidate>* out) {
  const size_t n = split.size();
  if (n < 2 || !words_->loaded()) return;
  int speed = std::clamp(options.speed, 0, 2);
  std::vector<uint8_t> weak(n, 0), guarded(n, 0);
  const auto& path = split.path();
  const auto& starts = split.path_starts();
  for (size_t k = 0; k < path.size(); ++k) {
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
  for (size_t s = 0; s < n; ++s) {
    for (size_t len = 2; len <= kMaxWindowChars && s + len <= n; ++len) {
      size_t e = s + len;
      bool any_weak = false, any_guard = false;
      for (size_t i = s; i < e; ++i) {
        any_weak |= weak[i] != 0;
        any_guard |= guarded[i] != 0;
      }
      if (!any_weak || any_guard) continue;
      // A window that is one word of the best split already reads well as it is.
      bool one_word = false;
      for (size_t k = 0; k < path.size(); ++k)
        if (starts[k] == s && path[k].end == e && path[k].cost < kRareWordCost) one_word = true;
      if (one_word) continue;
      const auto& fixes = FixesOf(std::string_view(run.bytes).substr(2 * s, 2 * len));
      if (fixes.empty()) continue;
      Candidate c{run.chars[s], run.chars[e - 1] + 1, kClassSuspect, kPrioSlip, 0, {}};
      std::vector<std::pair<double, std::string>> ranked;
      for (const auto& f : fixes) {
        if (!weak[s + f.changed]) continue;
        double price = f.by_reading ? kReadingChangePrice : kShapeChangePrice;
        double gain = best - (split.Forward(s) + f.cost + split.Backward(e)) - price - kSlipMargin[speed];
        if (gain > 0) ranked.emplace_back(gain, f.word);
      }
      if (ranked.empty()) continue;
      std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      c.score = ranked[0].first;
      for (const auto& r : ranked) c.suggestions.push_back(r.second);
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
    bool stray = e.source == EdgeSource::kUnknown && words_->readings().Count(code) == 0;
    if (!stray && speed >= 2 && e.source == EdgeSource::kPlain && e.cost >= 15.0) {
      bool left_single = k == 0 || path[k - 1].end - starts[k - 1] == 1;
      bool right_single = k + 1 == path.size() || path[k + 1].end - starts[k + 1] == 1;
      stray = left_single && right_single;
    }
    if (stray) out->push_back({run.chars[i], run.chars[i] + 1, kClassSuspect, kPrioStray, 0, {}});
  }
}

void LexiconEngine::JudgeRun(const HanziRun& whole, const CheckOptions& options, std::vector<Candidate>* out) {
  const UserLexicons& user = user_files_.lexicons();
  SplitOptions so = MakeSplitOptions(options);
  for (size_t from = 0; from < whole.chars.size(); from += kRunChunk) {
    HanziRun run;
    size_t to = std::min(whole.chars.size(), from + kRunChunk);
    run.chars.assign(whole.chars.begin() + static_cast<long>(from), whole.chars.begin() + static_cast<long>(to));
    run.bytes = whole.bytes.substr(2 * from, 2 * (to - from));
    split_.Compute(*words_, run.bytes, so);
    const auto& path = split_.path();
    const auto& starts = split_.path_starts();
    for (size_t k = 0; k < path.size(); ++k) {
      const Edge& e = path[k];
      size_t s = starts[k];
      std::string_view word = std::string_view(run.bytes).substr(2 * s, 2 * (e.end - s));
      Candidate c{run.chars[s], run.chars[e.end - 1] + 1, 0, 0, 0, {}};
      if (e.source == EdgeSource::kUserError) {
        c.mark_class = kClassError;
        c.priority = kPrioUserError;
        auto it = user.suggestions.find(std::string(word));
        if (it != user.suggestions.end()) c.suggestions = it->second;
        out->push_back(std::move(c));
      } else if (e.source == EdgeSource::kFlagged && (e.kinds & (kFlagWrong | kFlagRname | kFlagVariant))) {
        FlagInfo info;
        words_->Flag(e.key_id, &info);
        c.mark_class = (e.kinds & kFlagWrong) ? kClassError : kClassSuspect;
        c.priority = (e.kinds & kFlagWrong) ? kPrioWrong : (e.kinds & kFlagRname) ? kPrioWording : kPrioVariant;
        c.suggestions = SplitSuggestions(info.suggestions);
        if (options.user_errors) {
          auto it = user.suggestions.find(std::string(word));
          if (it != user.suggestions.end())
            c.suggestions.insert(c.suggestions.begin(), it->second.begin(), it->second.end());
        }
        out->push_back(std::move(c));
      } else if (options.variants && e.source != EdgeSource::kUser) {
        std::string simplified = Traditional(word);
        if (!simplified.empty()) {
          c.mark_class = kClassSuspect;
          c.priority = kPrioVariant;
          c.suggestions.push_back(simplified);
          out->push_back(std::move(c));
        }
      }
    }
    if (options.speed >= 1) FindSlips(run, split_, options, out);
  }
}

bool LexiconEngine::IsEnglishWord(std::string_view lower) const {
  if (!english_file_) return true;  // no word list: nothing is misspelt
  marisa::Agent agent;
  agent.set_query(lower.data(), lower.size());
  return english_->lookup(agent);
}

std::vector<std::string> LexiconEngine::EnglishFixes(std::string_view w) const {
  std::vector<std::string> out;
  auto add = [&](const std::string& c) {
    if (out.size() >= kMaxSuggestions || c.empty() || !IsEnglishWord(c)) return;
    for (const auto& o : out)
      if (o == c) return;
    out.push_back(c);
  };
  std::string s(w);
  // Commonest slips first: two letters swapped, a letter left out, a letter doubled or
  // added, a letter mistyped.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    std::string t = s;
    std::swap(t[i], t[i + 1]);
    add(t);
  }
  for (size_t i = 0; i <= s.size(); ++i)
    for (char ch = 'a'; ch <= 'z'; ++ch) add(s.substr(0, i) + ch + s.substr(i));
  for (size_t i = 0; i < s.size(); ++i) add(s.substr(0, i) + s.substr(i + 1));
  for (size_t i = 0; i < s.size(); ++i)
    for (char ch = 'a'; ch <= 'z'; ++ch)
      if (ch != s[i]) {
        std::string t = s;
        t[i] = ch;
        add(t);
      }
  return out;
}

void LexiconEngine::JudgeEnglish(const std::vector<TextChar>& chars, const CheckOptions& options,
                                 std::vector<Candidate>* out) {
  if (!english_file_) return;
  auto letters_at = [&](size_t i) { return i < chars.size() && chars[i].cls == CharClass::kLetter; };
  auto word_text = [&](size_t s, size_t e) {
    std::string w;
    for (size_t i = s; i < e; ++i) w += static_cast<char>(chars[i].code);
    return w;
  };
  for (size_t i = 0; i < chars.size();) {
    if (!letters_at(i)) { ++i; continue; }
    size_t s = i;
    while (letters_at(i) || (i + 1 < chars.size() && chars[i].code == '\'' && letters_at(i + 1) && i > s)) ++i;
    size_t e = i;
    std::string w = word_text(s, e);
    if (w.size() < 3 || w.size() > 30) continue;
    bool lower = true, capital = w[0] >= 'A' && w[0] <= 'Z';
    for (size_t k = 0; k < w.size(); ++k) {
      bool up = w[k] >= 'A' && w[k] <= 'Z';
      if (up && k > 0) capital = false;
      if (up) lower = false;
    }
    if (!lower && !(capital && options.speed >= 2)) continue;
    // Names, addresses, identifiers and numbers with units are not English prose.
    auto joins = [&](size_t k) {
      if (k >= chars.size()) return false;
      uint16_t c = chars[k].code;
      return chars[k].cls == CharClass::kDigit || c == '_' || c == '@' || c == '/' || c == '\\' || c == '=' ||
             c == '#' || c == '&';
    };
    if ((s > 0 && joins(s - 1)) || joins(e)) continue;
    if (s > 0 && chars[s - 1].code == '.' && s >= 2 && chars[s - 2].cls == CharClass::kLetter) continue;
    if (e + 1 < chars.size() && chars[e].code == '.' && chars[e + 1].cls == CharClass::kLetter) continue;
    std::string lw = gbk::FoldCase(w);
    if (IsEnglishWord(lw)) continue;
    const WordSet& user = user_files_.lexicons().accepted;
    if (user.Contains(w) || user.Contains(lw)) continue;
    // A blank the page reader put inside a word: the word joined across it is no slip.
    if (s >= 2 && chars[s - 1].code == ' ' && letters_at(s - 2)) {
      size_t p = s - 1;
      while (p > 0 && letters_at(p - 1)) --p;
      if (IsEnglishWord(gbk::FoldCase(word_text(p, s - 1) + w))) continue;
    }
    if (e + 1 < chars.size() && chars[e].code == ' ' && letters_at(e + 1)) {
      size_t q = e + 1;
      while (letters_at(q)) ++q;
      if (IsEnglishWord(gbk::FoldCase(w + word_text(e + 1, q)))) continue;
    }
    // English standing alone among Chinese is mostly a name or a technical term (a command, a
    // product); a slip is judged only inside English prose: at least two more words of the
    // list in the same stretch of English text. Strict checks judge every word.
    if (options.speed < 2) {
      auto english_stretch = [&](size_t k) {
        uint16_t c = chars[k].code;
        return chars[k].cls == CharClass::kLetter || c == ' ' || c == '\'' || c == '-' || c == ',';
      };
      size_t a = s, b = e;
      while (a > 0 && english_stretch(a - 1)) --a;
      while (b < chars.size() && english_stretch(b)) ++b;
      int known = 0;
      for (size_t k = a; k < b && known < 2;) {
        if (!letters_at(k) || k == s) { k = k == s ? e : k + 1; continue; }
        size_t q = k;
        while (letters_at(q)) ++q;
        if (q - k >= 2 && IsEnglishWord(gbk::FoldCase(word_text(k, q)))) ++known;
        k = q;
      }
      if (known < 2) continue;
    }
    std::vector<std::string> fixes = EnglishFixes(lw);
    if (fixes.empty() && options.speed < 2) continue;
    if (capital)
      for (auto& f : fixes) f[0] = static_cast<char>(f[0] - 'a' + 'A');
    out->push_back({s, e, kClassSuspect, kPrioEnglish, 0, fixes});
  }
}

void LexiconEngine::JudgeLeaders(std::string_view text, const std::vector<TextChar>& chars, std::vector<Candidate>* out) {
  const auto& titles = user_files_.lexicons().titles;
  if (titles.empty()) return;
  std::vector<size_t> char_at(text.size() + 1, SIZE_MAX);
  for (size_t i = 0; i < chars.size(); ++i) char_at[chars[i].offset] = i;
  char_at[text.size()] = chars.size();
  std::vector<std::string> done;
  for (const auto& [title0, name] : titles) {
    if (std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    // Occurrences of the name on character boundaries, and whether a title of it stands
    // right before or after (one blank between allowed).
    std::vector<std::pair<size_t, bool>> hits;
    for (size_t pos = text.find(name); pos != std::string_view::npos; pos = text.find(name, pos + 1)) {
      if (char_at[pos] == SIZE_MAX || char_at[pos + name.size()] == SIZE_MAX) continue;
      bool titled = false;
      for (const auto& [title, n2] : titles) {
        if (n2 != name) continue;
        size_t before = pos;
        if (before > 0 && text[before - 1] == ' ') --before;
        if (before >= title.size() && text.substr(before - title.size(), title.size()) == title &&
            char_at[before - title.size()] != SIZE_MAX)
          titled = true;
        size_t after = pos + name.size();
        if (after < text.size() && text[after] == ' ') ++after;
        if (text.substr(after, title.size()) == title) titled = true;
      }
      hits.emplace_back(pos, titled);
    }
    // A text that gives the title once may name the leader without it afterwards.
    bool any_titled = false;
    for (const auto& h : hits) any_titled |= h.second;
    if (any_titled) continue;
    for (const auto& h : hits)
      out->push_back({char_at[h.first], char_at[h.first + name.size()], kClassSuspect, kPrioLeader, 0, {title0 + name}});
  }
}

std::vector<Finding> LexiconEngine::Check(std::string_view text, const CheckOptions& options) {
  last_options_ = options;
  RefreshUser(options);
  std::vector<TextChar> chars = WalkText(text);
  std::vector<Candidate> cands;
  for (const HanziRun& run : HanziRuns(chars, text)) JudgeRun(run, options, &cands);
  if (options.english && options.speed >= 1) JudgeEnglish(chars, options, &cands);
  if (options.leader) JudgeLeaders(text, chars, &cands);

  std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.score > b.score;
  });
  std::vector<const Candidate*> kept;
  for (const Candidate& c : cands) {
    bool overlaps = false;
    for (const Candidate* k : kept) overlaps |= c.start < k->end && k->start < c.end;
    if (!overlaps) kept.push_back(&c);
  }
  std::sort(kept.begin(), kept.end(), [](const Candidate* a, const Candidate* b) { return a->start < b->start; });
  std::vector<Finding> findings;
  for (const Candidate* c : kept) {
    Finding f;
    f.char_pos = static_cast<int>(c->start);
    f.mark_class = c->mark_class;
    f.score = c->score;
    size_t b = chars[c->start].offset;
    size_t e = chars[c->end - 1].offset + chars[c->end - 1].length;
    std::string_view word = text.substr(b, e - b);
    // Cut on a character boundary of the loose walk.
    size_t cut = 0;
    while (cut < word.size()) {
      size_t l = gbk::CharLengthLoose(word, cut);
      if (cut + l > kMaxWordBytes) break;
      cut += l;
    }
    f.word = std::string(word.substr(0, cut));
    if (f.word.empty()) continue;
    for (const auto& s : c->suggestions) {
      if (s.empty() || s.size() > kMaxWordBytes || s == f.word || f.suggestions.size() >= kMaxSuggestions) continue;
      if (std::find(f.suggestions.begin(), f.suggestions.end(), s) == f.suggestions.end()) f.suggestions.push_back(s);
    }
    findings.push_back(std::move(f));
  }
  return findings;
}

std::vector<std::string> LexiconEngine::Split(std::string_view text) {
  RefreshUser(last_options_);
  std::vector<TextChar> chars = WalkText(text);
  std::vector<HanziRun> runs = HanziRuns(chars, text);
  SplitOptions so = MakeSplitOptions(last_options_);
  so.user_errors = nullptr;
  std::vector<std::string> words;
  size_t r = 0;
  for (size_t i = 0; i < chars.size();) {
    const TextChar& c = chars[i];
    if (c.cls == CharClass::kHanzi && r < runs.size() && runs[r].chars.front() == i) {
      const HanziRun& run = runs[r++];
      for (size_t from = 0; from < run.bytes.size() / 2; from += kRunChunk) {
        size_t to = std::min(run.bytes.size() / 2, from + kRunChunk);
        split_.Compute(*words_, std::string_view(run.bytes).substr(2 * from, 2 * (to - from)), so);
        const auto& starts = split_.path_starts();
        for (size_t k = 0; k < starts.size(); ++k) {
          size_t s = from + starts[k], e = from + split_.path()[k].end;
          words.emplace_back(gbk::CutToBoundary(std::string_view(run.bytes).substr(2 * s, 2 * (e - s)), kMaxWordBytes));
        }
      }
      i = run.chars.back() + 1;
    } else if (c.cls == CharClass::kLetter || c.cls == CharClass::kDigit) {
      size_t s = i;
      while (i < chars.size() && chars[i].cls == c.cls) ++i;
      std::string w(text.substr(chars[s].offset, chars[i - 1].offset + 1 - chars[s].offset));
      words.push_back(w.substr(0, kMaxWordBytes));
    } else if (c.cls == CharClass::kOther && c.length == 2) {
      words.emplace_back(text.substr(c.offset, 2));
      ++i;
    } else {
      ++i;
    }
  }
  return words;
}

std::vector<std::string> LexiconEngine::Suggest(std::string_view raw) {
  RefreshUser(last_options_);
  std::string text;
  for (char ch : raw)
    if (ch != ' ' && ch != '\r' && ch != '\n') text += ch;
  std::vector<std::string> out;
  auto add = [&](const std::string& s) {
    if (s.empty() || s == text || s.size() > 63 || s.find('\'') != std::string::npos) return;
    if (std::find(out.begin(), out.end(), s) == out.end() && out.size() < kMaxSuggestions) out.push_back(s);
  };
  if (text.empty()) return out;
  const UserLexicons& user = user_files_.lexicons();
  if (auto it = user.suggestions.find(text); it != user.suggestions.end())
    for (const auto& s : it->second) add(s);
  size_t id;
  FlagInfo info;
  if (words_->Find(text, &id) && words_->Flag(id, &info) && (info.kinds & (kFlagWrong | kFlagVariant | kFlagRname)))
    for (const auto& s : SplitSuggestions(info.suggestions)) add(s);
  add(Traditional(text));
  bool letters = true;
  for (char ch : text) letters &= (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  if (letters && !IsEnglishWord(gbk::FoldCase(text)))
    for (const auto& s : EnglishFixes(gbk::FoldCase(text))) add(s);
  bool hanzi = text.size() % 2 == 0 && text.size() >= 4 && text.size() <= 2 * kMaxWindowChars;
  for (size_t i = 0; hanzi && i < text.size(); i += 2) hanzi = ClassOf(CharCode(text.substr(i, 2))) == CharClass::kHanzi;
  if (hanzi && words_->loaded()) {
    std::vector<WindowFix> fixes = FixesOf(text);
    std::sort(fixes.begin(), fixes.end(), [](const WindowFix& a, const WindowFix& b) {
      return a.by_reading != b.by_reading ? a.by_reading : a.cost < b.cost;
    });
    for (const auto& f : fixes) add(f.word);
  }
  return out;
}

bool IsSourceTextFile(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string head;
  if (!ReadFilePrefix(path, 4096, &head).ok()) return false;
  return head.find('\0') == std::string::npos;
}

}  // namespace quorvex::lexicon
