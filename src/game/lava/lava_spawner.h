#pragma once

#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "framework/poolable_object.h"

namespace cf::game {

/// Leaves a pooled lava splash at each contact of projectile lava (the eruption's and the
/// boosts', on the projectile layers) with its object.
class LavaSpawner final : public Component, public ParticleCollisionReceiver {
 public:
  static void Describe(TypeBuilder<LavaSpawner>& type);

  static constexpr size_t kMostEvents = 100;  ///< Contacts read a notification; the rest go.

  Ref<PoolableObject> impactLavaTemplate;  ///< Carries the splash's particle system.

 protected:
  void OnCreate() override;
  void OnParticleCollision(ParticleSystem& lava) override;

 private:
  std::vector<ParticleCollisionEvent> collisionEvents;
};

}  // namespace cf::game
