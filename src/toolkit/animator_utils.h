#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/routine.h"

/// Routines that wait for what an animator plays.
namespace cf::AnimatorUtils {

/// Plays `stateName` from its start on layer `layerIndex`, waits one frame, then waits, checking
/// once a frame, until the layer's current state is another or has reached the end of its first
/// pass (normalised time 1). Ends at once should the animator go.
Routine PlayAndWaitAnimationEnd(Ref<Animator> animator, std::string stateName, int layerIndex = 0);

}  // namespace cf::AnimatorUtils
