/*
 * Keeps a repeating timer in step with the auto-save setting and turns ticks into guarded saves.
 * m_bAutoSaveTimer follows the starts and stops made here.
 */
#include "editor/auto_save.h"

#include <algorithm>

namespace quorvex {

int64_t AutoSavePeriodMs(int32_t minutes) {
  return int64_t{std::clamp(minutes, kMinAutoSaveMinutes, kMaxAutoSaveMinutes)} * 60000;
}

void AutoSaver::StartIfOn() {
  if (!m_bAutoSaveOn) return;
  timer_.Start(AutoSavePeriodMs(m_nAutoSaveMinutes));
  m_bAutoSaveTimer = true;
}

void AutoSaver::Apply(bool on, int32_t minutes) {
  if (on) {
    if (m_bAutoSaveTimer) timer_.Stop();
    timer_.Start(AutoSavePeriodMs(minutes));
    m_bAutoSaveTimer = true;
  } else if (m_bAutoSaveTimer) {
    timer_.Stop();
    m_bAutoSaveTimer = false;
  }
  m_nAutoSaveMinutes = minutes;
  m_bAutoSaveOn = on;
}

void AutoSaver::Stop() {
  timer_.Stop();
  m_bAutoSaveTimer = false;
}

// m_bAutoSaving turns away a tick that arrives inside save(). The result of save() is ignored, so
// a text left modified is tried again next tick.
bool AutoSaver::OnTick(const Text& text, const std::function<bool()>& save) {
  if (!text.modified || !text.has_path || text.printing || m_bAutoSaving) return false;
  m_bAutoSaving = true;
  save();
  m_bAutoSaving = false;
  return true;
}

}  // namespace quorvex
