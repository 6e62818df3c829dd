// Plays the sample scene of splines as the program would start it, headless and drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/assets/asset.h"
#include "engine/physics/register_types.h"
#include "engine/render/camera.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/transform.h"
#include "geometry/bezier_3d.h"
#include "geometry/bezier_3d_mesh.h"
#include "geometry/register_types.h"
#include "geometry/spline_follower.h"
#include "support/gpu_scene.h"

namespace cf::test {
namespace {

// A GPU-backed scene whose world reads its scenes from files. The types are registered in the
// constructor, so a test can load a scene that names them right away.
struct CurveSampleTest : GpuScene {
  CurveSampleTest() {
    assets::RegisterTypes(engine.Types());
    scene::RegisterTypes(engine.Types());
    RegisterPhysicsTypes(engine.Types());
    geometry::RegisterTypes(engine.Types());
    UseSceneFiles(world);
  }
  Transform& Named(const std::string& path) { return world.Find(path)->GetTransform(); }
};

TEST_F(CurveSampleTest, TheSplinesSampleRunsFromSceneDataAloneWithNoErrorLogged) {
  world.LoadScene("samples/splines");
  RenderSystem::Of(engine).DetachDevice();  // only the frame looked at below is drawn
  // Start positions are read after this first frame, so the distances below cover the 239 frames
  // that follow.
  engine.Step(1.0 / 60);
  const glm::vec3 carAt = Named("Hatchback").Position();
  const glm::vec3 vanAt = Named("Van").Position();
  const glm::vec3 walkerAt = Named("Walker").Position();
  for (int frame = 1; frame < 4 * 60; ++frame) engine.Step(1.0 / 60);
  // These counts cover loading and the 240 undrawn frames, since drawing starts further down.
  EXPECT_EQ(engine.Logger().ErrorCount(), 0);
  EXPECT_EQ(engine.Logger().WarningCount(), 0);

  // Measured in a straight line from start to end, so on a bending way it comes out shorter than
  // the distance driven.
  EXPECT_GT(glm::distance(Named("Hatchback").Position(), carAt), 20) << "about 36 m driven";
  EXPECT_GT(glm::distance(Named("Van").Position(), vanAt), 10);
  EXPECT_GT(glm::distance(Named("Walker").Position(), walkerAt), 5);
  EXPECT_FALSE(world.Find("Hatchback")->GetComponent<SplineFollower>()->completed) << "looping";
  EXPECT_EQ(Named("Park/Hedge/Trees").ChildCount(), 36u);
  EXPECT_EQ(Named("Park/Lamp Ring/Lamps").ChildCount(), 14u);
  const Ref<Mesh> road = world.Find("Park/Road")->GetComponent<MeshFilter>()->GetMesh();
  ASSERT_TRUE(road);
  EXPECT_EQ(road->Name(), "Park_Road_extruded");
  EXPECT_TRUE(world.Find("Park/Footpath")->GetComponent<MeshFilter>()->GetMesh());

  // Drawn from above the city's way, the road's top and the footpath show in their colours: their
  // faces point outward, so the camera sees their lit tops and not the ground through them.
  RenderSystem::Of(engine).AttachDevice(window->Samples());
  Ref<Camera> camera = Camera::Main();
  ASSERT_TRUE(camera);
  // The camera draws into a target of known size, so that pixels can be read back and looked up by
  // world position.
  Ref<RenderTexture> target = MakeTarget(540, 960);
  camera->SetTargetTexture(target);
  DrawFrame();
  const std::unique_ptr<Texture2D> pixels = ReadBack(target);
  // Takes the point at `t` on the spline in world space, moved `sideways` across the way and
  // raised by `above` to reach the surface, and returns the pixel where the camera shows it. It
  // reads the picture already drawn, so the camera must not move in between.
  auto topOf = [&](const char* path, float t, float sideways, float above) {
    return PixelOf(*pixels, *camera,
                   world.Find(path)->GetComponent<BezierSpline>()->GetPoint(t, true, sideways) +
                       glm::vec3(0, above, 0));
  };
  const Color32 roadTop = topOf("Park/Road", 0.25f, 2, 0.01f);  // beside the centre line
  // Red and blue lie close together in grey, and the bound on green below rules out a bright
  // green.
  EXPECT_NEAR(roadTop.r, roadTop.b, 40) << "grey road, not green grass";
  EXPECT_LT(roadTop.g, 170);
  const Color32 path = topOf("Park/Footpath", 0.5f, 0, 0.08f);
  // The path must be clearly redder than green, by more than 40 of 255.
  EXPECT_GT(path.r, path.g + 40) << "terracotta path";
  // With CF_SHOTS set to a folder, the picture is also saved there for a person to look at; the
  // test's result does not depend on it.
  if (const char* shots = std::getenv("CF_SHOTS")) {
    const std::vector<uint8_t> png = pixels->EncodeToPNG();
    std::ofstream(std::string(shots) + "/samples_splines.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}

}  // namespace
}  // namespace cf::test
