/*
 * Answers particle collisions by taking one splash from the shared pool per contact, moving it to
 * the contact point and restarting its particle system.
 */
#include "game/lava/lava_spawner.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "framework/layers_and_tags.h"
#include "framework/objects_pool.h"

namespace cf::game {

void LavaSpawner::Describe(TypeBuilder<LavaSpawner>& type) {
  type.Named("Game.LavaSpawner")
      .Base<Component>()
      .Field("impactLavaTemplate", &LavaSpawner::impactLavaTemplate);
}

// The buffer is sized once and reused by every notification, so it must have its length before the
// first collision is read.
void LavaSpawner::OnCreate() { collisionEvents.resize(kMostEvents); }

void LavaSpawner::OnParticleCollision(ParticleSystem& lava) {
  const int layer = lava.Owner().Layer();
  if (layer != LayerTagConstants::ProjectileLayerLayer &&
      layer != LayerTagConstants::ProjectileLayerFrontLayer)
    return;
  const int count = lava.GetCollisionEvents(Owner(), collisionEvents);
  for (int i = 0; i < count; ++i) {
    Ref<PoolableObject> splash = ObjectsPool::Instance()->GetAvailable(*impactLavaTemplate);
    Ref<ParticleSystem> system = splash->GetComponent<ParticleSystem>();
    if (!system)
      throw std::logic_error(splash->LogName() + " has no particle system: a splash needs one");
    splash->GetTransform().SetPosition(collisionEvents[static_cast<size_t>(i)].intersection);
    // A pooled splash may still carry its last use, so it is stopped and emptied before it plays
    // at the new position.
    system->Stop();
    system->Clear();
    system->Play();
  }
}

}  // namespace cf::game
