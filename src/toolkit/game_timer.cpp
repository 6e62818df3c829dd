#include "toolkit/game_timer.h"

#include "engine/core/engine.h"
#include "toolkit/main_thread_executor.h"

namespace cf::GameTimer {

namespace {

/// The play timer of one engine; times are real seconds since start-up.
struct TimerState {
  bool isInit = false;
  bool outOfFocus = false;  ///< A loss was seen and no gain since.
  double focusOutTime = 0;  ///< At the last loss of focus.
  double focusInTime = 0;   ///< At the last counted gain of focus.
  double baseTime = 0;      ///< Summed time without focus; only grows.
};

void OnFocusChanged(bool hasFocus) {
  Engine& engine = Engine::Current();
  TimerState& timer = engine.Static<TimerState>();
  const double now = engine.Time().RealtimeSinceStartup();
  if (hasFocus && timer.outOfFocus) {
    timer.focusInTime = now;
    timer.baseTime += timer.focusInTime - timer.focusOutTime;
    timer.outOfFocus = false;
  } else if (!hasFocus && !timer.outOfFocus) {
    timer.focusOutTime = now;
    timer.outOfFocus = true;
  }
  MainThreadExecutor::ExecuteOnApplicationFocus(&OnFocusChanged);
}

}  // namespace

float GetTime() {
  Engine& engine = Engine::Current();
  TimerState& timer = engine.Static<TimerState>();
  if (!timer.isInit) {
    timer.isInit = true;
    MainThreadExecutor::ExecuteOnApplicationFocus(&OnFocusChanged);
  }
  return static_cast<float>(engine.Time().RealtimeSinceStartup() - timer.baseTime);
}

}  // namespace cf::GameTimer
