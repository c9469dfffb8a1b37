#include "lexicon/english_words.h"

#include "lexicon/lexicon_engine.h"
#include "lexicon/lexicon_sections.h"
#include "platform/gbk.h"

namespace quorvex::lexicon {

EnglishWords::EnglishWords() = default;
EnglishWords::~EnglishWords() = default;

void EnglishWords::Clear() {
  file_.reset();
  trie_ = CharTrie();
}

Status EnglishWords::LoadImage(std::string bytes, const std::string& name) {
  auto file = std::make_unique<LexiconFile>();
  Status st = LexiconFile::Parse(std::move(bytes), name, file.get());
  if (!st.ok()) return st;
  std::string_view body = file->Section(kTagEnglishTrie);
  if (body.empty()) return Status::Error("lexicon file " + name + ": English word trie missing");
  CharTrie trie;
  if (!(st = trie.Attach(body, name)).ok()) return st;
  file_ = std::move(file);
  trie_ = trie;
  return Status::Ok();
}

bool EnglishWords::Contains(std::string_view lower) const {
  if (!file_) return true;  // no word list: nothing is misspelt
  uint32_t id;
  return trie_.Find(lower, &id);
}

std::vector<std::string> EnglishWords::Fixes(std::string_view w) const {
  std::vector<std::string> out;
  auto add = [&](const std::string& c) {
    if (out.size() >= kMaxSuggestions || c.empty() || !Contains(c)) return;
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

void EnglishWords::Judge(const std::vector<TextChar>& chars, int speed, const WordSet& user,
                         std::vector<Candidate>* out) const {
  if (!file_) return;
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
    if (!lower && !(capital && speed >= 2)) continue;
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
    if (Contains(lw)) continue;
    if (user.Contains(w) || user.Contains(lw)) continue;
    // A blank the page reader put inside a word: the word joined across it is no slip.
    if (s >= 2 && chars[s - 1].code == ' ' && letters_at(s - 2)) {
      size_t p = s - 1;
      while (p > 0 && letters_at(p - 1)) --p;
      if (Contains(gbk::FoldCase(word_text(p, s - 1) + w))) continue;
    }
    if (e + 1 < chars.size() && chars[e].code == ' ' && letters_at(e + 1)) {
      size_t q = e + 1;
      while (letters_at(q)) ++q;
      if (Contains(gbk::FoldCase(w + word_text(e + 1, q)))) continue;
    }
    // English standing alone among Chinese is mostly a name or a technical term (a command, a
    // product); a slip is judged only inside English prose: at least two more words of the
    // list in the same stretch of English text. Strict checks judge every word.
    if (speed < 2) {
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
        if (q - k >= 2 && Contains(gbk::FoldCase(word_text(k, q)))) ++known;
        k = q;
      }
      if (known < 2) continue;
    }
    std::vector<std::string> fixes = Fixes(lw);
    if (fixes.empty() && speed < 2) continue;
    if (capital)
      for (auto& f : fixes) f[0] = static_cast<char>(f[0] - 'a' + 'A');
    out->push_back({s, e, kClassSuspect, kPrioEnglish, 0, fixes});
  }
}

}  // namespace quorvex::lexicon
