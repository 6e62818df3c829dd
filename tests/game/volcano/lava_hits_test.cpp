#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "framework/layers_and_tags.h"
#include "framework/objects_pool.h"
#include "game/lava/lava_spawner.h"
#include "game/lava/trigger_system.h"
#include "game/volcano/volcano_city.h"

namespace cf::test {
namespace {

/// A sub-lava system on a box at (60, 1, 60), and two lava systems that can throw particles at
/// what they hit.
class LavaHits : public VolcanoCity {
 protected:
  LavaHits() {
    World::Batch made(world);  // created once its fields are set, as from a scene
    Ref<SceneObject> sub = world.CreateObject("Sub Lava Box");
    sub->GetTransform().SetPosition({60, 1, 60});
    box = sub->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    Ref<ParticleSystem> own = sub->AddComponent<ParticleSystem>();
    trigger = sub->AddComponent<game::TriggerSystem>();
    trigger->system = own;
    trigger->startCollider = box;
    parent = Lava("Parent Lava");
    other = Lava("Other Lava");
  }
  Ref<ParticleSystem> Lava(const char* name) {
    Ref<ParticleSystem> lava = world.CreateObject(name)->AddComponent<ParticleSystem>();
    lava->Stop(true);
    lava->Main().simulationSpace = SimulationSpace::World;
    lava->Main().gravityModifier = 0;
    lava->Collision().enabled = true;
    lava->Collision().sendCollisionMessages = true;
    return lava;
  }
  /// One particle just short of the box, heading into it.
  void Throw(const Ref<ParticleSystem>& lava) {
    Particle particle;
    particle.position = {57, 1, 60};
    particle.velocity = {60, 0, 0};
    particle.startSize = 0.5f;
    particle.startLifetime = particle.remainingLifetime = 100;
    lava->SetParticles(std::vector<Particle>{particle});
  }
  bool Playing() { return trigger->system->IsPlaying(); }
  void StepSeconds(double seconds) { engine.StepFrames(static_cast<int>(seconds * 60 + 0.5)); }

  Ref<BoxCollider> box;
  Ref<game::TriggerSystem> trigger;
  Ref<ParticleSystem> parent, other;
};

TEST_F(LavaHits, StartsADelayAfterItsParentsLavaHitsPlaysAWhileAndThenIgnoresHitsOnceStopped) {
  trigger->parentSystem = parent;
  engine.StepFrames(1);
  EXPECT_FALSE(box->IsTrigger());

  // Lava of another system passes unheeded.
  Throw(other);
  StepSeconds(0.5);
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(box->IsTrigger());

  // The parent's lava: the box lets lava through at once, the system plays 0.2 s later and
  // stops 2 s after the hit, and the box is solid again 2.4 s after it.
  Throw(parent);
  engine.StepFrames(3);
  EXPECT_TRUE(box->IsTrigger());
  StepSeconds(0.1);
  EXPECT_FALSE(Playing());
  StepSeconds(0.2);
  EXPECT_TRUE(Playing());
  StepSeconds(1.6);
  EXPECT_TRUE(Playing());
  StepSeconds(0.2);
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(box->IsTrigger());
  StepSeconds(0.4);
  EXPECT_FALSE(box->IsTrigger());

  // Stopped for good, it ignores the next hit.
  trigger->StopSytem();
  Throw(parent);
  StepSeconds(0.5);
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(box->IsTrigger());
}

TEST_F(LavaHits, ProjectileLavaLeavesAPooledSplashAtEachOfItsContacts) {
  Ref<PoolableObject> splash;
  Ref<game::LavaSpawner> spawner;
  {
    World::Batch made(world);
    Ref<SceneObject> drop = world.CreateObject("Splash");
    splash = drop->AddComponent<PoolableObject>();
    drop->AddComponent<ParticleSystem>();
    drop->SetActive(false);
    Ref<SceneObject> wall = world.CreateObject("Wall");
    wall->GetTransform().SetPosition({60, 1, 80});
    wall->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    spawner = wall->AddComponent<game::LavaSpawner>();
    spawner->impactLavaTemplate = splash;
  }
  // Two drops a frame into the wall, from a system on the Default layer, then on each projectile
  // layer.
  const auto throwTwo = [&](int layer) {
    other->Owner().SetLayer(layer);
    Particle particle;
    particle.velocity = {60, 0, 0};
    particle.startSize = 0.5f;
    particle.startLifetime = particle.remainingLifetime = 100;
    std::vector<Particle> drops(2, particle);
    drops[0].position = {57, 0.5f, 80};
    drops[1].position = {57, 1.5f, 80};
    other->SetParticles(drops);
    engine.StepFrames(4);
    other->Clear();
    return ObjectsPool::Instance()->GetAllInUse(*splash);
  };
  EXPECT_TRUE(throwTwo(LayerTagConstants::DefaultLayer).empty());
  const std::vector<Ref<PoolableObject>> splashes =
      throwTwo(LayerTagConstants::ProjectileLayerLayer);
  ASSERT_EQ(splashes.size(), 2u);
  for (const Ref<PoolableObject>& each : splashes) {
    EXPECT_NEAR(each->GetTransform().Position().x, 58.75f, 0.05f);  // at the wall, less the drop
    EXPECT_TRUE(each->GetComponent<ParticleSystem>()->IsPlaying());
  }
  EXPECT_EQ(throwTwo(LayerTagConstants::ProjectileLayerFrontLayer).size(), 4u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace cf::test
