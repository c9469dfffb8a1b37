// The knowledge-base list CZ\KBASE.DEF: the items of the knowledge-base menu.
//
// One entry per line of GBK text: the menu text between two double quotes, a plus sign, and
// the path between two double quotes, with nothing between the text's closing quote, the
// plus sign and the path's opening quote ("邮政编码"+"cz\kbase\post.txt"). Bytes before the
// first quote and after the path's closing quote are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct KnowledgeBaseEntry {
  std::string szMenuText;  // GBK menu item text
  std::string szPath;      // file the item opens, relative to the program folder (Windows spelling)

  bool operator==(const KnowledgeBaseEntry&) const = default;
};

inline constexpr size_t kMaxKnowledgeBaseEntries = 50;

// The entry of one line, or nullopt when the line lacks the quoted text, the `"+"` joint or
// a quoted path of at least one byte.
std::optional<KnowledgeBaseEntry> ParseKnowledgeBaseLine(std::string_view line);

// The entries of a whole file, in file order, at most kMaxKnowledgeBaseEntries.
std::vector<KnowledgeBaseEntry> ParseKnowledgeBase(std::string_view text);

}  // namespace quorvex
