#include "editor/source_locate_index.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "editor/source_locate.h"

namespace quorvex {

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
inline size_t CharLen(std::string_view s, size_t i) { return (U(s[i]) >= 0x80 && i + 1 < s.size()) ? 2 : 1; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `s` with its one-byte characters folded to lower case (pairs as they are).
std::string LowerOneByte(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size();) {
    const size_t len = CharLen(out, i);
    if (len == 1) out[i] = Lower(out[i]);
    i += len;
  }
  return out;
}

// FindForward's test at a character start `at` of `phrase`: the needle's characters have the
// phrase's lengths there and their (folded) bytes.
bool MatchesAt(std::string_view phrase, size_t at, std::string_view needle) {
  if (phrase.size() - at < needle.size()) return false;
  for (size_t k = 0; k < needle.size();) {
    const size_t nl = CharLen(needle, k);
    if (CharLen(phrase, at + k) != nl) return false;
    if (std::memcmp(phrase.data() + at + k, needle.data() + k, nl) != 0) return false;
    k += nl;
  }
  return true;
}

// Consecutive windows of whole characters of at least `n` bytes (the last may be shorter), as
// (offset, length) in the sentence: the windows the phrase score counts.
std::vector<std::pair<size_t, size_t>> Windows(std::string_view s, size_t n) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t start = 0, i = 0;
  while (i < s.size()) {
    i += CharLen(s, i);
    if (i - start >= n) {
      out.emplace_back(start, i - start);
      start = i;
    }
  }
  if (start < s.size()) out.emplace_back(start, s.size() - start);
  return out;
}

// The up to 8 bytes of `s` from `at` on, first byte highest, zeros behind `s`.
inline uint64_t Bytes8(std::string_view s, size_t at) {
  uint64_t v = 0;
  for (size_t k = 0; k < 8; ++k) v = v << 8 | (at + k < s.size() ? U(s[at + k]) : 0u);
  return v;
}

// Calls `hit(phrase)` once for each distinct phrase of the index that holds `needle` (lower
// case) as FindForward finds it. `seen` (one entry per distinct phrase) keeps `stamp` for the
// phrases already given; every call needs a stamp of its own.
template <typename Hit>
void PhrasesHolding(const LocateIndex& index, std::string_view needle, std::vector<uint32_t>& seen, uint32_t stamp,
                    Hit hit) {
  if (needle.empty()) return;
  const std::string_view text = index.lowered;
  // A needle whose last byte is a lone byte of 0x80 or more ends where a phrase ends: anywhere
  // else that byte starts a pair of the phrase.
  size_t last_char = 0;
  for (size_t k = 0; k < needle.size(); k += CharLen(needle, k)) last_char = k;
  const bool lone_high_end = U(needle[last_char]) >= 0x80 && last_char + 1 == needle.size();
  const size_t prefix = std::min<size_t>(needle.size(), 8);
  const uint64_t want = Bytes8(needle.substr(0, prefix), 0);
  const uint64_t mask = prefix == 8 ? ~uint64_t{0} : ~(~uint64_t{0} >> (8 * prefix));
  auto it = std::lower_bound(index.entries.begin(), index.entries.end(), want,
                             [](const LocateIndex::Entry& e, uint64_t v) { return e.bytes < v; });
  for (; it != index.entries.end() && (it->bytes & mask) == want; ++it) {
    if (seen[it->phrase] == stamp) continue;
    const size_t end = index.phrase_end(it->phrase);
    if (it->at + needle.size() > end) continue;
    if (lone_high_end && it->at + needle.size() != end) continue;
    if (needle.size() > 8) {
      const size_t start = index.phrase_starts[it->phrase];
      if (!MatchesAt(text.substr(start, end - start), it->at - start, needle)) continue;
    }
    seen[it->phrase] = stamp;
    hit(it->phrase);
  }
}

}  // namespace

LocateIndex BuildLocateIndex(std::string_view normalised) {
  LocateIndex index;
  const std::string_view text = normalised;
  std::unordered_map<std::string_view, uint32_t> distinct;
  std::string phrase;
  phrase.reserve(kPhraseBytes);
  for (size_t start = 0; start < text.size();) {
    const size_t next = CutPhrase(&phrase, text, start);
    if (next == start) break;
    const std::string_view bytes = text.substr(start, next - start);
    const auto [it, added] = distinct.try_emplace(bytes, static_cast<uint32_t>(index.phrase_starts.size()));
    if (added) {
      index.phrase_starts.push_back(static_cast<uint32_t>(index.lowered.size()));
      index.first_in_text.push_back(static_cast<uint32_t>(start));
      index.lowered += LowerOneByte(bytes);
    }
    index.text_phrase_starts.push_back(static_cast<uint32_t>(start));
    index.text_phrase_kind.push_back(it->second);
    start = next;
  }
  // The occurrences of each distinct phrase, by counting.
  index.occurrence_starts.assign(index.phrase_starts.size() + 1, 0);
  for (uint32_t kind : index.text_phrase_kind) ++index.occurrence_starts[kind + 1];
  for (size_t i = 1; i < index.occurrence_starts.size(); ++i) index.occurrence_starts[i] += index.occurrence_starts[i - 1];
  index.occurrences.resize(index.text_phrase_kind.size());
  {
    std::vector<uint32_t> fill(index.occurrence_starts.begin(), index.occurrence_starts.end() - 1);
    for (size_t i = 0; i < index.text_phrase_kind.size(); ++i) index.occurrences[fill[index.text_phrase_kind[i]]++] = static_cast<uint32_t>(i);
  }
  const std::string_view low = index.lowered;
  index.entries.reserve(low.size() / 2 + 1);
  for (size_t p = 0; p < index.phrase_starts.size(); ++p) {
    const size_t start = index.phrase_starts[p];
    const std::string_view one = low.substr(start, index.phrase_end(p) - start);
    for (size_t i = 0; i < one.size(); i += CharLen(one, i)) {
      index.entries.push_back({Bytes8(one, i), static_cast<uint32_t>(start + i), static_cast<uint32_t>(p)});
    }
  }
  std::sort(index.entries.begin(), index.entries.end(), [](const LocateIndex::Entry& a, const LocateIndex::Entry& b) {
    return a.bytes != b.bytes ? a.bytes < b.bytes : a.at < b.at;
  });
  return index;
}

