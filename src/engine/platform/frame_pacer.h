#pragma once

#include <chrono>

namespace cf {

/// Holds the main loop to a frame rate by sleeping out what is left of each frame, and measures
/// the real length of each.
class FramePacer {
 public:
  FramePacer();

  /// Sleeps until a frame of `1 / framesPerSecond` has passed since the last call (not at all for
  /// a rate of 0 or less), then returns the real seconds since the last call.
  double Pace(int framesPerSecond);
  /// Forgets the time spent since the last frame (after a wait with the window out of sight).
  void Restart();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last;
  Clock::time_point deadline;
};

}  // namespace cf
