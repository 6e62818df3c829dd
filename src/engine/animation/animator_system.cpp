/*
 * Evaluates the enabled animators from a callback added to the animation phase. Frame walks the
 * list that Add and Remove keep, and `walking` tells Remove to blank a slot instead of erasing it;
 * Frame sweeps the blanks out once the walk is over.
 */
#include "engine/animation/animator_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace cf {

AnimatorSystem::AnimatorSystem(Engine& owner) : engine(owner) {
  engine.AddPhase(FramePhase::Animation, kPhaseOrder, [this] { Frame(); });
}

AnimatorSystem& AnimatorSystem::Of(Engine& engine) { return engine.Static<AnimatorSystem>(); }

void AnimatorSystem::Add(Animator& animator) { animators.emplace_back(&animator); }

void AnimatorSystem::Remove(Animator& animator) {
  auto found = std::find(animators.begin(), animators.end(), Ref<Animator>(&animator));
  if (found == animators.end()) return;
  // Erasing during the walk would shift later animators under the index: with B gone from [A, B,
  // C] at index 1, C moves to 1 and the step to 2 passes it by.
  if (walking)
    found->Reset();
  else
    animators.erase(found);
}

size_t AnimatorSystem::Count() const {
  return static_cast<size_t>(
      std::count_if(animators.begin(), animators.end(),
                    [](const Ref<Animator>& animator) { return static_cast<bool>(animator); }));
}

void AnimatorSystem::Frame() {
  walking = true;
  const Clock& clock = engine.Time();
  const size_t count = animators.size();  // those enabled now wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    // Read by index on each step, since an Add during Evaluate may reallocate the vector.
    Animator* animator = animators[i].Get();
    if (!animator || !animator->IsActiveAndEnabled()) continue;
    const float deltaTime = animator->updateMode == AnimatorUpdateMode::UnscaledTime
                                ? clock.UnscaledDeltaTime()
                                : clock.DeltaTime();
    // Caught for each animator, so the walk still reaches the reset of `walking` and the sweep.
    try {
      animator->Evaluate(deltaTime);
    } catch (const std::exception& error) {
      engine.Logger().Error(fmt::format("an animator failed: {}", error.what()),
                            animator->LogName());
    } catch (...) {
      engine.Logger().Error("an animator failed", animator->LogName());
    }
  }
  walking = false;
  std::erase_if(animators, [](const Ref<Animator>& animator) { return !animator; });
}

}  // namespace cf
