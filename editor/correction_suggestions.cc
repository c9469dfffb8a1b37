#include "editor/correction_suggestions.h"

#include "editor/source_editor.h"

namespace quorvex {

namespace {

inline bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

std::string CutSuggestion(std::string_view text) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t len = (IsHigh(text[end]) && end + 1 < text.size()) ? 2 : 1;
    if (end + len > kSuggestionTextBytes) break;
    end += len;
  }
  return std::string(text.substr(0, end));
}

void ParseSuggestions(std::string_view answer, SuggestionBuffer* buffer) {
  const std::string text = std::string(answer.substr(0, answer.find('\0'))) + "'";
  size_t entry = 1;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size() && entry < kSuggestionEntries) {
    if (text[i] == '\'') {
      (*buffer)[entry++] = CutSuggestion(std::string_view(text).substr(start, i - start));
      ++i;
      while (i < text.size() && text[i] == ' ') ++i;
      start = i;
      continue;
    }
    i += (IsHigh(text[i]) && i + 1 < text.size()) ? 2 : 1;
  }
}

void GetCorrectionSuggestions(SuggestionBuffer* buffer, const SuggestFunction& suggest) {
  if ((*buffer)[0].empty()) return;
  for (size_t i = 1; i < kSuggestionEntries; ++i) (*buffer)[i].clear();
  char result[80] = {};
  const std::string word = CutSuggestion((*buffer)[0]);
  if (!suggest || suggest(word.c_str(), result) == 0) return;
  result[79] = '\0';
  ParseSuggestions(result, buffer);
}

bool IsOrderNote(std::string_view text) { return text.starts_with("\xD3\xA6\xD4\xDA<"); }

std::string SuggestionItemText(std::string_view suggestion) {
  return "\xB8\xC4\xCE\xAA:( " + std::string(suggestion) + " )";
}

Status ReplaceSelection(SourceEditor& editor, std::string_view text) {
  const std::string replacement = CutSuggestion(text);
  if (IsOrderNote(replacement)) return Status::Ok();
  const TextOffset start = editor.HasSelection() ? editor.SelectionStart() : editor.caret_pos();
  Status status = editor.InsertText(replacement);
  if (!status.ok()) return status;
  editor.SelectRange(start, start + static_cast<TextOffset>(replacement.size()));
  return Status::Ok();
}

}  // namespace quorvex
