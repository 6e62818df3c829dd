/*
 * Starts an animator state and polls it once a frame until the state is left or has finished.
 */
#include "toolkit/animator_utils.h"

namespace cf::AnimatorUtils {

Routine PlayAndWaitAnimationEnd(Ref<Animator> animator, std::string stateName, int layerIndex) {
  animator->Play(stateName, layerIndex, 0);
  co_await NextFrame();
  // The reference is tested again after each wait, since the animator can be destroyed between
  // frames.
  while (animator) {
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(layerIndex);
    if (!state.IsName(stateName) || state.normalizedTime >= 1) break;
    co_await NextFrame();
  }
}

}  // namespace cf::AnimatorUtils
