// The language-model judge of speeds 1 and 2: it weighs changes of one character by how much
// likelier the word model finds the sentence after the change, both read the model's own way.
//   - Real-word errors: at every word, the characters that writers are known to put for one
//     another (the lexicon's confusion table: 的/地, 在/再 ...), each change priced by how
//     rarely it was made; at single characters the model finds unlikely, the frequent
//     characters of the same reading and of similar shape. A change is proposed when the
//     model's gain passes its price and a margin, its suggestions ranked by the gain.
//   - Slips that the lexicon's counts proposed are weighed again: a suggestion that the model
//     does not find likelier in its sentence is dropped, the rest ranked by the model.
// Gains are log10 probabilities of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/candidate.h"
#include "lexicon/slip_finder.h"
#include "lexicon/text_model.h"
#include "lexicon/word_lexicon.h"
#include "lexicon/word_model.h"
#include "lexicon/word_splitter.h"

namespace quorvex::lexicon {

class ModelJudge {
 public:
  // `slips_from`: index in *out of the first slip proposal of this run (those are weighed
  // again); the judge appends its own proposals.
  void Judge(const WordLexicon& lex, WordModel& model, const HanziRun& run,
             const RunSplit& split, int speed, size_t slips_from, std::vector<Candidate>* out);
  // Forgets what depends on the lexicon (it changed).
  void Reset();

 private:
  // Gain (log10) of putting `replacement` (GBK, as many characters as [s, e)) in place of
  // the characters [s, e) of the run: both texts are read the way the model finds likeliest,
  // from a few characters before the change to a few after it.
  double Gain(const WordLexicon& lex, WordModel& model, size_t s, size_t e, std::string_view replacement);
  // The model's likeliest reading of `text` (the run's characters from `from` on, with the
  // characters [cs, ce) of the run changed) as words of the model or single characters (over
  // the changed characters, words of the lexicon that the model knows),
  // starting in `start`: its log10 probability. Only the best reading up to each position is
  // kept (dp_, dp_state_).
  double PathScore(const WordLexicon& lex, WordModel& model, std::string_view text, size_t from, size_t cs, size_t ce,
                   const WordModel::State& start);
  // Starts the model's likeliest reading of the run (run_best_, run_state_), read so far up
  // to no character; ReadRunUpTo reads it on until run_best_[0..upto] and run_state_[0..upto]
  // are final (the model's index of every piece of the run that starts before `upto` in
  // run_words_).
  void BeginRun(const RunSplit& split, WordModel& model);
  void ReadRunUpTo(WordModel& model, size_t upto);
  // Frequent characters of the same reading as `code`, likeliest first.
  const std::vector<uint16_t>& SameReading(const WordLexicon& lex, uint16_t code);
  uint32_t IndexOf(const WordLexicon& lex, WordModel& model, const Edge& e, std::string_view word);

  // The run as judged: its bytes, the model's index and score of each word of the lexicon's
  // split, the state of the model's likeliest reading at each character.
  std::string_view bytes_;
  std::vector<uint32_t> index_;
  std::vector<float> scores_;
  std::vector<WordModel::State> run_state_;
  std::vector<double> run_best_;
  std::string text_;
  std::vector<uint16_t> codes_, text_codes_;
  // Per character of the run, kSpanSlots model indexes: of the piece of 1, 2 ... characters
  // that starts there.
  static constexpr size_t kMaxModelWordChars = 4;
  static constexpr size_t kSpanSlots = kMaxModelWordChars;
  std::vector<uint32_t> run_words_;
  const RunSplit* split_ = nullptr;
  size_t run_done_ = 0;
  std::vector<double> dp_, old_dp_;
  std::vector<WordModel::State> dp_state_, old_dp_state_;
  // The window last read without the change, and its score.
  size_t old_from_ = SIZE_MAX, old_to_ = SIZE_MAX;
  double old_score_ = 0;

  bool readings_built_ = false;
  std::vector<std::vector<uint16_t>> by_syllable_;
  std::vector<std::vector<uint16_t>> same_cache_;
  std::vector<uint8_t> same_done_;
};

}  // namespace quorvex::lexicon
