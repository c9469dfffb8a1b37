// One-step corrections of the source text: the suggestions a correction menu offers and the
// replacement of the selection by one of them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"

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

// Replaces the selection (or inserts at the caret) by `text` (at most 63 bytes) without the
// clipboard, and selects [start, start + new length]. An order note changes nothing. Fails
// with the editor's message when the edit is refused.
Status ReplaceSelection(SourceEditor& editor, std::string_view text);

}  // namespace quorvex
