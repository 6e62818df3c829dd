/*
 * Keeps a running deadline that moves one period per paced call and sleeps up to it, so small
 * oversleeps do not add up.
 */
#include "engine/platform/frame_pacer.h"

#include <thread>

namespace cf {

FramePacer::FramePacer() { Restart(); }

void FramePacer::Restart() { last = deadline = Clock::now(); }

double FramePacer::Pace(int framesPerSecond) {
  if (framesPerSecond > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    deadline += period;
    const Clock::time_point now = Clock::now();
    if (deadline < now - period) deadline = now;  // fell behind: do not race to catch up
    std::this_thread::sleep_until(deadline);
  }
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - last).count();
  last = now;
  // Unpaced calls drag the deadline along, so pacing resumes from the present.
  if (framesPerSecond <= 0) deadline = now;
  return seconds;
}

}  // namespace cf
