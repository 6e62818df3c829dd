#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/animation/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/scene/scene_loader.h"
#include "geometry/mesh_terrain.h"
#include "geometry/register_types.h"
#include "geometry/screen_effects.h"
#include "support/gpu_scene.h"
#include "support/pictures.h"

namespace cf::test {
namespace {

/// The sample scenes as the program starts them, drawn by the test window's GPU.
struct SampleScenesTest : GpuScene {
  SampleScenesTest() {
    animation::RegisterTypes(engine.Types());
    RegisterPhysicsTypes(engine.Types());
    geometry::RegisterTypes(engine.Types());
    UseSceneFiles(world);
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level != LogLevel::Info) problems.push_back(entry.message);
    });
  }
  ~SampleScenesTest() override { engine.Logger().RemoveListeners(this); }

  /// Steps `seconds` of frames, drawing only the last few (the software renderer is slow); with
  /// CF_TEST_PICTURES set, saves the main camera's view at the end as `picture`.png there.
  void Run(float seconds, const std::string& picture) {
    Ref<RenderTexture> shot;
    if (std::getenv("CF_TEST_PICTURES")) {
      shot = MakeTarget(270, 480);
      for (Ref<Camera> camera : world.FindObjectsOfType<Camera>(true))
        camera->SetTargetTexture(shot);
    }
    constexpr int kDrawn = 3;
    RenderSystem::Of(engine).DetachDevice();
    engine.StepFrames(static_cast<int>(seconds * 60) - kDrawn);
    RenderSystem::Of(engine).AttachDevice(window->Samples());
    engine.StepFrames(kDrawn);
    if (shot) SavePicture(*ReadBack(shot), picture);
  }

  std::vector<std::string> problems;
};

TEST_F(SampleScenesTest, TerrainIsBuiltStitchedAndColouredByItsSteps) {
  world.LoadScene("samples/terrain");
  Run(2, "terrain");
  EXPECT_EQ(problems, std::vector<std::string>());
  Ref<MeshTerrain> south = world.Find("Tiles/South")->GetComponent<MeshTerrain>();
  Ref<MeshTerrain> north = world.Find("Tiles/North")->GetComponent<MeshTerrain>();
  ASSERT_TRUE(north->GetMesh());
  EXPECT_EQ(north->GetMesh()->Colors().size(), 625u);
  EXPECT_EQ(north->GetMesh()->Vertices()[3].y, south->GetMesh()->Vertices()[24 * 25 + 3].y);
}

TEST_F(SampleScenesTest, EffectsTakeTheirTurnsDrivenByTheSceneAlone) {
  world.LoadScene("samples/screen_effects");
  const struct {
    float until;  ///< Seconds from the start.
    const char* picture;
  } stops[] = {{0.6f, "dissolve"},   {3, "directional_blur"}, {5, "deform"},
               {6.6f, "shock_wave"}, {8.3f, "inverter"},      {11, "blur"},
               {12.5f, "loop"}};
  float at = 0;
  for (auto [until, picture] : stops) {
    Run(until - at, std::string("effects_") + picture);
    at = until;
  }
  EXPECT_EQ(problems, std::vector<std::string>());
  // A second pass has begun: the dissolve rises again, and the blur's camera is off.
  Ref<SceneObject> camera = world.Find("Rig/Camera");
  EXPECT_GT(camera->GetComponent<Dissolve>()->Progress, 0.2f);
  EXPECT_EQ(camera->GetComponent<Inverter>()->Progress, 0);
  EXPECT_FALSE(world.Find("Rig/BlurCamera"));
}

}  // namespace
}  // namespace cf::test
