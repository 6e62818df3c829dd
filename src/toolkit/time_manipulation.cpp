/*
 * Sets the time scale and a step derived from the constant, so repeated calls don't compound: 0.5
 * gives 0.01 seconds.
 */
#include "toolkit/time_manipulation.h"

#include "engine/core/engine.h"

namespace cf::TimeManipulation {

void SetTimeScale(float scale) {
  Clock& clock = Engine::Current().Time();
  clock.SetTimeScale(scale);
  clock.SetFixedDeltaTime(kDefaultFixedDeltaTime * scale);
}

}  // namespace cf::TimeManipulation
