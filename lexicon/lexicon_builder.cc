/*
 * Turns authored tables, a counted word list and a reading dictionary into the binary lexicons and
 * the two cz library files. Text comes in as UTF-8 and is converted to GBK early, and the GBK
 * bytes are then the keys that join frequencies, flags and readings. BuildLexicons works in stages
 * that feed one another: frequencies, flagged entries, readings, the reading index, the search for
 * slips, and then the trie, whose key ids the cost, flag and context sections use. The stages
 * share freq, flags and not_plain, so their order matters. The helpers before it split tables and
 * lay out single sections.
 */
#include "lexicon/lexicon_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include "lexicon/char_trie.h"
#include "lexicon/context_table.h"
#include "lexicon/lexicon_file.h"
#include "lexicon/lexicon_sections.h"
#include "lexicon/punctuation.h"
#include "lexicon/record_cipher.h"
#include "lexicon/text_model.h"
#include "platform/coding.h"
#include "platform/gbk.h"

namespace quorvex::lexicon {
namespace {

// Frequency given to words that only the authored tables hold.
constexpr double kTableWordFreq = 30;
// Frequency of a current word of general prose the word counts lack (a common word's).
constexpr double kModernWordFreq = 1000;
// Only frequent words are offered as corrections of a slip: a correction to a rare word is
// as likely to be a rare word the lexicon lacks. The longer the word, the more its other
// characters already vouch for it: two characters need about 5 in a million, three about
// 1 in a million, four (idioms) 1 in six million.
double MinTargetFreq(size_t chars) { return chars <= 2 ? 300 : chars == 3 ? 50 : 10; }
// Costs are natural logarithms of total over frequency, so 12 is the cost of a word seen about
// once in 163,000. It goes only to subject entries that no other table has priced.
constexpr double kSubjectCost = 12.0;
// Added to the cost of the right form, so a wrong form costs as much as a word about 55 times
// rarer than its correction (e to the 4th).
constexpr double kWrongExtraCost = 4.0;
// Together these three ask that a word seen f times, f at most 5, have a near neighbour seen at
// least max(100, 50 * f) times: 100 for f = 1 or 2, 250 for f = 5.
constexpr double kDubiousFreq = 5;
constexpr double kDubiousRatio = 50;
constexpr double kDubiousMinTarget = 100;
// Characters written for another: at most this many intended characters each, and the
// occurrences of the written character counted this many more (few occurrences say little).
constexpr size_t kMaxConfusions = 8;
// With 5 slips in 5 occurrences the share is 5 / 25 and the price 70, not 0; with 500 in 500 it is
// 500 / 520 and the price 2.
constexpr double kConfusionSmoothing = 20;

struct Line {
  std::vector<std::string> fields;  // UTF-8
};

// Lines of an authored table: '#' starts a comment line, blank lines are skipped, fields are
// separated by TAB (or, where `blanks` is set, by runs of blanks).
std::vector<Line> TableLines(const std::string& text, bool blanks = false) {
  std::vector<Line> out;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    // getline leaves the CR of a CRLF line end, which would otherwise become part of the last
    // field.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t a = raw.find_first_not_of(" \t");
    if (a == std::string::npos || raw[a] == '#') continue;
    Line line;
    std::string cur;
    for (char c : raw) {
      if (c == '\t' || (blanks && c == ' ')) {
        // Between TABs an empty field is kept, so later columns keep their numbers: a, TAB, TAB, b
        // gives three fields with an empty one in the middle.
        if (!cur.empty() || !blanks) line.fields.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    // The last field is pushed even when empty, so a line has at least one field. Callers rely on
    // this when they read fields[0] without a size check; higher fields need one.
    line.fields.push_back(cur);
    for (auto& f : line.fields) {
      size_t s = f.find_first_not_of(' '), e = f.find_last_not_of(' ');
      f = s == std::string::npos ? std::string() : f.substr(s, e - s + 1);
    }
    out.push_back(std::move(line));
  }
  return out;
}

// An empty field counts as a failure, which keeps empty keys out of the maps filled below.
bool ToGbk(const std::string& utf8, std::string* out) { return !utf8.empty() && gbk::FromUtf8(utf8, out).ok(); }

// An odd length means that a single-byte character is among them. Callers check this before they
// step through a word two bytes at a time.
bool AllHanzi(const std::string& g) {
  if (g.empty() || g.size() % 2) return false;
  for (size_t i = 0; i < g.size(); i += 2)
    if (ClassOf(CharCode(std::string_view(g).substr(i, 2))) != CharClass::kHanzi) return false;
  return true;
}

// Stores a cost in hundredths: 9.21 becomes 921. A frequency above the total gives a negative
// cost, which is raised to 0, and the upper bound keeps a real cost below the marker kNotAWord.
uint16_t CentiNats(double cost) {
  long v = std::lround(std::clamp(cost, 0.0, 300.0) * 100);
  return static_cast<uint16_t>(std::min<long>(v, kNotAWord - 1));
}

// What the tables say of one word, merged over all of them. has_cost is kept apart because 0 is a
// real cost, so the cost alone can't show whether a table has set it.
struct FlagEntry {
  uint32_t kinds = 0;
  uint32_t subjects = 0;
  std::vector<std::string> suggestions;
  double cost = 0;
  bool has_cost = false;
};

// A character map section from a map of character value -> values (in order).
// The plain words of two two-byte characters (lexicon/lexicon_sections.h, kTagWordPairs).
std::string WordPairSection(const std::vector<std::string>& keys, const std::vector<uint32_t>& ids,
                            const std::vector<uint16_t>& costs) {
  std::vector<std::pair<uint16_t, uint16_t>> pairs;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& k = keys[i];
    if (k.size() != 4 || static_cast<unsigned char>(k[0]) < 0x80 || static_cast<unsigned char>(k[2]) < 0x80) continue;
    // The field may also carry kFlaggedBit, so that is masked off before the comparison. A flagged
    // word that has a cost of its own still counts as a plain pair.
    if (ids[i] == CharTrie::kNoKey || (costs[ids[i]] & kCostMask) == kNotAWord) continue;
    pairs.emplace_back(CharCode(std::string_view(k).substr(0, 2)), CharCode(std::string_view(k).substr(2, 2)));
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  std::string s;
  PutU32(&s, static_cast<uint32_t>(pairs.size()));
  size_t at = 0;
  // The entry for a character is the number of pairs whose first character is lower, so its second
  // characters lie between its own entry and the next one. The extra entry for 0x10000 closes the
  // range of 0xFFFF and is why the counter is wider than 16 bits.
  for (uint32_t first = kCharMapBase; first <= 0x10000; ++first) {
    while (at < pairs.size() && pairs[at].first < first) ++at;
    PutU32(&s, static_cast<uint32_t>(at));
  }
  for (const auto& p : pairs) PutU16(&s, p.second);
  return s;
}

// Writes the number of values, one index entry per character and then the lists end to end. An
// entry holds the list's start above its low byte and the length in that byte: a list of 3 after
// 10 earlier values gives 10 * 256 + 3 = 2563. An entry of 0 means no list, since a stored one has
// at least one value. The length byte is also why lists are cut at 255.
std::string CharMapSection(const std::map<uint16_t, std::vector<uint16_t>>& m) {
  std::vector<uint32_t> index(kCharMapEntries, 0);
  std::string values;
  uint32_t count = 0;
  for (const auto& [code, list] : m) {
    if (code < kCharMapBase || list.empty()) continue;
    size_t n = std::min<size_t>(list.size(), 255);
    index[code - kCharMapBase] = count << 8 | static_cast<uint32_t>(n);
    for (size_t i = 0; i < n; ++i) PutU16(&values, list[i]);
    count += static_cast<uint32_t>(n);
  }
  std::string s;
  PutU32(&s, count);
  for (uint32_t e : index) PutU32(&s, e);
  return s + values;
}

// The parts of speech of the words (numbered in the order of their names from 1; 0 for a word
// without one) and the neighbours of the characters written for one another, from the rows
// of contexts.tsv. Both are left empty when the table has no rows.
void ContextSections(const std::string& table, const std::unordered_map<std::string, std::string>& word_tags,
                     const std::unordered_map<std::string, uint32_t>& id_of, size_t key_count, std::string* tags_out,
                     std::string* contexts_out, std::vector<std::string>* notes) {
  std::vector<uint16_t> chars;
  std::vector<uint32_t> totals;
  std::vector<std::tuple<uint32_t, uint16_t, uint16_t>> records;
  std::set<std::string> names;
  for (const auto& [w, t] : word_tags) names.insert(t);
  // The set yields names in sorted order, so the numbers don't depend on the hash order of
  // word_tags. Numbering stops below kEdgeTag; names past that get no number, rows that use them
  // are skipped and their words keep kNoTag.
  std::map<std::string, uint8_t> tag_number;
  for (const auto& t : names)
    if (tag_number.size() + 1 < ContextTable::kEdgeTag) tag_number.emplace(t, static_cast<uint8_t>(tag_number.size() + 1));
  size_t skipped = 0;
  // A row holds the side, the neighbour, the character and a count. Shorter rows are passed over
  // without being counted as skipped.
  for (const auto& l : TableLines(table)) {
    if (l.fields.size() < 4) continue;
    std::string c;
    long n = std::atol(l.fields[3].c_str());
    if (!ToGbk(l.fields[2], &c) || c.size() != 2 || n <= 0) { ++skipped; continue; }
    const uint16_t code = CharCode(c);
    // Records store the character's position in chars, not its code. totals grows in step with
    // chars, so one position serves both.
    size_t ch = std::find(chars.begin(), chars.end(), code) - chars.begin();
    if (ch == chars.size()) {
      chars.push_back(code);
      totals.push_back(0);
    }
    const std::string& side = l.fields[0];
    const std::string& key = l.fields[1];
    // A row of this kind adds to the character's total, and its second field isn't read.
    if (side == "*") {
      totals[ch] += static_cast<uint32_t>(n);
      continue;
    }
    if (side != "<" && side != ">") { ++skipped; continue; }
    // k packs the side, the tag bit and a tag number or word id into one number, so sorting the
    // records by k puts those of the same neighbour side by side.
    uint32_t k = side == ">" ? ContextTable::kAfter : ContextTable::kBefore;
    if (!key.empty() && key[0] == '#') {
      std::string name = key.substr(1);
      auto it = tag_number.find(name);
      uint8_t t = name == "^" ? ContextTable::kEdgeTag : name == "?" ? ContextTable::kNoTag
                  : it != tag_number.end() ? it->second : ContextTable::kNoTag;
      // Without this check a tag name that has no number would be recorded as kNoTag and mixed
      // with the counts of untagged neighbours.
      if (name != "^" && name != "?" && it == tag_number.end()) { ++skipped; continue; }
      k |= ContextTable::kTagBit | t;
    } else {
      std::string g;
      auto it = ToGbk(key, &g) ? id_of.find(g) : id_of.end();
      if (it == id_of.end()) { ++skipped; continue; }
      k |= it->second & ContextTable::kValueMask;
    }
    // A neighbour count above 65535 is stored as 65535, while the totals keep 32 bits.
    records.emplace_back(k, static_cast<uint16_t>(ch), static_cast<uint16_t>(std::min<long>(n, 0xFFFF)));
  }
  if (chars.empty()) return;
  std::sort(records.begin(), records.end());
  std::string& s = *contexts_out;
  PutU32(&s, static_cast<uint32_t>(chars.size()));
  for (uint16_t c : chars) PutU16(&s, c);
  // Pads an odd number of two-byte codes so that the totals start on a multiple of four: with 3
  // characters, 4 + 6 + 2 = 12.
  if (chars.size() % 2) PutU16(&s, 0);
  for (uint32_t t : totals) PutU32(&s, t);
  PutU32(&s, static_cast<uint32_t>(records.size()));
  for (const auto& [k, ch, n] : records) {
    PutU32(&s, k);
    PutU16(&s, ch);
    PutU16(&s, n);
  }
  // One byte per trie key, addressed by key id. Words without an id or without a numbered tag
  // leave the byte at kNoTag.
  tags_out->assign(key_count, static_cast<char>(ContextTable::kNoTag));
  for (const auto& [w, t] : word_tags) {
    auto id = id_of.find(w);
    auto number = tag_number.find(t);
    if (id != id_of.end() && number != tag_number.end() && id->second < key_count) (*tags_out)[id->second] = static_cast<char>(number->second);
  }
  notes->push_back("contexts: " + std::to_string(chars.size()) + " characters, " + std::to_string(records.size()) +
                   " neighbours (" + std::to_string(skipped) + " rows skipped), " + std::to_string(tag_number.size()) +
                   " parts of speech");
}

}  // namespace

// Stops at the first stage that fails and returns its status. By then some outputs may be filled
// already, for instance words_lex when the punctuation rules are rejected, so the whole of `out`
// counts only when the status is ok. src.subjects is read at positions 1 to 19.
Status BuildLexicons(const BuildSources& src, BuildOutput* out) {
  // --- words and their frequencies ------------------------------------------------------
  std::unordered_map<std::string, double> freq;
  std::unordered_map<std::string, std::string> word_tags;
  std::vector<std::string> tagged_idioms;
  double total = 0;
  size_t skipped = 0;
  {
    std::istringstream in(src.jieba);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      std::string word, tag;
      double f = 0;
      // A line without a positive count is dropped, as the cost divides by the frequency.
      if (!(ls >> word >> f) || f <= 0) continue;
      ls >> tag;
      std::string g;
      if (!ToGbk(word, &g)) { ++skipped; continue; }
      // Entries that come to the same GBK bytes add up their counts, but the first part of speech
      // seen for them stays.
      freq[g] += f;
      total += f;
      if (!tag.empty()) word_tags.emplace(g, tag);
      if (tag == "i" && g.size() == 8) tagged_idioms.push_back(g);
    }
  }
  // From here the total is fixed. Words added later with an assumed frequency don't raise it, so
  // costs worked out in different stages stay comparable. The 1 keeps the logarithm finite when
  // the word list is empty.
  if (total <= 0) total = 1;
  out->notes.push_back("words: " + std::to_string(freq.size()) + " (" + std::to_string(skipped) + " without a GBK form)");
  // With a total of 1,000,000, a word seen 100 times costs ln 10,000 = 9.21.
  auto cost_of = [&](double f) { return std::log(total / f); };
  auto word_cost = [&](const std::string& g, double fallback_freq) {
    auto it = freq.find(g);
    return cost_of(it != freq.end() ? it->second : fallback_freq);
  };

