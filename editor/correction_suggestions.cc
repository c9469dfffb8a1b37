/*
 * Fills a six-entry suggestion buffer, from a lookup function or from a mark record, and builds
 * menu items whose ids point back into it. The menu functions only read the editor;
 * ReplaceSelection is the one that edits the text. Texts are GBK bytes, so cutting and scanning
 * step over whole characters.
 */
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
    // Stops before a character that would cross the limit: 32 two-byte characters are 64 bytes, so
    // 31 are kept, 62 bytes.
    if (end + len > kSuggestionTextBytes) break;
    end += len;
  }
  return std::string(text.substr(0, end));
}

void ParseSuggestions(std::string_view answer, SuggestionBuffer* buffer) {
  // The added "'" closes the last suggestion through the same branch as the others: "ab' cd" gives
  // "ab" and "cd".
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
  // Ends the text even when the callee filled all 80 bytes, since ParseSuggestions takes it as a C
  // string.
  result[79] = '\0';
  ParseSuggestions(result, buffer);
}

bool IsOrderNote(std::string_view text) { return text.starts_with("\xD3\xA6\xD4\xDA<"); }

std::string SuggestionItemText(std::string_view suggestion) {
  return "\xB8\xC4\xCE\xAA:( " + std::string(suggestion) + " )";
}

namespace {

// The selected text when it has 1 to 63 bytes; empty otherwise.
std::string ShortSelection(const SourceEditor& editor) {
  // Tests the length first so that a long selection is never copied.
  if (!editor.HasSelection() || editor.SelectionLength() > static_cast<TextOffset>(kSuggestionTextBytes)) return {};
  std::string text;
  if (!editor.GetSelectionText(&text).ok()) return {};
  return text.size() <= kSuggestionTextBytes ? text : std::string();
}

}  // namespace

ContextSuggestions ContextMenuSuggestions(const SourceEditor& editor, const SuggestFunction& suggest,
                                          SuggestionBuffer* kept) {
  ContextSuggestions out;
  const std::string selected = ShortSelection(editor);
  if (selected.empty()) return out;
  SuggestionBuffer buffer;
  buffer[0] = selected;
  GetCorrectionSuggestions(&buffer, suggest);
  *kept = buffer;
  out.separator = !buffer[1].empty();
  for (size_t i = 1; i < kSuggestionEntries; ++i) {
    // The id follows the entry, not the place in the menu: entry 3 gets 32982 even when entry 2 is
    // empty.
    if (!buffer[i].empty()) out.items.push_back({kApplySuggestion1 + static_cast<int>(i) - 1, SuggestionItemText(buffer[i])});
  }
  return out;
}

CorrectionMenu CorrectionMenuForMark(const SourceEditor& editor, const MarkRecord& mark, SuggestionBuffer* kept) {
  CorrectionMenu out;
  // A selection of 64 bytes or more gets an empty menu without a message.
  if (editor.HasSelection() && editor.SelectionLength() > static_cast<TextOffset>(kSuggestionTextBytes)) return out;
  // A selection whose text cannot be read also counts as none here.
  if (ShortSelection(editor).empty()) {
    out.no_selection = true;
    return out;
  }
  (*kept)[0] = CutSuggestion(mark.word);
  // Suggestions 0 to 4 of the mark fit entries 1 to 5; later ones are dropped.
  for (size_t i = 0; i + 1 < kSuggestionEntries && i < mark.sugg.size(); ++i) {
    if (mark.sugg[i].empty()) continue;
    (*kept)[i + 1] = CutSuggestion(mark.sugg[i]);
    out.items.push_back({kApplySuggestion1 + static_cast<int>(i), SuggestionItemText((*kept)[i + 1])});
  }
  return out;
}

Status ReplaceSelection(SourceEditor& editor, std::string_view text) {
  const std::string replacement = CutSuggestion(text);
  if (IsOrderNote(replacement)) return Status::Ok();
  // Taken before the insertion, which changes selection and caret.
  const TextOffset start = editor.HasSelection() ? editor.SelectionStart() : editor.caret_pos();
  Status status = editor.InsertText(replacement);
  if (!status.ok()) return status;
  // Leaves the new text selected, so that choosing another suggestion replaces it instead of
  // adding to it.
  editor.SelectRange(start, start + static_cast<TextOffset>(replacement.size()));
  return Status::Ok();
}

}  // namespace quorvex
