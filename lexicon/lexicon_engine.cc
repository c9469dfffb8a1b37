/*
 * Judges GBK text against the loaded lexicons and turns what it notices into findings, word lists
 * and corrections. Load fills the lexicons and the word model. Check and CheckMany then refresh
 * the user's files once and pass each text to CheckWith, which gathers candidates from JudgeRun,
 * the English judge and the leader check and keeps a set without overlaps. Split and Suggest take
 * no options and work with those of the last check. What a check changes lives in a Scratch and a
 * WordModel, one pair per thread, so the refresh of the shared user files has to come before any
 * thread starts.
 */
#include "lexicon/lexicon_engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "lexicon/leader_check.h"
#include "lexicon/lexicon_sections.h"
#include "platform/data_path.h"
#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex::lexicon {
namespace {

// Longest run piece priced at once, in characters.
constexpr size_t kRunChunk = 1024;

// Cuts a '|' list into its parts and drops empty ones: "a||b|" gives "a" and "b", and an empty
// text gives an empty list.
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

// Bit n stands for area n, so 3 gives 0x8 and bit 0 stays clear even for "every area". Numbers
// from 20 on, and negative ones, give 0: no built-in area takes part.
uint32_t SubjectMask(int prof_type) {
  if (prof_type == 0) return 0xFFFFFFFEu;  // "choose automatically": every built-in area
  if (prof_type >= 1 && prof_type <= 19) return 1u << prof_type;
  return 0;
}

}  // namespace

LexiconEngine::LexiconEngine() : words_(std::make_unique<WordLexicon>()) {}
LexiconEngine::~LexiconEngine() = default;

Status LexiconEngine::Load(const std::string& program_folder) {
  folder_ = program_folder;
  messages_.clear();
  // The memories of earlier checks go, and so do the workers, whose models share model_: none of
  // them may outlive the lexicons and the model replaced below.
  main_.slips.Reset();
  main_.judge.Reset();
  workers_.clear();
  words_ = std::make_unique<WordLexicon>();
  english_.Clear();
  pairs_ = PunctPairs();
  Status first;
  // Keeps every failure message but returns the first failure alone; loading goes on after it, so
  // one bad file does not cost the others.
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
    // name[3] is the first letter after "cz\", 'e' for the English list and 'p' for the
    // punctuation pairs.
    note(name[3] == 'e' ? english_.LoadImage(std::move(bytes), path) : LoadPunctImage(std::move(bytes), path));
  }
  note(model_.Load(ResolveDataPath(program_folder, "cz\\zh_CN.lm")));
  // Has to follow both loads: the number of keys comes from the word lexicon just read, and the
  // call goes to the model just read.
  model_.ResetKeys(words_->size());
  return first;
}

// An image that Parse refuses leaves pairs_ as it was; a container without the pairs section
// reaches Deserialize as an empty view.
Status LexiconEngine::LoadPunctImage(std::string bytes, const std::string& name) {
  LexiconFile file;
  Status st = LexiconFile::Parse(std::move(bytes), name, &file);
  if (!st.ok()) return st;
  return PunctPairs::Deserialize(file.Section(kTagPunctPairs), name, &pairs_);
}

// The order of the two characters counts. The second starts where the first ends, held within the
// text because substr throws when it starts past the end. If either code is 0 there is no pair to
// judge, and the answer is yes.
bool LexiconEngine::PunctPairAllowed(std::string_view pair) const {
  uint16_t a = CharCode(pair);
  size_t la = gbk::CharLengthLoose(pair, 0);
  uint16_t b = CharCode(pair.substr(std::min(la, pair.size())));
  if (a == 0 || b == 0) return true;
  return pairs_.Allowed(a, b);
}

// Refreshes before reading the number, so a change made on disk since the last check already shows
// in it.
uint64_t LexiconEngine::UserFilesGeneration(const CheckOptions& options) {
  RefreshUser(options);
  return user_files_.generation();
}

// Without a program folder nothing is read, and user_files_ stays as it is.
void LexiconEngine::RefreshUser(const CheckOptions& options) {
  if (!folder_.empty()) user_files_.Refresh(folder_, options.user_lib, options.prof_type);
}

// The pointers lead into user_files_, so the options are made after RefreshUser and used up within
// the same call; a later refresh may change what they point to.
SplitOptions LexiconEngine::MakeSplitOptions(const CheckOptions& o) const {
  SplitOptions s;
  s.variants = o.variants;
  s.wording = o.wording;
  s.subjects = SubjectMask(o.prof_type);
  s.user_words = &user_files_.lexicons().accepted;
  s.user_errors = o.user_errors ? &user_files_.lexicons().errors : nullptr;
  return s;
}

