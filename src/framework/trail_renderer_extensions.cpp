/*
 * Zeroes a trail's time, clears it, and restores the saved time from a coroutine one frame later.
 */
#include "framework/trail_renderer_extensions.h"

#include "framework/coroutine_helper.h"

namespace cf::TrailRendererExtensions {

namespace {
Routine ResetRoutine(Ref<TrailRenderer> trail) {
  if (!trail) co_return;
  const float time = trail->Time();
  trail->SetTime(0);
  trail->Clear();
  co_await NextFrame();
  // The trail may have been destroyed during the wait.
  if (trail) trail->SetTime(time);
}
}  // namespace

void Reset(Ref<TrailRenderer> trail) {
  if (Ref<CoroutineHelper> helper = CoroutineHelper::Instance())
    helper->StartRoutine(ResetRoutine(trail));
}

}  // namespace cf::TrailRendererExtensions
