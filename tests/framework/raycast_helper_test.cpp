/*
 * Checks ray and sphere casts against four boxes placed in front of one fixed ray. The constructor
 * builds the same scene for each test, and the tests vary only the layers, exclusions, range,
 * trigger flag and ball radius. Results are compared by object name, with "none" for a miss. The
 * first-hit casts let an unwanted collider block the view, while RaycastAll merely filters.
 */
#include "framework/raycast_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/register_types.h"
#include "engine/scene/world.h"
#include "framework/register_types.h"

namespace cf {
namespace {

constexpr int kWalls = 9;
constexpr int kTargets = 12;

/// Along +Z from the origin: a trigger on the targets' layer at 2, a wall at 5, a target at 10,
/// and a target off to the side at 15 that only a wide ball meets.
struct RaycastHelperTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  Ref<BoxCollider> trigger, wall, target, aside;
  const Ray ray{{0, 0, 0}, {0, 0, 1}};

  RaycastHelperTest() {
    RegisterPhysicsTypes(engine.Types());
    framework::RegisterTypes(engine.Types());
    trigger = Box("Trigger", {0, 0, 2}, kTargets);
    trigger->SetIsTrigger(true);
    wall = Box("Wall", {0, 0, 5}, kWalls);
    target = Box("Target", {0, 0, 10}, kTargets);
    // The boxes are one unit wide, so this one spans x from 1 to 2. The ray at x 0 misses it, as
    // does a ball of radius 0.5, but a radius of 1.5 reaches it.
    aside = Box("Aside", {1.5f, 0, 15}, kTargets);
  }
  Ref<BoxCollider> Box(const std::string& name, glm::vec3 at, int layer) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(at);
    return object->AddComponent<BoxCollider>();
  }
  static std::string Name(const Ref<Transform>& transform) {
    return transform ? transform->Owner().Name() : "none";
  }
};

TEST_F(RaycastHelperTest, TheNearestAcceptedHitHidesFartherOnesOnWantedLayers) {
  const uint32_t targets = LayerBit(kTargets);
  RaycastHit hit;
  // A leftover value, to show that a miss resets the hit. The wall at 5 is not on a wanted layer,
  // yet it hides the target at 10.
  hit.distance = 42;
  EXPECT_EQ(Name(RaycastHelper::RaycastFirst(ray, 100, targets, hit)), "none");
  EXPECT_FALSE(hit.collider);  // cleared
  EXPECT_EQ(hit.distance, 0);

  // Leaving out the wall, by layer or by collider, uncovers the target; counting triggers brings
  // the nearer trigger forward. A range of 8 ends before the target's face at 9.5.
  const struct {
    uint32_t excludeLayers;
    std::vector<Ref<Collider>> excludeColliders;
    bool checkTrigger;
    float maxDistance;
    const char* found;
  } cases[] = {
      {LayerBit(kWalls), {}, false, 100, "Target"},     {0, {wall}, false, 100, "Target"},
      {LayerBit(kWalls), {}, true, 100, "Trigger"},     {LayerBit(kWalls), {}, false, 8, "none"},
      {LayerBit(kWalls), {target}, false, 100, "none"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(
        Name(RaycastHelper::RaycastFirst(ray, each.maxDistance, targets, hit, each.excludeLayers,
                                         each.excludeColliders, each.checkTrigger)),
        each.found);
    EXPECT_EQ(hit.collider ? Name(hit.collider->GetTransform()) : "none", each.found);
  }
  // The last case found nothing, so the reused hit must be empty again.
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_EQ(Name(RaycastHelper::RaycastFirst(ray, 100, LayerBit(kWalls), hit)), "Wall");
  // The wall is centred at 5, so its near face is at 5 - 0.5 = 4.5.
  EXPECT_FLOAT_EQ(hit.point.z, 4.5f);
}

TEST_F(RaycastHelperTest, AllHitsOnTheMaskComeNearestFirstWithoutHiding) {
  std::vector<std::string> names;
  for (const Ref<Transform>& found : RaycastHelper::RaycastAll(ray, 100, LayerBit(kTargets)))
    names.push_back(Name(found));
  // The wall between does not hide the target here. The trigger shares the layer but is left out
  // because triggers were not asked for.
  EXPECT_EQ(names, (std::vector<std::string>{"Target"}));

  names.clear();
  const Ref<Collider> excluded[] = {wall};
  for (const Ref<Transform>& found : RaycastHelper::RaycastAll(ray, 100, kAllLayers, 0, {}, true))
    names.push_back(Name(found));
  EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Wall", "Target"}));
  EXPECT_EQ(RaycastHelper::RaycastAll(ray, 100, kAllLayers, 0, excluded).size(), 1u);

  EXPECT_TRUE(RaycastHelper::RaycastHas(ray, 100, kTargets));  // the trigger counts here
  // RaycastHas takes the layer's number, not a bit mask. The range of 1 ends before the trigger's
  // face at 1.5.
  EXPECT_FALSE(RaycastHelper::RaycastHas(ray, 1, kTargets));
  EXPECT_FALSE(RaycastHelper::RaycastHas(ray, 100, 3));
}

TEST_F(RaycastHelperTest, ABallSweptAlongTheRayMeetsWhatTheRayMisses) {
  RaycastHit hit;
  const uint32_t past = LayerBit(kWalls) | LayerBit(kTargets);
  // With both boxes on the ray's path excluded, only the one at the side is left to find.
  const Ref<Collider> nearer[] = {wall, target};
  EXPECT_EQ(Name(RaycastHelper::RaycastFirst(ray, 100, past, hit, 0, nearer)), "none");
  EXPECT_EQ(Name(RaycastHelper::SphereCastFirst(ray, 1.5f, 100, past, hit, 0, nearer)), "Aside");
  EXPECT_EQ(hit.collider, aside);
  EXPECT_EQ(Name(RaycastHelper::SphereCastFirst(ray, 0.5f, 100, past, hit)), "Wall");
}

}  // namespace
}  // namespace cf
