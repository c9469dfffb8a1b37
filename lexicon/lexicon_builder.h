// Builds the lexicon files of cz\ from their sources: the word frequencies of the jieba
// dictionary, the readings of the rime pinyin dictionary, the traditional-to-simplified
// character table of OpenCC (as text), an English word list, and the tables authored under
// lexicon/data/. All sources are UTF-8 text; entries without a GBK form are skipped.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace quorvex::lexicon {

struct BuildSources {
  std::string jieba;          // "word freq [tag]" per line
  std::string rime;           // rime dict.yaml: "text<TAB>reading[<TAB>weight]" after the "..." line
  std::string opencc_ts;      // "traditional<TAB>simplified [more]" per line
  std::string english;        // one word per line
  std::string wrong_words;    // wrong<TAB>correct[|correct2...]
  std::string similar_chars;  // char<TAB>similar characters
  std::string confusions;     // written<TAB>intended<TAB>changes<TAB>occurrences
  std::string contexts;       // side<TAB>word or #tag<TAB>character<TAB>count
  std::string variants;       // variant<TAB>recommended
  std::string rname;          // wording<TAB>suggested wording
  std::string subjects[20];   // [1..19]: one word per line
  std::string idioms;         // one idiom per line
  std::string modern_words;   // one word per line: current words the word counts lack
  std::string units;          // one measurement symbol per line
  std::string punct_rules;    // see lexicon/data/punct_pairs.txt
};

struct BuildOutput {
  std::string words_lex, english_lex, punct_lex, find_lib, cy_lib;
  std::vector<std::string> notes;  // counts and skipped entries, for the build log
};

Status BuildLexicons(const BuildSources& sources, BuildOutput* out);

}  // namespace quorvex::lexicon
