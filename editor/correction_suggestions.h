// One-step corrections of the source text: the suggestions a correction menu offers and the
// replacement of the selection by one of them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "proof/mark_record.h"

namespace quorvex {

class SourceEditor;

// m_szSuggestions: entry 0 the word, entries 1 to 5 the suggestions offered (empty: none).
inline constexpr size_t kSuggestionEntries = 6;
inline constexpr size_t kSuggestionTextBytes = 63;  // each entry's text, without its terminator
using SuggestionBuffer = std::array<std::string, kSuggestionEntries>;

// First command id of the suggestion items (suggestion i has kApplySuggestion1 + i).
inline constexpr int kApplySuggestion1 = 32980;

// A library answer, suggestions separated by "'", into entries 1 to 5: blanks after a
// separator skipped, a "'" found only as a character of its own, at most five entries, each
// cut to 63 bytes on a character boundary.
void ParseSuggestions(std::string_view answer, SuggestionBuffer* buffer);
// The library's suggestions for the word in entry 0: nothing changes for an empty word;
// otherwise entries 1 to 5 are emptied and filled from `suggest` (the word, an 80-byte buffer;
// nonzero when it wrote suggestions).
using SuggestFunction = std::function<int(const char* word, char* buffer80)>;
void GetCorrectionSuggestions(SuggestionBuffer* buffer, const SuggestFunction& suggest);

// A note of the leader-order check ("应在<...>"), never written into the text.
bool IsOrderNote(std::string_view text);
// `text` cut to 63 bytes on a character boundary.
std::string CutSuggestion(std::string_view text);
// The menu item's text: "改为:( " + suggestion + " )" (GBK).
std::string SuggestionItemText(std::string_view suggestion);

// One suggestion item of a correction menu: its command id (kApplySuggestion1 + i) and its
// text (SuggestionItemText, GBK).
struct SuggestionItem {
  int id = 0;
  std::string text;
  bool operator==(const SuggestionItem&) const = default;
};

// The suggestion part of the view's context menu: when the selection has 1 to 63 bytes, the
// selected text goes into entry 0, the library's suggestions into entries 1 to 5, and the whole
// buffer into `kept` (m_szSuggestions); one item per non-empty suggestion. Without such a
// selection `kept` stays and there are no items. `separator` tells whether the first
// suggestion is non-empty (a separator goes before the items).
struct ContextSuggestions {
  bool separator = false;
  std::vector<SuggestionItem> items;
};
ContextSuggestions ContextMenuSuggestions(const SourceEditor& editor, const SuggestFunction& suggest,
                                          SuggestionBuffer* kept);

// The correction menu for a mark (ShowCorrectionMenu): without a selection `no_selection` is
// set (the view shows "小样修改窗口中没有选中文字!") and nothing changes; a selection of 64 bytes
// or more gives no items and no message. Otherwise entry 0 of `kept` takes the mark's word, and each non-empty suggestion i of the mark
// goes into entry i + 1 with an item; entries whose suggestion is empty keep their text.
struct CorrectionMenu {
  bool no_selection = false;
  std::vector<SuggestionItem> items;
};
CorrectionMenu CorrectionMenuForMark(const SourceEditor& editor, const MarkRecord& mark, SuggestionBuffer* kept);

// The message of a correction menu opened without a selected text, and its caption (UTF-8).
inline constexpr std::string_view kNoSelectedText = "小样修改窗口中没有选中文字!";

// Replaces the selection (or inserts at the caret) by `text` (at most 63 bytes) without the
// clipboard, and selects [start, start + new length]. An order note changes nothing. Fails
// with the editor's message when the edit is refused.
Status ReplaceSelection(SourceEditor& editor, std::string_view text);

}  // namespace quorvex
