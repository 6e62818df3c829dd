#pragma once

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace cf::game {

/// A sub-lava system: a particle system that starts where lava hits its collider, plays for a
/// while and stops. While it is about to play and plays, its collider lets the lava through.
class TriggerSystem final : public Component, public ParticleCollisionReceiver {
 public:
  static void Describe(TypeBuilder<TriggerSystem>& type);

  /// Stops the system for good: later hits start nothing.
  void StopSytem();
  bool IsStopped() const { return isStopped; }

  Ref<ParticleSystem> parentSystem;  ///< Only its lava starts this one; any lava when empty.
  float delay = 0.2f;  ///< Real seconds from the hit to the start; it plays 9 times as long.
  Ref<ParticleSystem> system;   ///< On the same object.
  Ref<Collider> startCollider;  ///< On the same object; optional.
  bool isStopped = false;

 protected:
  void OnCreate() override;
  void OnParticleCollision(ParticleSystem& lava) override;
};

}  // namespace cf::game