void ScoreMarkWithIndex(const NormalisedText& text, const LocateIndex& index, const MarkRecord& mark,
                        CLocateCandidates* out) {
  out->Clear();
  const std::string word = NormaliseWord(mark.word);
  std::string sentence = NormaliseSentence(mark.sentence);
  if (mark.sentence.empty()) sentence = word;
  if (sentence.empty() || index.phrase_starts.empty()) return;
  const std::string lowered = LowerOneByte(sentence);
  const std::string_view low = lowered;

  // The score of each distinct phrase that holds the sentence or one of its windows.
  const size_t kinds = index.phrase_starts.size();
  std::vector<int32_t> score(kinds, 0);
  std::vector<uint8_t> whole(kinds, 0);
  std::vector<uint32_t> touched;
  std::vector<uint32_t> seen(kinds, 0);
  uint32_t stamp = 1;
  PhrasesHolding(index, low, seen, stamp++, [&](size_t p) {
    whole[p] = 1;
    touched.push_back(static_cast<uint32_t>(p));
  });
  for (const auto& window_kind : {std::pair<size_t, int32_t>{6, 100000}, {4, 100}}) {
    const int32_t points = window_kind.second;
    for (const auto& [at, len] : Windows(sentence, window_kind.first)) {
      PhrasesHolding(index, low.substr(at, len), seen, stamp++, [&](size_t p) {
        if (score[p] == 0 && !whole[p]) touched.push_back(static_cast<uint32_t>(p));
        score[p] += points;
      });
    }
  }
  if (touched.empty()) return;
  // The best candidates come from the best scores: levels of equal score from the highest
  // down, each phrase of a level in text order, until 20 are kept. A phrase whose word has no
  // place in it is no candidate. This keeps what inserting every phrase in text order keeps.
  // Levels are taken from a heap of (score, distinct phrase), best first; distinct phrases are
  // numbered in the order of their first occurrence.
  auto score_of = [&](uint32_t p) -> int64_t { return whole[p] ? 1000000000 : score[p]; };
  std::vector<uint64_t> heap;
  heap.reserve(touched.size());
  for (uint32_t p : touched) heap.push_back(static_cast<uint64_t>(score_of(p)) << 32 | (UINT32_MAX - p));
  std::make_heap(heap.begin(), heap.end());
  const TextOffset wlen = static_cast<TextOffset>(word.size());
  struct Occurrence {
    uint32_t phrase;  // of the text
    int32_t start, end;
  };
  std::vector<Occurrence> level;
  int kept = 0;
  while (!heap.empty() && kept < kLocateCandidates) {
    const int32_t s = static_cast<int32_t>(heap.front() >> 32);
    const size_t room = static_cast<size_t>(kLocateCandidates - kept);
    level.clear();
    // The level's phrases in the order of their first occurrence; one whose first occurrence
    // lies behind the room's last kept occurrence adds nothing.
    while (!heap.empty() && static_cast<int32_t>(heap.front() >> 32) == s) {
      const uint32_t p = UINT32_MAX - static_cast<uint32_t>(heap.front() & 0xFFFFFFFFu);
      std::pop_heap(heap.begin(), heap.end());
      heap.pop_back();
      const uint32_t from = index.occurrence_starts[p];
      if (level.size() >= room && index.occurrences[from] > level[room - 1].phrase) continue;
      const size_t len = index.phrase_end(p) - index.phrase_starts[p];
      const std::string_view phrase = std::string_view(text.bytes).substr(index.first_in_text[p], len);
      int32_t ws = 0, we = 0;
      if (!WordRangeInPhrase(phrase, word, whole[p] != 0, &ws, &we)) continue;
      const uint32_t to = std::min<uint32_t>(index.occurrence_starts[p + 1], from + static_cast<uint32_t>(room));
      for (uint32_t k = from; k < to; ++k) level.push_back({index.occurrences[k], ws, we});
      std::sort(level.begin(), level.end(), [](const Occurrence& a, const Occurrence& b) { return a.phrase < b.phrase; });
      if (level.size() > room) level.resize(room);
    }
    for (const Occurrence& o : level) {
      const size_t start = index.text_phrase_starts[o.phrase];
      const size_t a = std::min(start + static_cast<size_t>(o.start), text.map.size() - 1);
      const size_t b = std::min(start + static_cast<size_t>(o.end), text.map.size() - 1);
      const TextOffset first = text.map[a];
      TextOffset end = text.map[b];
      if (end - first > wlen) end = first + wlen;
      out->InsertLocateCandidate(s, first, end);
      ++kept;
    }
  }
}

}  // namespace quorvex
