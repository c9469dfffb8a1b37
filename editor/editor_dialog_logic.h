// The field logic of the editor's two small dialogs, apart from their widgets: the auto-save
// interval dialog (设置自动存盘时间间隔) and the editor font-size dialog (设定编辑窗字号).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

inline constexpr std::string_view kAutoSaveRangeText = "数值不正确，数值应在1至120之间";

// CAutoSaveDlg's controls: check box 1007 (auto-save on) and edit 1008 (minutes).
struct AutoSaveDialogState {
  bool checked = false;  // m_bEnabled
  std::string edit;      // the text of the minutes box

  // Initialisation from the view's values: the box shows the minutes only when on.
  static AutoSaveDialogState Init(int32_t minutes, bool enabled);
  // The check box clicked to `checked`: on shows "10", off empties the box.
  void OnCheckClicked(bool now_checked);
  // The edit's text changed to `text`: typing turns auto-save on, emptying it turns it off.
  void OnEditChanged(std::string text);
  // The up-down control: +1 for the up arrow, -1 for the down arrow.
  void OnSpin(int step);
  // The number in the box; 0 for an empty or unreadable text.
  int32_t Minutes() const;
  // OK: the minutes when the dialog may close, nullopt when it must show kAutoSaveRangeText
  // and stay open (auto-save on with a number outside 1 to 120).
  std::optional<int32_t> OnOk() const;
};

// Sizes of the editor font-size list: 12, 14, ... 38.
std::vector<int32_t> EditorFontSizes();
// The entry selected for a current size: s with s - 2 < size <= s; nullopt above 38.
std::optional<int32_t> SelectedFontSize(int32_t current);

// Editor font heights the zoom clicks reach: the current height + 2 (at most 60) for zoom in,
// - 2 (at least 12) for zoom out.
inline constexpr int32_t kMinZoomFont = 12;
inline constexpr int32_t kMaxZoomFont = 60;
int32_t ZoomFontHeight(int32_t current, bool zoom_in);

}  // namespace quorvex
