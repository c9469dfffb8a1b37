/*
 * Puts plain functions over one process-wide engine, with a mutex held around the engine calls
 * made here. KorvCheckText and KorvWordCount leave their results in the shared state, and
 * KorvGetFinding and KorvGetWord copy single entries out of it. A get therefore belongs to the
 * latest count call of its kind, and KorvInit empties both lists.
 */
#include "lexicon/korv_api.h"

#include <cstring>
#include <mutex>

#include "lexicon/punctuation.h"
#include "lexicon/record_cipher.h"

namespace quorvex {
namespace {

struct Global {
  std::mutex mutex;
  lexicon::LexiconEngine engine;
  std::vector<lexicon::Finding> findings;
  std::vector<std::string> words;
};

// The engine is built on the first call; C++ makes this initialisation happen once even when
// threads race to it.
Global& G() {
  static Global g;
  return g;
}

// Clears the whole field and copies at most width - 1 bytes, so a zero always ends it: a 40-byte
// string in a 32-byte field keeps its first 31. The width must be at least 1, or the subtraction
// wraps.
void CopyField(char* dst, size_t width, const std::string& s) {
  std::memset(dst, 0, width);
  std::memcpy(dst, s.data(), std::min(s.size(), width - 1));
}

}  // namespace

// The kept results are emptied before loading, so a get after a failed load finds nothing from the
// engine's earlier state.
Status KorvInit(const std::string& program_folder) {
  std::lock_guard<std::mutex> lock(G().mutex);
  G().findings.clear();
  G().words.clear();
  return G().engine.Load(program_folder);
}

std::vector<std::string> KorvLoadMessages() {
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().engine.load_messages();
}

// The lock is not held for the returned reference; the caller must keep other threads out of these
// functions while using it.
lexicon::LexiconEngine& KorvEngine() { return G().engine; }

std::vector<lexicon::Finding> KorvCheck(std::string_view text, const lexicon::CheckOptions& options) {
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().engine.Check(text, options);
}

std::vector<std::vector<lexicon::Finding>> KorvCheckMany(const std::vector<std::string_view>& texts,
                                                         const lexicon::CheckOptions& options, size_t max_threads) {
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().engine.CheckMany(texts, options, max_threads);
}

uint64_t KorvUserFilesGeneration(const lexicon::CheckOptions& options) {
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().engine.UserFilesGeneration(options);
}

std::vector<std::string> KorvSplit(std::string_view text) {
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().engine.Split(text);
}

int KorvCheckText(const char* text, int optionChkEng, int optionUserErr, int checkSpeed, int optionRname,
                  int optionRdm, int optionLeader, int profType, const char* userLib, int reserved) {
  (void)reserved;
  std::lock_guard<std::mutex> lock(G().mutex);
  lexicon::CheckOptions o;
  o.english = optionChkEng != 0;
  o.user_errors = optionUserErr != 0;
  o.speed = checkSpeed;
  o.wording = optionRname != 0;
  o.variants = optionRdm != 0;
  o.leader = optionLeader != 0;
  o.prof_type = profType;
  o.user_lib = userLib ? userLib : "";
  // A null text stores an empty list, so later gets return 0 instead of the previous text's
  // findings.
  G().findings = text ? G().engine.Check(text, o) : std::vector<lexicon::Finding>();
  return static_cast<int>(G().findings.size());
}

int KorvGetFinding(int i, KorvFinding* f) {
  std::lock_guard<std::mutex> lock(G().mutex);
  if (!f || i < 1 || static_cast<size_t>(i) > G().findings.size()) return 0;
  const lexicon::Finding& src = G().findings[static_cast<size_t>(i) - 1];
  f->charPos = src.char_pos;
  f->markClass = src.mark_class;
  CopyField(f->word, sizeof f->word, src.word);
  // All five slots are written, so a reused *f keeps no old suggestions; any beyond the fifth are
  // dropped.
  for (size_t k = 0; k < 5; ++k) CopyField(f->sugg[k], sizeof f->sugg[k], k < src.suggestions.size() ? src.suggestions[k] : "");
  return 1;
}

int KorvDecodeRecord(char* record, int key1, int key2) {
  if (!record) return 0;
  // An idiom record is decoded alone, also where it stands inside the whole file's bytes
  // or in a 12-byte copy without a terminator.
  const bool idiom = key1 == lexicon::kIdiomLibKey1 && key2 == lexicon::kIdiomLibKey2;
  size_t n = idiom ? strnlen(record, lexicon::kIdiomRecordSize) : std::strlen(record);
  lexicon::DecodeRecord(record, n, key1, key2);
  return static_cast<int>(n);
}

int KorvWordCount(const char* text) {
  std::lock_guard<std::mutex> lock(G().mutex);
  G().words = text ? G().engine.Split(text) : std::vector<std::string>();
  return static_cast<int>(G().words.size());
}

int KorvGetWord(int i, char* word32) {
  std::lock_guard<std::mutex> lock(G().mutex);
  if (!word32 || i < 1 || static_cast<size_t>(i) > G().words.size()) return 0;
  CopyField(word32, 32, G().words[static_cast<size_t>(i) - 1]);
  return 1;
}

// A null pair counts as allowed, since 0 would report a forbidden one.
int KorvPunctPairAllowed(const char* pair) {
  if (!pair) return 1;
  std::lock_guard<std::mutex> lock(G().mutex);
  return G().engine.PunctPairAllowed(pair) ? 1 : 0;
}

// Needs no lock, as it touches neither the engine nor the kept results.
int KorvIsPunct(const char* ch) {
  if (!ch || !*ch) return 0;
  return lexicon::IsPunctCode(lexicon::CharCode(ch)) ? 1 : 0;
}

int KorvSuggest(const char* text, char* buffer80) {
  if (!buffer80) return 0;
  buffer80[0] = '\0';
  if (!text) return 0;
  std::lock_guard<std::mutex> lock(G().mutex);
  std::string out;
  int n = 0;
  for (const auto& s : G().engine.Suggest(text)) {
    size_t need = out.size() + (n ? 1 : 0) + s.size();
    // With 70 bytes written, a 7-byte suggestion needs 70 + 1 + 7 = 78 and fits, while an 8-byte
    // one is skipped. The loop goes on because a later, shorter one may still fit.
    if (need > 78) continue;
    if (n) out += '\'';
    out += s;
    ++n;
  }
  std::memcpy(buffer80, out.data(), out.size());
  buffer80[out.size()] = '\0';
  return n;
}

int KorvIsSourceText(const char* path) { return path && lexicon::IsSourceTextFile(path) ? 1 : 0; }

}  // namespace quorvex
