#pragma once

namespace cf::TimeManipulation {

/// The fixed step at a time scale of 1, in seconds.
inline constexpr float kDefaultFixedDeltaTime = 0.02f;

/// Sets the game's time scale and scales the fixed physics step with it, so that physics keeps
/// the same number of steps per frame in slow motion.
void SetTimeScale(float scale);

}  // namespace cf::TimeManipulation
