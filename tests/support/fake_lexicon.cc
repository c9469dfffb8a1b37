/*
 * Finds listed words in GBK text with a plain left-to-right scan, so a test can predict the
 * findings. Tests first fill the word, split and pair lists; CheckText then returns the script
 * made for exactly that text, or scans for the listed words minus those in the user file.
 * CheckText and SplitWords step by whole characters, so a match does not begin on the second byte
 * of a character.
 */
#include "tests/support/fake_lexicon.h"

#include "platform/file_io.h"
#include "platform/gbk.h"

namespace quorvex::testing {

namespace {

size_t CharLen(std::string_view t, size_t i) { return gbk::CharLengthLoose(t, i); }

// An empty path or a failed read gives no words, so the check then leaves nothing out. A last line
// without a line feed still counts: "a\r\nb" gives a and b.
std::set<std::string> ReadUserWords(const std::string& path) {
  std::set<std::string> words;
  std::string bytes;
  if (path.empty() || !ReadFileToString(path, &bytes).ok()) return words;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) words.insert(line);
    start = end + 1;
  }
  return words;
}

}  // namespace

FakeLexicon::FakeLexicon() {
  // Full-width punctuation (GBK rows A1 and A3) and ASCII punctuation.
  const char* gbk_punct[] = {"\xA3\xAC", "\xA1\xA3", "\xA1\xA2", "\xA3\xBB", "\xA3\xBA", "\xA3\xBF", "\xA3\xA1",
                             "\xA1\xB0", "\xA1\xB1", "\xA1\xAE", "\xA1\xAF", "\xA3\xA8", "\xA3\xA9", "\xA1\xB6",
                             "\xA1\xB7", "\xA1\xAD", "\xA1\xAA", "\xA1\xB2", "\xA1\xB3", "\xA1\xBE", "\xA1\xBF",
                             "\xA1\xA4"};
  for (const char* p : gbk_punct) punct_.insert(p);
  for (char c : std::string(",.;:?!()[]{}\"'")) punct_.insert(std::string(1, c));
  const char* pairs[] = {"\xA3\xAC\xA1\xA3", "\xA3\xAC\xA3\xAC", "\xA1\xA3\xA3\xAC", "\xA1\xA2\xA3\xAC",
                         "\xA3\xBB\xA1\xA3", "\xA3\xBA\xA3\xAC", "\xA3\xBF\xA3\xAC"};
  for (const char* p : pairs) forbidden_.insert(p);
}

// Adding the same word again replaces its class and suggestions.
void FakeLexicon::AddWord(const std::string& word, int cls, std::vector<std::string> suggestions) {
  if (suggestions.size() > lexicon::kMaxSuggestions) suggestions.resize(lexicon::kMaxSuggestions);
  words_[word] = Entry{cls, std::move(suggestions)};
}

void FakeLexicon::Script(const std::string& text, std::vector<lexicon::Finding> findings) {
  scripted_[text] = std::move(findings);
}

void FakeLexicon::AddSplitWord(const std::string& word) { split_words_.insert(word); }

std::vector<lexicon::Finding> FakeLexicon::CheckText(const std::string& text, const LexiconCheckOptions& options) {
  ++check_calls_;
  checked_.push_back(text);
  last_options_ = options;
  // The call is already recorded here, so scripted texts count as checks too. A script is returned
  // as it stands, without the user words being taken out.
  auto scripted = scripted_.find(text);
  if (scripted != scripted_.end()) return scripted->second;

  const std::set<std::string> user = ReadUserWords(user_lib_);
  std::vector<lexicon::Finding> out;
  int char_pos = 0;
  // i counts bytes and char_pos counts characters: after one ASCII and one two-byte character, i
  // is 3 and char_pos is 2. After a match the inner loop stops on the word's last character,
  // because this header steps once more.
  for (size_t i = 0; i < text.size(); i += CharLen(text, i), ++char_pos) {
    const std::pair<const std::string, Entry>* match = nullptr;
    for (const auto& entry : words_) {
      const std::string& w = entry.first;
      // A user word is passed over alone: a shorter listed word at the same place can still match.
      if (text.compare(i, w.size(), w) != 0 || user.count(w)) continue;
      if (!match || w.size() > match->first.size()) match = &entry;
    }
    if (!match) continue;
    lexicon::Finding f;
    f.char_pos = char_pos;
    f.mark_class = match->second.cls;
    f.word = match->first;
    f.suggestions = match->second.sugg;
    out.push_back(f);
    // Findings never overlap: go on after the word's characters.
    const size_t end = i + match->first.size();
    while (i + CharLen(text, i) < end) i += CharLen(text, i), ++char_pos;
  }
  return out;
}

std::vector<std::string> FakeLexicon::SplitWords(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t best = 0;
    for (const std::string& w : split_words_) {
      if (w.size() > best && text.compare(i, w.size(), w) == 0) best = w.size();
    }
    if (best == 0) best = CharLen(text, i);
    std::string word = text.substr(i, best);
    // IsPunct looks at the first character only, so a known word that begins with punctuation is
    // dropped as well.
    if (!IsPunct(word) && word != " ") out.push_back(word);
    i += best;
  }
  return out;
}

bool FakeLexicon::IsPunct(std::string_view character) {
  if (character.empty()) return false;
  return punct_.count(std::string(character.substr(0, CharLen(character, 0)))) > 0;
}

bool FakeLexicon::PunctPairAllowed(std::string_view pair) { return forbidden_.count(std::string(pair)) == 0; }

}  // namespace quorvex::testing
