/*
 * Holds an object's trails off while it is placed and turns them on after a wait. Creation gathers
 * and switches them off, each enable starts the waiting routine, and each disable cancels it.
 */
#include "game/props/trail_effect.h"

#include <glm/geometric.hpp>

#include "engine/scene/scene_object.h"

namespace cf::game {

void TrailEffect::Describe(TypeBuilder<TrailEffect>& type) {
  type.Named("Game.TrailEffect")
      .Base<Component>()
      .Field("activationDelay", &TrailEffect::activationDelay);
}

void TrailEffect::SetTrailsActive(bool active) {
  for (const Ref<TrailRenderer>& trail : trails) {
    TrailRenderer* live = trail.Get();
    if (!live) continue;
    live->SetEnabled(active);
    if (!active) live->Clear();
  }
}

void TrailEffect::OnCreate() {
  trailTransform = GetTransform();
  previousPosition = trailTransform->Position();
  trails = Owner().GetComponentsInChildren<TrailRenderer>(true);
  SetTrailsActive(false);
}

void TrailEffect::OnEnable() { StartRoutine(ActivateAfterDelay(activationDelay)); }

void TrailEffect::OnDisable() {
  // Cancelled first, so that a wait still running can't switch the trails on after the disable.
  StopAllRoutines();
  SetTrailsActive(false);
}

Routine TrailEffect::ActivateAfterDelay(float delay) {
  co_await Seconds(delay);
  SetTrailsActive(true);
}

void TrailEffect::OnUpdate() {
  // The distance is measured from the creation point, so at exactly 20 units the trails are kept.
  if (glm::distance(previousPosition, trailTransform->Position()) <= trailClearMinDistance) return;
  for (const Ref<TrailRenderer>& trail : trails)
    if (TrailRenderer* live = trail.Get()) live->Clear();
}

}  // namespace cf::game
