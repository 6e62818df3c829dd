/*
 * Starts a secondary particle system when accepted lava hits this object, using delayed callbacks
 * for the start, the stop and the collider. All delays count from the same hit and scale with one
 * field.
 */
#include "game/lava/trigger_system.h"

#include "engine/scene/scene_object.h"
#include "framework/coroutine_helper.h"

namespace cf::game {

void TriggerSystem::Describe(TypeBuilder<TriggerSystem>& type) {
  type.Named("Game.TriggerSystem")
      .Base<Component>()
      .Field("parentSystem", &TriggerSystem::parentSystem)
      .Field("delay", &TriggerSystem::delay)
      .Field("system", &TriggerSystem::system)
      .Field("startCollider", &TriggerSystem::startCollider)
      .Field("isStopped", &TriggerSystem::isStopped)
      .Method("StopSytem", &TriggerSystem::StopSytem);
}

void TriggerSystem::OnCreate() {
  system->Stop();
  // Starts solid, so that lava collides with it and the first hit is reported.
  if (startCollider) startCollider->SetIsTrigger(false);
}

void TriggerSystem::StopSytem() {
  system->Stop();
  isStopped = true;
}

void TriggerSystem::OnParticleCollision(ParticleSystem& lava) {
  const SceneObject& other = lava.Owner();
  // The system's own particles can hit this collider too, and must not restart it.
  if (&other == &system->Owner()) return;
  if (parentSystem && &other != &parentSystem->Owner()) return;
  if (isStopped || system->IsPlaying()) return;

  // The callbacks run on the helper that outlives the city: each checks that its target lives.
  if (startCollider) {
    startCollider->SetIsTrigger(true);
    // With the default delay of 0.2 s, the system plays at 0.2 s, stops at 2 s and the collider
    // turns solid at 2.4 s. The last 0.4 s lets particles still in flight pass.
    CoroutineHelper::ExecuteAfter(
        [collider = startCollider] {
          if (collider) collider->SetIsTrigger(false);
        },
        12 * delay);
  }
  CoroutineHelper::ExecuteAfter(
      [played = system] {
        if (played) played->Play();
      },
      delay);
  CoroutineHelper::ExecuteAfter(
      [played = system] {
        if (played) played->Stop();
      },
      10 * delay);
}

}  // namespace cf::game