// Returns the word with its traditional characters replaced, or an empty string when there is
// nothing to replace. Callers rely on that empty string as their "no change" sign.
std::string LexiconEngine::Traditional(std::string_view word) const {
  const CharMap& t = words_->traditional();
  // Most words have no traditional character: nothing is built for them.
  bool any = false;
  for (size_t i = 0; i < word.size() && !any;) {
    const size_t len = gbk::CharLengthLoose(word, i);
    any = len == 2 && t.Count(CharCode(word.substr(i))) > 0;
    i += len;
  }
  if (!any) return std::string();
  std::string out;
  bool changed = false;
  for (size_t i = 0; i < word.size();) {
    size_t len = gbk::CharLengthLoose(word, i);
    uint16_t code = CharCode(word.substr(i));
    if (len == 2 && t.Count(code) > 0) {
      // Takes the first of the mapped characters, even where the table lists several.
      out += CodeBytes(t.At(code, 0));
      changed = true;
    } else {
      out.append(word.substr(i, len));
    }
    i += len;
  }
  return changed ? out : std::string();
}

// Works through the run in pieces of at most kRunChunk characters: 2500 characters become 1024,
// 1024 and 452. Each piece is split on its own, so no word reaches across a cut. Candidates from
// the tables come first, then the slips, all appended to `out`.
void LexiconEngine::JudgeRun(Scratch& scratch, WordModel& model, const HanziRun& whole, const CheckOptions& options,
                             std::vector<Candidate>* out) const {
  RunSplit& split = scratch.split;
  const UserLexicons& user = user_files_.lexicons();
  SplitOptions so = MakeSplitOptions(options);
  for (size_t from = 0; from < whole.chars.size(); from += kRunChunk) {
    HanziRun run;
    size_t to = std::min(whole.chars.size(), from + kRunChunk);
    run.chars.assign(whole.chars.begin() + static_cast<long>(from), whole.chars.begin() + static_cast<long>(to));
    // Every character of a run takes two bytes, hence the factor 2. run.chars keeps the indexes
    // into the whole text, so positions need no correction for the piece.
    run.bytes = whole.bytes.substr(2 * from, 2 * (to - from));
    split.Compute(*words_, run.bytes, so);
    const auto& path = split.path();
    const auto& starts = split.path_starts();
    for (size_t k = 0; k < path.size(); ++k) {
      const Edge& e = path[k];
      size_t s = starts[k];
      std::string_view word = std::string_view(run.bytes).substr(2 * s, 2 * (e.end - s));
      // The range is half-open and counts characters of the text: with run.chars 5, 6, 7 and a
      // word over run positions 1 to 2 (s = 1, e.end = 3), it is 6 to 8.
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
        // One record can carry several kinds. Wrong goes before wording and wording before
        // variant, so kinds 6 (variant and wording) gives Suspect with kPrioWording.
        c.mark_class = (e.kinds & kFlagWrong) ? kClassError : kClassSuspect;
        c.priority = (e.kinds & kFlagWrong) ? kPrioWrong : (e.kinds & kFlagRname) ? kPrioWording : kPrioVariant;
        c.suggestions = SplitSuggestions(info.suggestions);
        // The user's own corrections go in front, so they are the ones that survive the cut to
        // kMaxSuggestions in CheckWith.
        if (options.user_errors) {
          auto it = user.suggestions.find(std::string(word));
          if (it != user.suggestions.end())
            c.suggestions.insert(c.suggestions.begin(), it->second.begin(), it->second.end());
        }
        out->push_back(std::move(c));
      } else if (options.variants && e.source != EdgeSource::kUser) {
        // Reached by words that neither table branch took. Words from the user's lexicon are
        // exempt, so an accepted traditional form is not marked.
        std::string simplified = Traditional(word);
        if (!simplified.empty()) {
          c.mark_class = kClassSuspect;
          c.priority = kPrioVariant;
          c.suggestions.push_back(simplified);
          out->push_back(std::move(c));
        }
      }
    }
    if (options.speed >= 1) {
      // Marks where this piece's slips begin in `out`, which lets Judge tell them from the table
      // candidates and from earlier pieces. Both calls read `split`, so they must run before the
      // next Compute overwrites it.
      size_t slips_from = out->size();
      scratch.slips.Find(*words_, run, split, options.speed, out);
      scratch.judge.Judge(*words_, model, run, split, options.speed, slips_from, out);
    }
  }
}

