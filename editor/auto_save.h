// Auto-saving the source text: a repeating timer per view whose ticks save a modified text
// that has a path. The timer is an interface so that the window gives a QTimer and tests give
// one they fire themselves.
#pragma once

#include <cstdint>
#include <functional>

namespace quorvex {

class SaveTimer {
 public:
  virtual ~SaveTimer() = default;
  // (Re)starts the timer with the period; each period ends in one call of the tick handler.
  virtual void Start(int64_t period_ms) = 0;
  virtual void Stop() = 0;
  virtual bool IsRunning() const = 0;
};

// Bounds of the interval in minutes. The stored setting keeps what was written; only the
// period the timer starts with is bounded.
inline constexpr int32_t kMinAutoSaveMinutes = 1;
inline constexpr int32_t kMaxAutoSaveMinutes = 120;
// The period for an interval, bounded to 1 to 120 minutes.
int64_t AutoSavePeriodMs(int32_t minutes);

// The auto-save state of one view: m_nAutoSaveMinutes, m_bAutoSaveOn, m_bAutoSaveTimer,
// m_bAutoSaving.
class AutoSaver {
 public:
  // What a tick asks of the view.
  struct Text {
    bool modified = false;
    bool has_path = false;
    bool printing = false;
  };
  // `timer` outlives the saver.
  explicit AutoSaver(SaveTimer& timer) : timer_(timer) {}

  void SetInterval(bool on, int32_t minutes) {
    m_bAutoSaveOn = on;
    m_nAutoSaveMinutes = minutes;
  }
  bool on() const { return m_bAutoSaveOn; }
  int32_t minutes() const { return m_nAutoSaveMinutes; }
  bool timer_running() const { return m_bAutoSaveTimer; }
  bool saving() const { return m_bAutoSaving; }

  // Starts the timer when auto-save is on (the initial update), else leaves it stopped.
  void StartIfOn();
  // After the interval dialog: restarts the timer with the new interval or stops it.
  void Apply(bool on, int32_t minutes);
  // Stops the timer (the window goes).
  void Stop();

  // One tick: saves through `save` when the text is modified, has a path, is not printing and
  // no save is under way. True when a save was tried.
  bool OnTick(const Text& text, const std::function<bool()>& save);

 private:
  SaveTimer& timer_;
  int32_t m_nAutoSaveMinutes = 10;
  bool m_bAutoSaveOn = false;
  bool m_bAutoSaveTimer = false;
  bool m_bAutoSaving = false;
};

}  // namespace quorvex
