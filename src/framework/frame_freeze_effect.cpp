/*
 * Runs the freeze as one routine: wait, set the time scale to 0, count frame ends, set it back to
 * 1. Trigger and OnDisable stop that routine from outside, so they must undo the time scale
 * themselves.
 */
#include "framework/frame_freeze_effect.h"

namespace cf {

void FrameFreezeEffect::Describe(TypeBuilder<FrameFreezeEffect>& type) {
  type.Named("Framework.Effects.FrameFreezeEffect")
      .Base<Effect>()
      .Field("delay", &FrameFreezeEffect::delay)
      .Field("framesCount", &FrameFreezeEffect::framesCount);
}

void FrameFreezeEffect::Trigger() {
  if (frameFreezeRoutine.IsRunning()) {
    frameFreezeRoutine.Stop();
    Engine::Current().Time().SetTimeScale(1);
    frozen = false;
  }
  frameFreezeRoutine = StartRoutine(FreezeRoutine());
}

void FrameFreezeEffect::OnDisable() {
  frameFreezeRoutine.Stop();
  if (frozen) Unfreeze();
}

void FrameFreezeEffect::Unfreeze() {
  Engine::Current().Time().SetTimeScale(1);
  frozen = false;
}

Routine FrameFreezeEffect::FreezeRoutine() {
  co_await Seconds(delay);
  Engine::Current().Time().SetTimeScale(0);
  frozen = true;
  // Frame ends are counted, not seconds, because game time stands still here.
  for (int32_t frame = 0; frame < framesCount; ++frame) co_await EndOfFrame();
  Unfreeze();
}

}  // namespace cf