std::vector<Finding> LexiconEngine::Check(std::string_view text, const CheckOptions& options) {
  last_options_ = options;
  RefreshUser(options);
  return CheckWith(main_, model_, text, options);
}

std::vector<std::vector<Finding>> LexiconEngine::CheckMany(const std::vector<std::string_view>& texts,
                                                           const CheckOptions& options, size_t max_threads) {
  last_options_ = options;
  RefreshUser(options);
  std::vector<std::vector<Finding>> out(texts.size());
  // hardware_concurrency may return 0 when the number is unknown; the lower bound of 1 covers
  // that.
  if (max_threads == 0) max_threads = std::max<size_t>(1, std::thread::hardware_concurrency());
  // Ten texts on eight cores give 4 threads: three workers and the caller. An empty list gives 0
  // and takes the plain loop below, which returns an empty result.
  const size_t threads = std::min({max_threads, kMaxCheckThreads, texts.size()});
  if (threads <= 1) {
    for (size_t i = 0; i < texts.size(); ++i) out[i] = CheckWith(main_, model_, texts[i], options);
    return out;
  }
  // Each thread checks with a scratch and model memories of its own; the lexicons, the user's
  // files and the loaded model are only read.
  while (workers_.size() < threads - 1) {
    // Workers stay for later calls together with their memories, and just the missing ones are
    // added. One fewer than the threads is enough, as the caller works with main_.
    auto w = std::make_unique<Worker>();
    w->model.Share(model_);
    workers_.push_back(std::move(w));
  }
  // Hands out the indexes: fetch_add gives each one to a single thread, which writes out[i] alone.
  // The results therefore need no lock and keep the order of the texts.
  std::atomic<size_t> next{0};
  std::mutex failed_mutex;
  std::exception_ptr failed;
  auto work = [&](Scratch& scratch, WordModel& model) {
    try {
      for (size_t i; (i = next.fetch_add(1)) < texts.size();) out[i] = CheckWith(scratch, model, texts[i], options);
    } catch (...) {
      // An exception leaving a thread's function would end the process, so the first one is kept
      // for the caller. Moving `next` to the end stops the others from taking new texts; those
      // already begun are finished.
      std::lock_guard<std::mutex> lock(failed_mutex);
      if (!failed) failed = std::current_exception();
      next = texts.size();
    }
  };
  std::vector<std::thread> pool;
  for (size_t k = 0; k + 1 < threads; ++k)
    pool.emplace_back(work, std::ref(workers_[k]->scratch), std::ref(workers_[k]->model));
  work(main_, model_);
  for (std::thread& t : pool) t.join();
  // Rethrown after the joins, because the threads use this call's locals by reference and
  // destroying an unjoined thread ends the process.
  if (failed) std::rethrow_exception(failed);
  return out;
}

