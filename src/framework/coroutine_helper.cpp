/*
 * Lets code without a component of its own run delayed, repeated or frame-by-frame callbacks. Each
 * public call wraps its callback in a coroutine and hands it to Start, which runs it on the shared
 * helper instance. With no instance, nothing runs and the returned handle is empty.
 */
#include "framework/coroutine_helper.h"

#include <cmath>
#include <limits>

namespace cf {

void CoroutineHelper::Describe(TypeBuilder<CoroutineHelper>& type) {
  type.Named("Framework.Utils.CoroutineHelper").Base<Component>();
}

RoutineHandle CoroutineHelper::Start(Routine routine) {
  Ref<CoroutineHelper> helper = Instance();
  if (!helper) return {};
  return helper->StartRoutine(std::move(routine));
}

RoutineHandle CoroutineHelper::ExecuteAfter(CoroutineDelegate callback, float waitTime) {
  return Start(WaitCoroutine(std::move(callback), waitTime));
}

RoutineHandle CoroutineHelper::ExecuteWithInterval(CoroutineDelegate callback, float interval) {
  return Start(IntervalCoroutine(std::move(callback), interval));
}

RoutineHandle CoroutineHelper::ExecuteNextFrame(CoroutineDelegate callback) {
  return Start(NextFrameCoroutine(std::move(callback)));
}

RoutineHandle CoroutineHelper::RepeatUntil(RepeatUntilDelegate callback, float duration) {
  return Start(DoRepeatUntil(std::move(callback), duration));
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the caller has returned.
Routine CoroutineHelper::WaitCoroutine(CoroutineDelegate callback, float waitTime) {
  co_await RealSeconds(waitTime);
  if (callback) callback();
}

// Calls first and waits afterwards, so the first call does not wait for the interval. The loop has
// no end of its own.
Routine CoroutineHelper::IntervalCoroutine(CoroutineDelegate callback, float interval) {
  for (;;) {
    if (callback) callback();
    co_await RealSeconds(interval);
  }
}

Routine CoroutineHelper::NextFrameCoroutine(CoroutineDelegate callback) {
  co_await EndOfFrame();
  if (callback) callback();
}

// Passes the progress from 0 to 1. The frame count is fixed at the start, so a changing frame rate
// alters the real duration. With 0.5 seconds at 0.125 a frame, the 4 frames get 0, 0.25, 0.5 and
// 0.75, then comes 1. A count of zero or less skips straight to the 1.
Routine CoroutineHelper::DoRepeatUntil(RepeatUntilDelegate callback, float duration) {
  const int frames = GetFramesCount(duration);
  for (int i = 0; i < frames; ++i) {
    if (callback) callback(static_cast<float>(i) / static_cast<float>(frames));
    co_await NextFrame();
  }
  if (callback) callback(1);
}

int CoroutineHelper::GetFramesCount(float duration) {
  const float frameTime = Engine::Current().Time().DeltaTime();
  // With time stopped, frames are counted as at 60 a second.
  const float frames = frameTime > 0 ? duration / frameTime : duration * 60;
  // NaN and out-of-range values are dealt with before the cast, which is undefined for them.
  if (std::isnan(frames)) return 0;
  if (frames >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (frames <= static_cast<float>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(frames);
}

}  // namespace cf
