/*
 * Adapts the checks' lexicon interface to the library calls. Options are translated into the
 * library's own structure, texts are passed as views that end at their first zero byte, and the
 * findings come back unchanged.
 */
#include "proof/korv_check_lexicon.h"

#include "lexicon/korv_api.h"

namespace quorvex {
namespace {

// Shared by both text checks and the generation query, so equal options reach the library alike.
// An option not copied here keeps the library's default.
lexicon::CheckOptions EngineOptions(const LexiconCheckOptions& o) {
  lexicon::CheckOptions e;
  e.english = o.chkEng;
  e.user_errors = o.userErr;
  e.speed = o.checkSpeed;
  e.wording = o.rname;
  e.variants = o.rdm;
  e.leader = o.leader;
  e.prof_type = o.profType;
  e.user_lib = o.userLib;
  return e;
}

// The text as the library reads a zero-terminated string: up to its first zero byte.
std::string_view UpToZero(const std::string& text) { return std::string_view(text.c_str()); }

}  // namespace

std::vector<lexicon::Finding> KorvCheckLexicon::CheckText(const std::string& text, const LexiconCheckOptions& o) {
  return KorvCheck(UpToZero(text), EngineOptions(o));
}

std::vector<std::vector<lexicon::Finding>> KorvCheckLexicon::CheckTexts(const std::vector<std::string>& texts,
                                                                        const LexiconCheckOptions& o) {
  std::vector<std::string_view> views;
  views.reserve(texts.size());
  // The views point into the caller's strings, which must stay unchanged until the call returns.
  for (const std::string& t : texts) views.push_back(UpToZero(t));
  return KorvCheckMany(views, EngineOptions(o));
}

uint64_t KorvCheckLexicon::UserFilesGeneration(const LexiconCheckOptions& o) {
  return KorvUserFilesGeneration(EngineOptions(o));
}

std::vector<std::string> KorvCheckLexicon::SplitWords(const std::string& text) { return KorvSplit(UpToZero(text)); }

bool KorvCheckLexicon::IsPunct(std::string_view character) {
  // Two bytes hold one character and the third stays zero as terminator; bytes after the second
  // are ignored.
  char buf[3] = {};
  for (size_t i = 0; i < character.size() && i < 2; ++i) buf[i] = character[i];
  return KorvIsPunct(buf) != 0;
}

bool KorvCheckLexicon::PunctPairAllowed(std::string_view pair) {
  // A view need not end in a zero byte, so a terminated copy is passed.
  std::string z(pair);
  return KorvPunctPairAllowed(z.c_str()) != 0;
}

}  // namespace quorvex