std::vector<Finding> LexiconEngine::CheckWith(Scratch& scratch, WordModel& model, std::string_view text,
                                              const CheckOptions& options) const {
  std::vector<TextChar> chars = WalkText(text);
  std::vector<Candidate> cands;
  for (const HanziRun& run : HanziRuns(chars, text)) JudgeRun(scratch, model, run, options, &cands);
  if (options.english && options.speed >= 1) english_.Judge(chars, options.speed, user_files_.lexicons().accepted, &cands);
  if (options.leader) JudgeLeaders(text, chars, user_files_.lexicons().titles, &cands);

  // A lower priority number wins, then a higher score. The sort is stable, so equal candidates
  // stay in the order they were found and the result is repeatable.
  std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.score > b.score;
  });
  // Takes candidates from the strongest down and drops one that meets a kept one. Ranges are
  // half-open: 3-5 and 5-7 can both stay, while 3-5 and 4-6 collide. The pointers hold because
  // cands no longer changes.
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
    // Sixteen two-byte characters make 32 bytes, so the cut falls after the fifteenth, at 30, and
    // no character is halved.
    while (cut < word.size()) {
      size_t l = gbk::CharLengthLoose(word, cut);
      if (cut + l > kMaxWordBytes) break;
      cut += l;
    }
    f.word = std::string(word.substr(0, cut));
    if (f.word.empty()) continue;
    for (const auto& s : c->suggestions) {
      // Suggestions that are too long are dropped whole, not shortened, and leave their place to
      // later ones; the order of the candidate's list is kept.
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
  // The user's wrong words are left out here, so they do not shape the split; the accepted words
  // still do.
  so.user_errors = nullptr;
  std::vector<std::string> words;
  size_t r = 0;
  for (size_t i = 0; i < chars.size();) {
    const TextChar& c = chars[i];
    // `r` names the next run, and the two lists advance together: a run is taken when `i` reaches
    // its first character, and `i` then jumps behind its last.
    if (c.cls == CharClass::kHanzi && r < runs.size() && runs[r].chars.front() == i) {
      const HanziRun& run = runs[r++];
      for (size_t from = 0; from < run.bytes.size() / 2; from += kRunChunk) {
        size_t to = std::min(run.bytes.size() / 2, from + kRunChunk);
        main_.split.Compute(*words_, std::string_view(run.bytes).substr(2 * from, 2 * (to - from)), so);
        const auto& starts = main_.split.path_starts();
        for (size_t k = 0; k < starts.size(); ++k) {
          // The split counts from the start of the piece, so `from` is added: word start 3 in the
          // second piece is character 1027 of the run, byte 2054.
          size_t s = from + starts[k], e = from + main_.split.path()[k].end;
          words.emplace_back(gbk::CutToBoundary(std::string_view(run.bytes).substr(2 * s, 2 * (e - s)), kMaxWordBytes));
        }
      }
      i = run.chars.back() + 1;
    } else if (c.cls == CharClass::kLetter || c.cls == CharClass::kDigit) {
      // A word ends where the class changes, so "A4" gives "A" and "4".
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

// Sources are asked in order of rank: the user's corrections, flagged entries, the simplified
// form, English fixes, then slips. Since `add` stops at kMaxSuggestions, an earlier source can
// leave no room for a later one.
std::vector<std::string> LexiconEngine::Suggest(std::string_view raw) {
  RefreshUser(last_options_);
  std::string text;
  for (char ch : raw)
    if (ch != ' ' && ch != '\r' && ch != '\n') text += ch;
  std::vector<std::string> out;
  auto add = [&](const std::string& s) {
    // Refusing empty strings here lets the result of Traditional be added without a test.
    if (s.empty() || s == text || s.size() > 63 || s.find('\'') != std::string::npos) return;
    if (std::find(out.begin(), out.end(), s) == out.end() && out.size() < kMaxSuggestions) out.push_back(s);
  };
  if (text.empty()) return out;
  const UserLexicons& user = user_files_.lexicons();
  if (auto it = user.suggestions.find(text); it != user.suggestions.end())
    for (const auto& s : it->second) add(s);
  size_t id;
  FlagInfo info;
  // The order of the tests matters: `id` is set by Find and `info` by Flag. A record that is
  // merely a subject word offers no corrections.
  if (words_->Find(text, &id) && words_->Flag(id, &info) && (info.kinds & (kFlagWrong | kFlagVariant | kFlagRname)))
    for (const auto& s : SplitSuggestions(info.suggestions)) add(s);
  add(Traditional(text));
  bool letters = true;
  for (char ch : text) letters &= (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  if (letters && !english_.Contains(gbk::FoldCase(text)))
    for (const auto& s : english_.Fixes(gbk::FoldCase(text))) add(s);
  // Slips are looked for in words of at least two characters and at most kMaxWindowChars; the loop
  // then stops at the first pair of bytes that is not a Hanzi.
  bool hanzi = text.size() % 2 == 0 && text.size() >= 4 && text.size() <= 2 * kMaxWindowChars;
  for (size_t i = 0; hanzi && i < text.size(); i += 2) hanzi = ClassOf(CharCode(text.substr(i, 2))) == CharClass::kHanzi;
  if (hanzi && words_->loaded()) {
    SlipFinder::Fixes found = main_.slips.FixesOf(*words_, text);
    std::vector<SlipFinder::Fix> fixes(found.begin(), found.end());
    // Fixes found by reading come before all others, whatever their cost; within each group the
    // cheaper goes first.
    std::sort(fixes.begin(), fixes.end(), [](const SlipFinder::Fix& a, const SlipFinder::Fix& b) {
      return a.by_reading != b.by_reading ? a.by_reading : a.cost < b.cost;
    });
    for (const auto& f : fixes) add(std::string(f.word()));
  }
  return out;
}

// stat follows symbolic links, so a link to a regular file passes, while folders and devices are
// turned away before anything is opened.
bool IsSourceTextFile(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string head;
  if (!ReadFilePrefix(path, 4096, &head).ok()) return false;
  return head.find('\0') == std::string::npos;
}

}  // namespace quorvex::lexicon
