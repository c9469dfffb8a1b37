#include "lexicon/leader_check.h"

#include <algorithm>
#include <cstdint>

namespace quorvex::lexicon {

void JudgeLeaders(std::string_view text, const std::vector<TextChar>& chars,
                  const std::vector<std::pair<std::string, std::string>>& titles, std::vector<Candidate>* out) {
  if (titles.empty()) return;
  std::vector<size_t> char_at(text.size() + 1, SIZE_MAX);
  for (size_t i = 0; i < chars.size(); ++i) char_at[chars[i].offset] = i;
  char_at[text.size()] = chars.size();
  std::vector<std::string> done;
  for (const auto& [title0, name] : titles) {
    if (std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    // Occurrences of the name on character boundaries, and whether a title of it stands
    // right before or after (one blank between allowed).
    std::vector<std::pair<size_t, bool>> hits;
    for (size_t pos = text.find(name); pos != std::string_view::npos; pos = text.find(name, pos + 1)) {
      if (char_at[pos] == SIZE_MAX || char_at[pos + name.size()] == SIZE_MAX) continue;
      bool titled = false;
      for (const auto& [title, n2] : titles) {
        if (n2 != name) continue;
        size_t before = pos;
        if (before > 0 && text[before - 1] == ' ') --before;
        if (before >= title.size() && text.substr(before - title.size(), title.size()) == title &&
            char_at[before - title.size()] != SIZE_MAX)
          titled = true;
        size_t after = pos + name.size();
        if (after < text.size() && text[after] == ' ') ++after;
        if (text.substr(after, title.size()) == title) titled = true;
      }
      hits.emplace_back(pos, titled);
    }
    // A text that gives the title once may name the leader without it afterwards.
    bool any_titled = false;
    for (const auto& h : hits) any_titled |= h.second;
    if (any_titled) continue;
    for (const auto& h : hits)
      out->push_back({char_at[h.first], char_at[h.first + name.size()], kClassSuspect, kPrioLeader, 0, {title0 + name}});
  }
}

}  // namespace quorvex::lexicon
