// The options dialog's fields apart from its widgets: the check settings it edits, copied
// from the application object and back, and the step of its threshold's up-down control.
#pragma once

#include <cstdint>

namespace quorvex {

class CQuorvexApp;

inline constexpr int kMinCheckDoor = 1;
inline constexpr int kMaxCheckDoor = 100;

struct OptionsFields {
  int32_t m_nCheckSpeed = 1;  // radio group 1035 .. 1037: 0 快速, 1 一般, 2 严格
  int32_t m_nCheckMode = 1;   // radio group 1033, 1034: 0 边校对边提示, 1 连续校对
  bool m_bOptionUserErr = false;
  bool m_bOptionChkEng = false;
  bool m_bOptionChkChar = false;
  bool m_bOptionRname = false;
  bool m_bOptionRdm = false;
  bool m_bOptionLeader = false;
  int32_t m_nCheckDoor = 2;  // 1 .. 100
  bool m_bOptionLeaderSort = false;
  bool m_bShowSampleSynch = false;

  // From the application's settings; a stored strictness or check mode outside its radio
  // group selects the nearest button of the group.
  static OptionsFields FromApp(const CQuorvexApp& app);
  void CopyToApp(CQuorvexApp& app) const;
};

// The threshold after a step of its up-down control: up (+1) past 100 wraps to 1, down (-1)
// to 0 or less wraps to 100.
int32_t StepCheckDoor(int32_t value, int step);

}  // namespace quorvex
