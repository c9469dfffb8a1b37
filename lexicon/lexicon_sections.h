// Section tags and record layouts of the three lexicon files of cz\ (see lexicon/README.md):
//   words.lex   word trie, word costs, flagged entries, readings, similar and traditional
//               characters, reading index, two-character words, characters written for one
//               another, their neighbours, parts of speech;
//   english.lex English word trie;
//   punct.lex   punctuation pairs that may not stand together.
#pragma once

#include <cstdint>

#include "lexicon/lexicon_file.h"

namespace quorvex::lexicon {

constexpr uint32_t kTagWordTrie = SectionTag("WCTR");  // lexicon/char_trie.h
constexpr uint32_t kTagWordCosts = SectionTag("WCST");
constexpr uint32_t kTagFlags = SectionTag("FLAG");
constexpr uint32_t kTagSuggestions = SectionTag("SUGS");
constexpr uint32_t kTagReadings = SectionTag("READ");
constexpr uint32_t kTagSimilar = SectionTag("SIML");
constexpr uint32_t kTagTraditional = SectionTag("TRAD");
constexpr uint32_t kTagReadingIndex = SectionTag("RIDX");
// Character map of the characters written for one another: pairs of values, the intended
// character and the price of the change (-log10 of its share, in hundredths). Optional.
constexpr uint32_t kTagConfusions = SectionTag("CONF");
// The words next to the characters written for one another where they were used rightly, and
// the part of speech of every word (lexicon/context_table.h). Optional.
constexpr uint32_t kTagContexts = SectionTag("CTXT");
constexpr uint32_t kTagWordTags = SectionTag("WTAG");
// The plain words of two two-byte characters, for a test without a trie walk: u32 count P;
// 32769 u32 starts into the list for the first characters 0x8000..0xFFFF and its end (P);
// P u16 second characters, rising for each first character. The tests of a check ask for
// many second characters of one first one in a row, and a first character's list lies in a
// few cache lines. Optional (the trie answers without it).
constexpr uint32_t kTagWordPairs = SectionTag("PAIR");
constexpr uint32_t kTagEnglishTrie = SectionTag("ECTR");  // lexicon/char_trie.h
constexpr uint32_t kTagPunctPairs = SectionTag("PPAR");

// Word cost field (u16 per trie key id, also the value of the key's node in the word trie): bits 0-14 the cost of the key as a plain word in
// hundredths of a nat (-ln of its share of the corpus), kNotAWord when the key is only a
// flagged entry; bit 15 set when the key has a flag record.
constexpr uint16_t kCostMask = 0x7FFF;
constexpr uint16_t kNotAWord = 0x7FFF;
constexpr uint16_t kFlaggedBit = 0x8000;

// Kinds of a flag record (bit set).
enum FlagKind : uint32_t {
  kFlagWrong = 1,    // listed wrong word: Error, suggestions = corrections
  kFlagVariant = 2,  // variant form: Suspect when variant checking is on
  kFlagRname = 4,    // wording to be checked when that option is on: Suspect
  kFlagSubject = 8,  // word of the subject areas in `subjects` (bit n = area n)
};

// Flag record, 24 bytes, sorted by key id: u32 key id, u32 kinds, u32 subject mask,
// u32 suggestion offset, u32 suggestion length (into SUGS, '|' between suggestions),
// u16 cost of the key when its flag applies (hundredths of a nat), u16 zero.
constexpr size_t kFlagRecordSize = 24;

// Character map section: u32 value count N; 32768 u32 index entries for the character values
// 0x8000..0xFFFF, each (offset << 8 | count); N u16 values.
constexpr uint32_t kCharMapBase = 0x8000;
constexpr size_t kCharMapEntries = 0x8000;

// Reading index: u32 count N, u32 zero, N u64 keys (sorted), N 8-byte words (GBK, zero
// padded), N u16 costs. A key packs the toneless syllable ids of a word of 2 to 4 characters:
// length << 40 | s0 << 30 | s1 << 20 | s2 << 10 | s3.
constexpr int kSyllableBits = 10;
constexpr int kMaxIndexedChars = 4;

inline uint64_t ReadingKey(const uint16_t* syllables, int n) {
  uint64_t key = static_cast<uint64_t>(n) << 40;
  for (int i = 0; i < n; ++i) key |= static_cast<uint64_t>(syllables[i] & 0x3FF) << (30 - kSyllableBits * i);
  return key;
}

}  // namespace quorvex::lexicon
