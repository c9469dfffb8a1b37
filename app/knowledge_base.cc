#include "app/knowledge_base.h"

#include "platform/data_lines.h"

namespace quorvex {

std::optional<KnowledgeBaseEntry> ParseKnowledgeBaseLine(std::string_view line) {
  // A quote (0x22) is never the second byte of a GBK pair, so byte searches are safe here.
  size_t a = line.find('"');
  if (a == std::string_view::npos) return std::nullopt;
  size_t b = line.find('"', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  size_t c = line.find("\"+\"");
  if (c == std::string_view::npos) return std::nullopt;
  // The path's closing quote is searched from the second byte of the path on, so an empty
  // path runs on to a later quote or to the end.
  size_t d = line.find('"', c + 4);
  if (d == std::string_view::npos) return std::nullopt;
  KnowledgeBaseEntry entry;
  entry.szMenuText = std::string(line.substr(a + 1, b - a - 1));
  entry.szPath = std::string(line.substr(c + 3, d - c - 3));
  return entry;
}

std::vector<KnowledgeBaseEntry> ParseKnowledgeBase(std::string_view text) {
  std::vector<KnowledgeBaseEntry> entries;
  for (std::string_view line : SplitDataLines(text)) {
    if (entries.size() >= kMaxKnowledgeBaseEntries) break;
    if (std::optional<KnowledgeBaseEntry> e = ParseKnowledgeBaseLine(line)) entries.push_back(std::move(*e));
  }
  return entries;
}

}  // namespace quorvex
