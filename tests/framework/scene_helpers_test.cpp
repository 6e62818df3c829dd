/*
 * Checks two small scene components by stepping the engine and reading back the result. The first
 * holds an object's world direction while its parent turns; the second passes a light direction to
 * one renderer's "_LightDir" property.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_types.h"
#include "framework/force_look_rotation.h"
#include "framework/light_dir_forwarder.h"
#include "framework/register_types.h"

namespace cf {
namespace {

struct SceneHelpersTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  SceneHelpersTest() {
    render::RegisterTypes(engine.Types());
    framework::RegisterTypes(engine.Types());
  }
};

TEST_F(SceneHelpersTest, AForcedLookKeepsItsWorldDirectionWhateverItsParentDoes) {
  Ref<SceneObject> boat = world.CreateObject("Boat");
  Ref<SceneObject> flag = world.CreateObject("Flag", boat->TransformRef());
  Ref<ForceLookRotation> look = flag->AddComponent<ForceLookRotation>();
  look->WorldDirection = {1, 0, 0};
  // The boat turns and rolls, and the flag would follow as its child. For unit vectors a dot
  // product of 1 means the same direction.
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    boat->GetTransform().SetEulerAngles({0, yaw, 30});
    engine.StepFrames(1);
    const glm::vec3 forward = flag->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(forward, glm::vec3(1, 0, 0)), 1, 1e-4f) << yaw;
  }

  look->WorldDirection = glm::vec3(0);  // no direction: it turns with its parent again
  // Taken after the last forced frame: if the component still wrote, the boat's new turn would
  // change this local rotation.
  const glm::quat local = flag->GetTransform().LocalRotation();
  boat->GetTransform().SetEulerAngles({0, 90, 0});
  engine.StepFrames(1);
  EXPECT_EQ(flag->GetTransform().LocalRotation(), local);
}

TEST_F(SceneHelpersTest, ALightDirectionReachesItsRendererAloneWithoutItsDepth) {
  Ref<Material> shared = engine.Static<Assets>().Create<Material>();
  Ref<MeshRenderer> lit = world.CreateObject("Lit")->AddComponent<MeshRenderer>();
  Ref<MeshRenderer> other = world.CreateObject("Other")->AddComponent<MeshRenderer>();
  lit->SetMaterial(shared);
  other->SetMaterial(shared);
  {
    World::Batch batch(world);
    Ref<LightDirForwarder> forwarder = lit->Owner().AddComponent<LightDirForwarder>();
    forwarder->renderer = lit;
    forwarder->lightDir = {0.5f, -1, 2};
  }
  engine.StepFrames(1);
  // The z of 2 is dropped, so the last two components are 0.
  EXPECT_EQ(lit->GetColor("_LightDir"), glm::vec4(0.5f, -1, 0, 0));
  // Both renderers use the same material, so a value written into the material itself would show
  // up here too.
  EXPECT_FALSE(other->HasProperty("_LightDir"));
}

}  // namespace
}  // namespace cf
