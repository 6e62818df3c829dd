/*
 * Advances game, unscaled and real time by the frame lengths the host reports, and pays scaled
 * time out in fixed steps. BeginFrame fills the accumulator and TakeFixedSteps removes whole
 * steps, so a remainder carries over to later frames.
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace cf {

namespace {
int64_t SystemUnixMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock::Clock(WallClock clock) : wallClock(clock ? std::move(clock) : SystemUnixMilliseconds) {}

void Clock::BeginFrame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  realtime += realSeconds;
  const double frame = std::min(realSeconds, static_cast<double>(maximumDeltaTime));
  unscaledDeltaTime = static_cast<float>(frame);
  unscaledTime += frame;
  deltaTime = static_cast<float>(frame * timeScale);
  time += deltaTime;
  fixedAccumulator += deltaTime;
  ++frameCount;
}

int Clock::TakeFixedSteps() {
  if (fixedDeltaTime <= 0) {
    fixedAccumulator = 0;
    return 0;
  }
  // The accumulator never holds more than one stall's worth, so this count stays small.
  const int steps = static_cast<int>(fixedAccumulator / fixedDeltaTime + 1e-6);
  // With 0.05 held and a step of 0.02, two steps leave 0.01. The clamp matters when the 1e-6 above
  // rounds a step up.
  fixedAccumulator = std::max(0.0, fixedAccumulator - steps * static_cast<double>(fixedDeltaTime));
  fixedTime += steps * static_cast<double>(fixedDeltaTime);
  return steps;
}

}  // namespace cf
