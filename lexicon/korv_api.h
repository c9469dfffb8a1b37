// The nine lexicon operations the checks, the editor and the dialogs call, over one
// process-wide lexicon engine. Text is GBK and zero-terminated; list indexes count from 1;
// a zero result means "nothing" (no findings, no words, not punctuation, no suggestion, not a
// source text). Call KorvInit once with the program folder before checking; without it the
// punctuation test still works and the other operations find nothing.
//
// The count-then-get pairs keep their last result: KorvGetFinding reads the findings of the
// last KorvCheckText, KorvGetWord the words of the last KorvWordCount. All calls come from
// one thread at a time (they are serialised by a lock, so a second thread is safe but waits).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/lexicon_engine.h"
#include "platform/status.h"

namespace quorvex {

// One finding of a text check. 200 bytes, the layout callers copy from.
struct KorvFinding {
  int32_t charPos;     // characters before the finding (a byte of 0x80 or more starts a two-byte character)
  int32_t markClass;   // 1 Error, 2 Suspect
  char word[32];       // exactly the text's bytes at charPos, zero-terminated, at most 31 bytes
  char sugg[5][32];    // suggestions, best first; empty when none
};
static_assert(sizeof(KorvFinding) == 200);

// Loads the lexicons of the program folder into the process-wide engine (replacing what it
// held). Missing or damaged files are named in the status and in KorvLoadMessages(); the
// engine goes on with what loaded.
Status KorvInit(const std::string& program_folder);
std::vector<std::string> KorvLoadMessages();
// The engine itself, for tools and tests that build or inspect it.
lexicon::LexiconEngine& KorvEngine();

// The text check and the split as values, for the program's own checks: what KorvCheckText
// and KorvWordCount find, without the count-then-get copies into fixed fields. They leave the
// last results of KorvCheckText and KorvWordCount alone, and are serialised by the same lock.
std::vector<lexicon::Finding> KorvCheck(std::string_view text, const lexicon::CheckOptions& options);
std::vector<std::string> KorvSplit(std::string_view text);
// LexiconEngine::UserFilesGeneration of the process-wide engine.
uint64_t KorvUserFilesGeneration(const lexicon::CheckOptions& options);
// The findings of many texts, each as KorvCheck finds them, checked side by side on up to
// `max_threads` of the machine's cores (0: as many as LexiconEngine::CheckMany takes); the
// caller waits for all.
std::vector<std::vector<lexicon::Finding>> KorvCheckMany(const std::vector<std::string_view>& texts,
                                                         const lexicon::CheckOptions& options,
                                                         size_t max_threads = 0);

// Judges one segment text; returns the number of findings (0 none). The options are read at
// every call; `reserved` is always 1.
int KorvCheckText(const char* text, int optionChkEng, int optionUserErr, int checkSpeed, int optionRname,
                  int optionRdm, int optionLeader, int profType, const char* userLib, int reserved);
// Fills *finding with finding i (1..n) of the last KorvCheckText; 0 when i is out of range.
int KorvGetFinding(int i, KorvFinding* finding);
// Deciphers the zero-terminated record in place with the file's two integers (see
// lexicon/record_cipher.h): a find.lib line, or a cy.lib record, of which at most its 12
// bytes are read and deciphered (stored records hold no zero byte). Returns the number of
// bytes deciphered.
int KorvDecodeRecord(char* record, int key1, int key2);
// Splits a text into words; returns their number.
int KorvWordCount(const char* text);
// Copies word i (1..n) of the last split into a 32-byte buffer; 0 when out of range.
int KorvGetWord(int i, char* word32);
// `pair`: the previous punctuation character followed by the current one. 0 = they may not
// stand together.
int KorvPunctPairAllowed(const char* pair);
// Nonzero when the first character of `ch` (one or two bytes) is punctuation.
int KorvIsPunct(const char* ch);
// Writes the corrections for `text` into an 80-byte buffer, separated by "'", at most 78
// bytes and a terminator (the caller appends one more "'"). Returns their number, 0 none.
int KorvSuggest(const char* text, char* buffer80);
// Nonzero when the file can serve as a source text.
int KorvIsSourceText(const char* path);

}  // namespace quorvex
