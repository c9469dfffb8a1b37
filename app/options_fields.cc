/*
 * Copies the check settings between the application object and a plain struct, so the dialog can
 * edit its own copy and nothing changes in the application until CopyToApp runs. FromApp takes
 * speed and mode through the bounded accessors, so writing an untouched copy back replaces an
 * out-of-range stored value with the nearest valid one.
 */
#include "app/options_fields.h"

#include "app/quorvex_app.h"

namespace quorvex {

OptionsFields OptionsFields::FromApp(const CQuorvexApp& app) {
  OptionsFields f;
  f.m_nCheckSpeed = app.CheckSpeedIndex();
  f.m_nCheckMode = app.CheckModeIndex();
  f.m_bOptionUserErr = app.m_bOptionUserErr;
  f.m_bOptionChkEng = app.m_bOptionChkEng;
  f.m_bOptionChkChar = app.m_bOptionChkChar;
  f.m_bOptionRname = app.m_bOptionRname;
  f.m_bOptionRdm = app.m_bOptionRdm;
  f.m_bOptionLeader = app.m_bOptionLeader;
  f.m_nCheckDoor = app.m_nCheckDoor;
  f.m_bOptionLeaderSort = app.m_bOptionLeaderSort;
  f.m_bShowSampleSynch = app.m_bShowSampleSynch;
  return f;
}

void OptionsFields::CopyToApp(CQuorvexApp& app) const {
  app.m_nCheckSpeed = m_nCheckSpeed;
  app.m_nCheckMode = m_nCheckMode;
  app.m_bOptionUserErr = m_bOptionUserErr;
  app.m_bOptionChkEng = m_bOptionChkEng;
  app.m_bOptionChkChar = m_bOptionChkChar;
  app.m_bOptionRname = m_bOptionRname;
  app.m_bOptionRdm = m_bOptionRdm;
  app.m_bOptionLeader = m_bOptionLeader;
  app.m_nCheckDoor = m_nCheckDoor;
  app.m_bOptionLeaderSort = m_bOptionLeaderSort;
  app.m_bShowSampleSynch = m_bShowSampleSynch;
}

int32_t StepCheckDoor(int32_t value, int step) {
  if (step > 0) {
    // Widened to 64 bits before the addition, so the largest int32_t wraps to 1 instead of
    // overflowing; 99 gives 100, and 100 gives 1.
    const int64_t next = int64_t{value} + 1;
    return next > kMaxCheckDoor ? kMinCheckDoor : static_cast<int32_t>(next);
  }
  const int64_t next = int64_t{value} - 1;
  return next <= 0 ? kMaxCheckDoor : static_cast<int32_t>(next);
}

}  // namespace quorvex
