#pragma once

namespace cf::GameTimer {

/// Seconds of play: the real time since start-up less the time the game spent without focus.
/// The first call starts the timer, which then follows every change of focus for the rest of the
/// run; a gain of focus counts only after a loss. Main thread.
float GetTime();

}  // namespace cf::GameTimer