  size_t modern = 0;
  for (const auto& l : TableLines(src.modern_words)) {
    std::string g;
    // A word that the word list has counted keeps its count. One added here, at 1000, passes
    // MinTargetFreq at any length and so can become a correction.
    if (ToGbk(l.fields[0], &g) && AllHanzi(g) && !freq.count(g)) {
      freq[g] = kModernWordFreq;
      ++modern;
    }
  }
  out->notes.push_back("current words added: " + std::to_string(modern));

  // --- idioms ------------------------------------------------------------------------------
  std::vector<std::string> idioms;
  for (const auto& l : TableLines(src.idioms)) {
    std::string g;
    if (ToGbk(l.fields[0], &g) && AllHanzi(g)) idioms.push_back(g);
  }
  // Without an idiom table, the four-character words that the word list tags as idioms take its
  // place, here and in cy.lib.
  if (idioms.empty()) idioms = tagged_idioms;
  // At 30 an added idiom of four characters passes the limit of 10 for corrections, while a table
  // word of two characters (300) or three (50) doesn't.
  for (const auto& g : idioms)
    if (!freq.count(g)) freq[g] = kTableWordFreq;

  // --- flagged entries -----------------------------------------------------------------------
  std::map<std::string, FlagEntry> flags;
  // Words that must not pass as plain ones: the wrong words, and later the slips found in the word
  // list. They stay in the trie but get kNotAWord as their cost, and the reading index leaves them
  // out.
  std::set<std::string> not_plain;
  size_t wrong_count = 0;
  for (const auto& l : TableLines(src.wrong_words)) {
    if (l.fields.size() < 2) continue;
    std::string w;
    if (!ToGbk(l.fields[0], &w)) continue;
    FlagEntry& fe = flags[w];
    fe.kinds |= kFlagWrong;
    std::string rest = l.fields[1];
    double best = 1e9;
    size_t start = 0;
    // The split is done on the UTF-8 text, where the bar byte can't be part of a longer character.
    // In GBK it can be a character's second byte.
    while (start <= rest.size()) {
      size_t bar = rest.find('|', start);
      std::string s = rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      std::string g;
      if (ToGbk(s, &g) && g != w) {
        fe.suggestions.push_back(g);
        // The price is taken before the next line adds the suggestion to freq, so a suggestion not
        // yet known is priced as if seen 100 times and not 30.
        best = std::min(best, word_cost(g, 100));
        if (!freq.count(g) && AllHanzi(g)) freq[g] = kTableWordFreq;
      }
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    // No suggestion could be used, so the entry is priced as if its right form had been seen 100
    // times.
    if (best > 1e8) best = cost_of(100);
    fe.cost = best + kWrongExtraCost;
    fe.has_cost = true;
    not_plain.insert(w);
    ++wrong_count;
  }
  for (const auto& l : TableLines(src.variants)) {
    if (l.fields.size() < 2) continue;
    std::string v, r;
    if (!ToGbk(l.fields[0], &v) || !ToGbk(l.fields[1], &r) || v == r) continue;
    FlagEntry& fe = flags[v];
    // The wrong-word table wins over this one. Unlike a wrong word, a variant isn't put in
    // not_plain: if freq holds it, it keeps its cost as a word beside the flag.
    if (fe.kinds & kFlagWrong) continue;
    fe.kinds |= kFlagVariant;
    fe.suggestions.push_back(r);
    if (!fe.has_cost) {
      fe.cost = word_cost(r, 100) + kWrongExtraCost;
      fe.has_cost = true;
    }
  }
  for (const auto& l : TableLines(src.rname)) {
    if (l.fields.size() < 2) continue;
    std::string v, r;
    if (!ToGbk(l.fields[0], &v) || !ToGbk(l.fields[1], &r) || v == r) continue;
    FlagEntry& fe = flags[v];
    if (fe.kinds & kFlagWrong) continue;
    fe.kinds |= kFlagRname;
    // The form from this table goes before suggestions from the variants, and the cost of 0
    // replaces theirs. Setting has_cost keeps the subject stage from raising it to kSubjectCost.
    fe.suggestions.insert(fe.suggestions.begin(), r);
    fe.cost = 0;
    fe.has_cost = true;
  }
  for (int n = 1; n <= 19; ++n)
    for (const auto& l : TableLines(src.subjects[n])) {
      std::string g;
      if (!ToGbk(l.fields[0], &g)) continue;
      FlagEntry& fe = flags[g];
      fe.kinds |= kFlagSubject;
      // Table n sets bit n, so a word in tables 1 and 3 gets 2 + 8 = 10. The subject flag is added
      // to entries of the other tables too, but the cost only where none is set.
      fe.subjects |= 1u << n;
      if (!fe.has_cost) {
        fe.cost = kSubjectCost;
        fe.has_cost = true;
      }
    }
  out->notes.push_back("wrong words: " + std::to_string(wrong_count) + ", flagged entries: " + std::to_string(flags.size()));

  // --- readings --------------------------------------------------------------------------------
  std::map<std::string, uint16_t> syllable_ids;
  std::map<uint16_t, std::vector<std::pair<double, std::string>>> char_readings;
  std::unordered_map<std::string, std::vector<std::vector<std::string>>> word_readings;
  {
    std::istringstream in(src.rime);
    std::string line;
    // When the text has a header, entries begin after the line of three dots. Without such a line
    // the whole text is read as entries.
    bool body = src.rime.find("\n...") == std::string::npos;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!body) {
        if (line == "...") body = true;
        continue;
      }
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f;
      size_t s = 0;
      while (true) {
        size_t t = line.find('\t', s);
        f.push_back(line.substr(s, t == std::string::npos ? std::string::npos : t - s));
        if (t == std::string::npos) break;
        s = t + 1;
      }
      if (f.size() < 2) continue;
      std::string g;
      if (!ToGbk(f[0], &g) || !AllHanzi(g)) continue;
      std::vector<std::string> syl;
      std::istringstream rs(f[1]);
      for (std::string x; rs >> x;) syl.push_back(x);
      // One syllable per character is required. Later code takes the reading of character i from
      // this list without checking its length.
      if (syl.size() != g.size() / 2) continue;
      // atof stops at the first character that isn't part of a number, so a weight written as 20%
      // reads as 20. A missing weight counts as 0.
      double weight = f.size() >= 3 ? std::atof(f[2].c_str()) : 0;
      if (g.size() == 2) {
        char_readings[CharCode(g)].emplace_back(weight, syl[0]);
      } else {
        word_readings[g].push_back(syl);
      }
      for (const auto& x : syl) syllable_ids.emplace(x, 0);
    }
  }
  uint16_t next_syl = 0;
  // The map runs in name order, so ids follow the sorted syllables. They are known only now that
  // the whole dictionary has been read, which is why the entries were collected as text.
  for (auto& [name, id] : syllable_ids) id = next_syl++;
  // ReadingKey is given these ids to form one key, so they have to fit in kSyllableBits each.
  if (next_syl >= (1u << kSyllableBits)) return Status::Error("too many distinct readings in the rime dictionary");
  std::map<uint16_t, std::vector<uint16_t>> readings;
  std::map<uint16_t, std::string> primary_reading;
  for (auto& [code, list] : char_readings) {
    // Heaviest reading first. The sort is stable, so readings of equal weight keep their order in
    // the dictionary. The order matters because later stages take only the first few.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<uint16_t>& dst = readings[code];
    for (const auto& [w, syl] : list) {
      uint16_t id = syllable_ids[syl];
      if (std::find(dst.begin(), dst.end(), id) == dst.end()) dst.push_back(id);
    }
    primary_reading[code] = list.front().second;
  }

