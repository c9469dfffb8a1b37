// The texts of the main window's status panes that the main frame composes itself: the
// strictness and professional lexicon (pane 3) and the kind of the window that has the focus
// (pane 4). UTF-8.
#pragma once

#include <string>
#include <vector>

namespace quorvex {

// The five panes: 0 prompts, 1 page and zoom, 2 empty, 3 lexicon, 4 window kind.
inline constexpr int kStatusPaneCount = 5;
inline constexpr int kStatusPaneWidths[kStatusPaneCount] = {70, 190, 280, 160, 300};

// `CheckSpeedNames` by m_nCheckSpeed 0 .. 2, `ProfTypeNames` by m_nProfType 0 .. 19; nullptr
// out of range.
const char* CheckSpeedName(int speed);
const char* ProfTypeName(int type);
inline constexpr int kProfTypeCount = 20;

// The number of an add-on lexicon file name: the first "_", the decimal digits among the
// three characters behind it (0 when none), and `name` cut before the "_". Without a "_": 0,
// and the name stays. Works on the UTF-8 name, so no character is cut in two.
int ParseAddLibNumber(std::string& name);

// Pane 3: "<strictness>,<subject>" for a built-in subject (0 .. 19), else the subject named by
// the first add-on lexicon file (of `addlib_names`, in the order given) whose number is
// `prof_type`; "" when none matches or the strictness is out of range.
std::string LexiconPaneText(int check_speed, int prof_type, const std::vector<std::string>& addlib_names);

// Pane 4: "大样窗口" (0), "校对报告" (1), "小样窗口" (2); nullptr for another kind (unchanged).
const char* WindowKindPaneText(int kind);

}  // namespace quorvex
