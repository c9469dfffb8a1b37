// The lexicon engine: holds the loaded lexicons and the user's lexicon files, judges segment
// texts, splits them into words and proposes corrections. The Korv* operations
// (lexicon/korv_api.h) are thin wrappers over one process-wide engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lexicon/candidate.h"
#include "lexicon/english_words.h"
#include "lexicon/model_judge.h"
#include "lexicon/punctuation.h"
#include "lexicon/slip_finder.h"
#include "lexicon/text_model.h"
#include "lexicon/user_files.h"
#include "lexicon/word_lexicon.h"
#include "lexicon/word_model.h"
#include "lexicon/word_splitter.h"
#include "platform/status.h"

namespace quorvex::lexicon {

// The check options, as the application settings give them.
struct CheckOptions {
  bool english = false;      // misspelt English words
  bool user_errors = false;  // the user's wrong words (apr\user.cuo, apr\qslsug.usr)
  int speed = 1;             // 0 quick: tables only; 1 normal; 2 strict
  bool wording = false;      // the wording table
  bool variants = false;     // variant and traditional forms
  bool leader = false;       // leaders named without their title (apr\title.dat)
  int prof_type = 0;         // 0 all subject areas, 1-19 one area, 20+ the add-on lexicon of that number
  std::string user_lib;      // stored path of the attached user lexicon; "...user.xxx" = none
};

constexpr size_t kMaxWordBytes = 31;
constexpr size_t kMaxSuggestions = 5;

struct Finding {
  int char_pos = 0;    // characters before the word (loose rule)
  int mark_class = 0;  // kClassError or kClassSuspect
  std::string word;    // the text's own bytes there, at most 31, whole characters
  std::vector<std::string> suggestions;  // at most 5, best first, each at most 31 bytes
  double score = 0;    // for slips: how much likelier the correction reads (nats); else 0
};

class LexiconEngine {
 public:
  LexiconEngine();
  ~LexiconEngine();

  // Loads cz\words.lex, cz\english.lex, cz\punct.lex and the word model cz\zh_CN.lm of the
  // program folder. Each file that
  // is missing or damaged is reported (the message names it) and left out; the engine works
  // with the others. Returns the first failure, every failure is in load_messages().
  Status Load(const std::string& program_folder);
  const std::vector<std::string>& load_messages() const { return messages_; }
  const std::string& program_folder() const { return folder_; }

  // Findings of one segment text (GBK), in text order, never overlapping.
  std::vector<Finding> Check(std::string_view text, const CheckOptions& options);
  // The findings of many segment texts, each as Check gives them, the texts checked side by
  // side on up to `max_threads` threads (0: as many as the machine has cores, at most
  // kMaxCheckThreads). The caller waits for all of them.
  static constexpr size_t kMaxCheckThreads = 4;
  std::vector<std::vector<Finding>> CheckMany(const std::vector<std::string_view>& texts, const CheckOptions& options,
                                              size_t max_threads = 0);
  // The words of a text by maximum probability: Chinese words, English words and numbers,
  // without blanks and punctuation; each at most 31 bytes.
  std::vector<std::string> Split(std::string_view text);
  // Corrections for a selected text, best first (at most 5).
  std::vector<std::string> Suggest(std::string_view text);

  bool PunctPairAllowed(std::string_view pair) const;
  // The user's files as they are now (read again if they changed): a number that goes up
  // whenever they are read again, so that findings made before can be told apart.
  uint64_t UserFilesGeneration(const CheckOptions& options);

  // Parts for tests, tools and benchmarks.
  WordLexicon& words() { return *words_; }
  Status LoadEnglishImage(std::string bytes, const std::string& name) { return english_.LoadImage(std::move(bytes), name); }
  Status LoadPunctImage(std::string bytes, const std::string& name);
  WordModel& model() { return model_; }
  void SetProgramFolder(const std::string& folder) { folder_ = folder; }

 private:
  void RefreshUser(const CheckOptions& options);
  SplitOptions MakeSplitOptions(const CheckOptions& options) const;
  // What a check changes as it goes (the split, the memories of the slips and of the judge):
  // one per thread that checks.
  struct Scratch {
    RunSplit split;
    SlipFinder slips;
    ModelJudge judge;
  };
  struct Worker {
    Scratch scratch;
    WordModel model;  // shares model_
  };
  std::vector<Finding> CheckWith(Scratch& scratch, WordModel& model, std::string_view text,
                                 const CheckOptions& options) const;
  void JudgeRun(Scratch& scratch, WordModel& model, const HanziRun& run, const CheckOptions& options,
                std::vector<Candidate>* out) const;
  std::string Traditional(std::string_view word) const;

  std::string folder_;
  std::vector<std::string> messages_;
  std::unique_ptr<WordLexicon> words_;
  EnglishWords english_;
  PunctPairs pairs_;
  UserFiles user_files_;
  CheckOptions last_options_;
  Scratch main_;
  WordModel model_;
  std::vector<std::unique_ptr<Worker>> workers_;
};

// True when the file at `path` can serve as a source text: a readable regular file whose
// first 4096 bytes hold no zero byte (text, not a binary or UTF-16 file).
bool IsSourceTextFile(const std::string& path);

}  // namespace quorvex::lexicon