  // --- reading index: frequent words of 2 to 4 characters by their toneless readings -----------
  struct IndexEntry {
    uint64_t key;
    std::string word;
    uint16_t cost;
  };
  std::vector<IndexEntry> index;
  for (const auto& [w, f] : freq) {
    // A length of 4 bytes or more leaves out single characters. The upper limit has to stay within
    // the 8 bytes that the section gives each word below.
    if (f < MinTargetFreq(w.size() / 2) || not_plain.count(w) || w.size() < 4 || w.size() > 2 * kMaxIndexedChars || !AllHanzi(w)) continue;
    std::vector<std::vector<uint16_t>> combos;
    // A word listed in the dictionary is indexed under its own readings. Otherwise they are put
    // together from those of its characters, which may give combinations nobody uses.
    auto wr = word_readings.find(w);
    if (wr != word_readings.end()) {
      for (const auto& syl : wr->second) {
        std::vector<uint16_t> ids;
        for (const auto& x : syl) ids.push_back(syllable_ids[x]);
        combos.push_back(ids);
      }
    } else {
      combos.push_back({});
      for (size_t i = 0; i < w.size(); i += 2) {
        auto r = readings.find(CharCode(std::string_view(w).substr(i, 2)));
        // One character without a reading leaves the word without a key, so it isn't indexed at
        // all.
        if (r == readings.end()) { combos.clear(); break; }
        std::vector<std::vector<uint16_t>> next;
        // At most two readings per character and four combinations per word. With three characters
        // of two readings each, the first two give 11, 12, 21, 22, and the third fills the four
        // places with 111, 112, 121, 122, so the second reading of the first character drops out.
        for (const auto& c : combos)
          for (size_t k = 0; k < std::min<size_t>(r->second.size(), 2) && next.size() < 4; ++k) {
            auto d = c;
            d.push_back(r->second[k]);
            next.push_back(d);
          }
        combos = next;
      }
    }
    for (const auto& c : combos)
      index.push_back({ReadingKey(c.data(), static_cast<int>(c.size())), w, CentiNats(cost_of(f))});
  }
  // Lookups search by key, and under one key the most frequent word comes first. The word as last
  // criterion makes the order independent of the hash order of freq.
  std::sort(index.begin(), index.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return a.key != b.key ? a.key < b.key : a.cost != b.cost ? a.cost < b.cost : a.word < b.word;
  });
  // A word can reach the same key more than once. Its copies have the same cost, so the sort has
  // put them next to each other, as unique needs.
  index.erase(std::unique(index.begin(), index.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return a.key == b.key && a.word == b.word; }), index.end());
  std::string index_section;
  PutU32(&index_section, static_cast<uint32_t>(index.size()));
  // Fills the header to 8 bytes, so that the keys start on a multiple of eight. With n entries the
  // words start at 8 + 8n and the costs at 8 + 16n.
  PutU32(&index_section, 0);
  for (const auto& e : index) {
    PutU32(&index_section, static_cast<uint32_t>(e.key));
    PutU32(&index_section, static_cast<uint32_t>(e.key >> 32));
  }
  for (const auto& e : index) {
    std::string w = e.word;
    // Shorter words are filled with zero bytes, so entry i can be found by multiplication.
    w.resize(8, '\0');
    index_section += w;
  }
  for (const auto& e : index) PutU16(&index_section, e.cost);
  out->notes.push_back("readings: " + std::to_string(readings.size()) + " characters, " +
                       std::to_string(syllable_ids.size()) + " syllables, index " + std::to_string(index.size()));

  // --- similar and traditional characters ------------------------------------------------------
  std::map<uint16_t, std::vector<uint16_t>> similar;
  // Adds one direction only and is called twice per pair. A character takes at most 16
  // look-alikes, the first ones read, so a pair can end up linked one way when one side is full.
  auto link = [&](uint16_t a, uint16_t b) {
    if (a == b || a < kCharMapBase || b < kCharMapBase) return;
    auto& l = similar[a];
    if (std::find(l.begin(), l.end(), b) == l.end() && l.size() < 16) l.push_back(b);
  };
  for (const auto& l : TableLines(src.similar_chars)) {
    if (l.fields.size() < 2) continue;
    std::string a, b;
    if (!ToGbk(l.fields[0], &a) || a.size() != 2) continue;
    // A look-alike without a GBK form is dropped; the rest of the line still counts.
    std::string utf = l.fields[1];
    // Steps through the UTF-8 text by the length its lead byte gives. Each look-alike is linked
    // with the character of the first field, not with the others on the line.
    for (size_t i = 0; i < utf.size();) {
      unsigned char c0 = static_cast<unsigned char>(utf[i]);
      size_t n = c0 >= 0xF0 ? 4 : c0 >= 0xE0 ? 3 : c0 >= 0xC0 ? 2 : 1;
      std::string g;
      if (ToGbk(utf.substr(i, n), &g) && g.size() == 2) {
        link(CharCode(a), CharCode(g));
        link(CharCode(g), CharCode(a));
      }
      i += n;
    }
  }
  std::map<uint16_t, std::vector<uint16_t>> traditional;
  for (const auto& l : TableLines(src.opencc_ts)) {
    if (l.fields.size() < 2) continue;
    std::string t;
    if (!ToGbk(l.fields[0], &t) || t.size() != 2) continue;
    std::istringstream vs(l.fields[1]);
    std::vector<std::string> vals;
    for (std::string v; vs >> v;) vals.push_back(v);
    // A character that is also its own simplified form (乾, 著, 阪) is no traditional form.
    if (vals.empty() || std::find(vals.begin(), vals.end(), l.fields[0]) != vals.end()) continue;
    std::string s;
    // Only the first simplified form listed is used, and only if it is a single two-byte
    // character.
    if (!ToGbk(vals[0], &s) || s.size() != 2 || s == t) continue;
    traditional[CharCode(t)] = {CharCode(s)};
  }
  out->notes.push_back("similar: " + std::to_string(similar.size()) + ", traditional: " + std::to_string(traditional.size()));

  // --- characters written for one another --------------------------------------------------------
  // Per written character, pairs of values: the intended character and the price of the
  // change, -log10 of its share of the written character's occurrences, in hundredths.
  std::map<uint16_t, std::vector<uint16_t>> confusions;
  for (const auto& l : TableLines(src.confusions)) {
    if (l.fields.size() < 4) continue;
    std::string a, b;
    if (!ToGbk(l.fields[0], &a) || a.size() != 2 || !ToGbk(l.fields[1], &b) || b.size() != 2 || a == b) continue;
    double n = std::atof(l.fields[2].c_str()), seen = std::atof(l.fields[3].c_str());
    // Written with negations so that a value that isn't a number is refused as well. Since n is at
    // most seen, the share stays below 1 and the price above 0.
    if (!(n > 0) || !(seen >= n)) continue;
    auto& v = confusions[CharCode(a)];
    // Two values are stored per intended character, so the limit is 16 values. The rows that come
    // first in the table are the ones kept.
    if (v.size() >= 2 * kMaxConfusions) continue;
    // 10 slips in 80 occurrences give 10 / 100, so a price of 1, stored as 100. The logarithm is
    // to base 10 here, so these hundredths aren't the unit of CentiNats.
    double price = -std::log10(n / (seen + kConfusionSmoothing));
    v.push_back(CharCode(b));
    v.push_back(static_cast<uint16_t>(std::lround(std::clamp(price, 0.0, 60.0) * 100)));
  }
  out->notes.push_back("confusions: " + std::to_string(confusions.size()) + " characters");

  // --- dubious entries ---------------------------------------------------------------------
  // The word list was gathered from web text and holds slips of its own with tiny counts
  // (名列前矛 beside 名列前茅). A four-character word (an idiom, fixed in form) seen at most
  // kDubiousFreq times that is one character of the same reading or a similar shape away from
  // one seen kDubiousRatio times as often is taken for such a slip and is no word. Shorter
  // rare words are kept: many are sound words the web text seldom used (所述, 转码).
  size_t dubious = 0;
  {
    // Looks through the run of index entries with this key for a word of the same length that
    // differs in exactly one character and is frequent enough.
    auto index_has = [&](uint64_t key, const std::string& w, double min_freq) {
      auto lo = std::lower_bound(index.begin(), index.end(), key, [](const IndexEntry& e, uint64_t k) { return e.key < k; });
      for (; lo != index.end() && lo->key == key; ++lo) {
        if (lo->word.size() != w.size() || lo->word == w) continue;
        int diffs = 0;
        for (size_t i = 0; i < w.size(); i += 2) diffs += lo->word.compare(i, 2, w, i, 2) != 0;
        auto target = freq.find(lo->word);
        if (diffs == 1 && target != freq.end() && target->second >= min_freq) return true;
      }
      return false;
    };
    // Words marked here were seen at most 5 times while a target needs 100 or more, so none of
    // them can be another's target and the hash order doesn't change the result. They can't be in
    // the reading index either, whose lowest limit is 10.
    for (const auto& [w, f] : freq) {
      if (f > kDubiousFreq || w.size() != 8 || !AllHanzi(w) || not_plain.count(w)) continue;
      double min_freq = std::max(kDubiousMinTarget, f * kDubiousRatio);
      bool slip = false;
      // Starts from one empty combination. The limits are wider than for the index, three readings
      // per character and eight combinations, so that a slip is also found through a less common
      // reading.
      std::vector<std::vector<uint16_t>> combos{{}};
      for (size_t i = 0; i < w.size() && !combos.empty(); i += 2) {
        auto r = readings.find(CharCode(std::string_view(w).substr(i, 2)));
        if (r == readings.end()) { combos.clear(); break; }
        std::vector<std::vector<uint16_t>> next;
        for (const auto& c : combos)
          for (size_t k = 0; k < std::min<size_t>(r->second.size(), 3) && next.size() < 8; ++k) {
            auto d = c;
            d.push_back(r->second[k]);
            next.push_back(d);
          }
        combos = next;
      }
      for (const auto& c : combos)
        if (!slip) slip = index_has(ReadingKey(c.data(), static_cast<int>(c.size())), w, min_freq);
      // Tried only if no neighbour of the same reading was found: each character in turn is
      // replaced by its look-alikes, and the result is looked up as a word.
      for (size_t i = 0; i < w.size() && !slip; i += 2) {
        auto sim = similar.find(CharCode(std::string_view(w).substr(i, 2)));
        if (sim == similar.end()) continue;
        for (uint16_t alt : sim->second) {
          std::string t = w;
          t.replace(i, 2, CodeBytes(alt));
          auto it = freq.find(t);
          if (it != freq.end() && it->second >= min_freq && !not_plain.count(t)) { slip = true; break; }
        }
      }
      if (slip) {
        not_plain.insert(w);
        ++dubious;
      }
    }
  }
  out->notes.push_back("dubious entries left out: " + std::to_string(dubious));

  // --- the word trie -------------------------------------------------------------------------
  std::vector<std::string> keys;
  keys.reserve(freq.size() + flags.size());
  for (const auto& [w, f] : freq) keys.push_back(w);
  // Flagged forms that aren't words need a key too, so that text can match them. Skipping those in
  // freq keeps the keys distinct.
  for (const auto& [w, fe] : flags)
    if (!freq.count(w)) keys.push_back(w);
  std::vector<uint32_t> key_ids;
  std::string trie = BuildCharTrie(keys, &key_ids);
  size_t key_count = 0;
  for (uint32_t id : key_ids)
    if (id != CharTrie::kNoKey) key_count = std::max<size_t>(key_count, id + 1);
  // Addressed by key id, not by position in keys. Flagged forms that freq lacks keep kNotAWord and
  // get only the flag bit.
  std::vector<uint16_t> costs(key_count, kNotAWord);
  // The pointers lead into flags, so that map must not lose entries before the flag section is
  // written.
  std::vector<std::pair<uint32_t, const FlagEntry*>> flag_ids;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& k = keys[i];
    uint32_t id = key_ids[i];
    if (id == CharTrie::kNoKey) continue;
    auto fit = freq.find(k);
    uint16_t c = (fit != freq.end() && !not_plain.count(k)) ? CentiNats(cost_of(fit->second)) : kNotAWord;
    auto flag = flags.find(k);
    if (flag != flags.end()) {
      c |= kFlaggedBit;
      flag_ids.emplace_back(id, &flag->second);
    }
    costs[id] = c;
  }
  std::sort(flag_ids.begin(), flag_ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The trie keeps each key's cost field in its node, for the walks of word splitting.
  SetCharTrieValues(&trie, costs);
  std::string cost_section, flag_section, sugg_section;
  for (uint16_t c : costs) PutU16(&cost_section, c);
  std::unordered_map<std::string, uint32_t> id_of;
  for (size_t i = 0; i < keys.size(); ++i)
    if (key_ids[i] != CharTrie::kNoKey) id_of.emplace(keys[i], key_ids[i]);
  std::string tag_section, context_section;
  ContextSections(src.contexts, word_tags, id_of, key_count, &tag_section, &context_section, &out->notes);
  // Each record takes 24 bytes, in ascending order of key id. The suggestions are joined by bars
  // in a section of their own, and the record gives their offset and length there; a length of 0
  // means none.
  for (const auto& [id, fe] : flag_ids) {
    std::string joined;
    for (const auto& s : fe->suggestions) {
      if (!joined.empty()) joined += '|';
      joined += s;
    }
    PutU32(&flag_section, id);
    PutU32(&flag_section, fe->kinds);
    PutU32(&flag_section, fe->subjects);
    PutU32(&flag_section, static_cast<uint32_t>(sugg_section.size()));
    PutU32(&flag_section, static_cast<uint32_t>(joined.size()));
    PutU16(&flag_section, CentiNats(fe->cost));
    PutU16(&flag_section, 0);
    sugg_section += joined;
  }

  LexiconFileWriter words;
  words.Add(kTagWordTrie, std::move(trie));
  words.Add(kTagWordCosts, cost_section);
  words.Add(kTagFlags, flag_section);
  words.Add(kTagSuggestions, sugg_section);
  words.Add(kTagReadings, CharMapSection(readings));
  words.Add(kTagSimilar, CharMapSection(similar));
  words.Add(kTagTraditional, CharMapSection(traditional));
  words.Add(kTagConfusions, CharMapSection(confusions));
  words.Add(kTagReadingIndex, index_section);
  words.Add(kTagWordPairs, WordPairSection(keys, key_ids, costs));
  // The two sections go in together or not at all, as ContextSections leaves both empty when no
  // row gives a usable character.
  if (!context_section.empty()) {
    words.Add(kTagContexts, std::move(context_section));
    words.Add(kTagWordTags, std::move(tag_section));
  }
  out->words_lex = words.Finish();

  // --- English -----------------------------------------------------------------------------------
  {
    std::set<std::string> english;
    std::istringstream in(src.english);
    for (std::string w; std::getline(in, w);) {
      if (!w.empty() && w.back() == '\r') w.pop_back();
      bool ok = !w.empty();
      // Capitals are lowered in place, so The and the become one entry. A line with anything but
      // letters and apostrophes, such as a digit or hyphen, is dropped whole.
      for (char& c : w) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        ok &= (c >= 'a' && c <= 'z') || c == '\'';
      }
      if (ok) english.insert(w);
    }
    std::vector<uint32_t> ids;
    LexiconFileWriter ef;
    ef.Add(kTagEnglishTrie, BuildCharTrie(std::vector<std::string>(english.begin(), english.end()), &ids));
    out->english_lex = ef.Finish();
    out->notes.push_back("English words: " + std::to_string(english.size()));
  }

  // --- punctuation -------------------------------------------------------------------------------
  {
    PunctPairs pairs;
    Status st = PunctPairs::FromRules(src.punct_rules, &pairs);
    if (!st.ok()) return st;
    LexiconFileWriter pf;
    pf.Add(kTagPunctPairs, pairs.Serialize());
    out->punct_lex = pf.Finish();
    out->notes.push_back("punctuation pairs denied: " + std::to_string(pairs.denied_count()));
  }

  // --- cz\find.lib and cz\cy.lib --------------------------------------------------------------
  {
    std::vector<std::string> units;
    for (const auto& l : TableLines(src.units)) {
      std::string g;
      // Duplicates are dropped with a search through the vector and not a set, so the units keep
      // the order of the table.
      if (ToGbk(l.fields[0], &g) && g.size() <= 251 && std::find(units.begin(), units.end(), g) == units.end())
        units.push_back(g);
    }
    Status st = EncodeFindLib(units, &out->find_lib);
    if (!st.ok()) return st;
    std::vector<IdiomRecord> records;
    std::set<std::string> seen;
    for (const auto& g : idioms) {
      if (g.size() != 8 || !seen.insert(g).second) continue;
      std::string key;
      // The key is made of the first letters of the four readings, so ming lie qian mao gives
      // MLQM. The dictionary's first reading of the whole idiom is preferred, then the heaviest
      // one of the single character.
      auto wr = word_readings.find(g);
      for (size_t i = 0; i < 4; ++i) {
        std::string syl;
        if (wr != word_readings.end()) syl = wr->second.front()[i];
        else if (auto p = primary_reading.find(CharCode(std::string_view(g).substr(2 * i, 2))); p != primary_reading.end()) syl = p->second;
        // A missing reading, or one that doesn't start with a plain small letter, empties the key,
        // and the size check after the loop then leaves the idiom out.
        if (syl.empty() || syl[0] < 'a' || syl[0] > 'z') { key.clear(); break; }
        key += static_cast<char>(syl[0] - 'a' + 'A');
      }
      if (key.size() == 4) records.push_back({key, g});
    }
    // Idioms may share a key; among those the GBK bytes decide, so the order is fixed whatever the
    // order of the source.
    std::sort(records.begin(), records.end(), [](const IdiomRecord& a, const IdiomRecord& b) {
      return a.key != b.key ? a.key < b.key : a.idiom < b.idiom;
    });
    st = EncodeIdiomLib(records, &out->cy_lib);
    if (!st.ok()) return st;
    out->notes.push_back("find.lib entries: " + std::to_string(units.size()) + ", cy.lib idioms: " + std::to_string(records.size()));
  }
  return Status::Ok();
}

}  // namespace quorvex::lexicon
