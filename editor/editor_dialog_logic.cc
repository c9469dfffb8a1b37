/*
 * Holds the rules of the auto-save and font-size dialogs apart from their windows. The auto-save
 * state keeps the raw edit text, which Minutes() parses afresh for the spin buttons and OK.
 */
#include "editor/editor_dialog_logic.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace quorvex {

AutoSaveDialogState AutoSaveDialogState::Init(int32_t minutes, bool enabled) {
  AutoSaveDialogState s;
  s.checked = enabled;
  if (enabled) s.edit = std::to_string(minutes);
  return s;
}

void AutoSaveDialogState::OnCheckClicked(bool now_checked) {
  checked = now_checked;
  edit = now_checked ? "10" : "";
}

void AutoSaveDialogState::OnEditChanged(std::string text) {
  edit = std::move(text);
  // Typing ticks the box and emptying the text clears it, so checked ends up equal to "text not
  // empty".
  if (!checked) checked = true;
  if (edit.empty() && checked) checked = false;
}

int32_t AutoSaveDialogState::Minutes() const {
  // The leading number of the text, as the dialog's integer exchange reads it.
  const char* s = edit.c_str();
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  if (end == s || errno == ERANGE) return 0;
  return static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

void AutoSaveDialogState::OnSpin(int step) {
  // Widened because Minutes() can return INT32_MAX, where adding a step would overflow.
  const int64_t v = int64_t{Minutes()} + step;
  if (v <= 0) {
    edit.clear();
    checked = false;
  } else if (v <= 120) {
    checked = true;
    edit = std::to_string(v);
  }
}

std::optional<int32_t> AutoSaveDialogState::OnOk() const {
  const int32_t minutes = Minutes();
  // With the box clear, any number passes, even the 0 of an empty text.
  if (!checked || (minutes >= 1 && minutes <= 120)) return minutes;
  return std::nullopt;
}

std::vector<int32_t> EditorFontSizes() {
  std::vector<int32_t> sizes;
  for (int32_t s = 12; s <= 38; s += 2) sizes.push_back(s);
  return sizes;
}

std::optional<int32_t> SelectedFontSize(int32_t current) {
  for (int32_t s : EditorFontSizes()) {
    // Rounds up to the next even size: 13 selects 14, while 10 or 39 selects nothing.
    if (s - 2 < current && current <= s) return s;
  }
  return std::nullopt;
}

int32_t ZoomFontHeight(int32_t current, bool zoom_in) {
  return zoom_in ? std::min(kMaxZoomFont, current + 2) : std::max(kMinZoomFont, current - 2);
}

}  // namespace quorvex
