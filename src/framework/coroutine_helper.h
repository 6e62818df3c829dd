#pragma once

#include <functional>

#include "engine/core/routine.h"
#include "startup/framework_singleton.h"

namespace cf {

/// Runs delayed, interval, end-of-frame and per-frame callbacks on one component that lives
/// across scene loads, so that they outlive a pooled or deactivated object that asked for them.
/// Delays and intervals are real time: slow motion does not stretch them. Main thread only.
class CoroutineHelper final : public Framework::Utils::Singleton<CoroutineHelper> {
 public:
  static void Describe(TypeBuilder<CoroutineHelper>& type);

  using CoroutineDelegate = std::function<void()>;
  /// Takes the progress, from 0 to 1.
  using RepeatUntilDelegate = std::function<void(float)>;

  /// Each starts its routine on the helper and returns it, for the caller to stop it early.
  /// Calls `callback` once, `waitTime` real seconds from now (on a later frame, also for 0).
  static RoutineHandle ExecuteAfter(CoroutineDelegate callback, float waitTime);
  /// Calls `callback` now and then every `interval` real seconds, until stopped.
  static RoutineHandle ExecuteWithInterval(CoroutineDelegate callback, float interval);
  /// Calls `callback` at the end of this frame, after drawing.
  static RoutineHandle ExecuteNextFrame(CoroutineDelegate callback);
  /// Calls `callback` once a frame with the progress, from this frame on, over the frames that
  /// `duration` makes at this frame's time, and then with exactly 1.
  static RoutineHandle RepeatUntil(RepeatUntilDelegate callback, float duration);

  /// The same routines, not started: the caller may start them on a component of its own.
  static Routine WaitCoroutine(CoroutineDelegate callback, float waitTime);
  static Routine IntervalCoroutine(CoroutineDelegate callback, float interval);
  static Routine NextFrameCoroutine(CoroutineDelegate callback);
  static Routine DoRepeatUntil(RepeatUntilDelegate callback, float duration);

  /// `duration` divided by this frame's scaled time, truncated toward zero; at a frame time of 0
  /// the frames are counted as at 60 a second.
  static int GetFramesCount(float duration);

 private:
  static RoutineHandle Start(Routine routine);
};

}  // namespace cf
