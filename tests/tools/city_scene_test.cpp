#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/particles/register_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/register_types.h"
#include "framework/register_types.h"
#include "game/register_types.h"
#include "geometry/register_types.h"
#include "startup/register_types.h"
#include "support/gpu_scene.h"
#include "toolkit/register_types.h"

namespace cf::test {
namespace {

/// The first city as the build made it, loaded from the generated assets folder and drawn.
struct CitySceneTest : GpuScene {
  CitySceneTest() {
    scene::RegisterTypes(engine.Types());
    RegisterPhysicsTypes(engine.Types());
    RegisterParticleTypes(engine.Types());
    geometry::RegisterTypes(engine.Types());
    // The city brings the game's camera, volcano and input.
    toolkit::RegisterTypes(engine.Types());
    ui::RegisterTypes(engine.Types());
    startup::RegisterStartup(engine);
    framework::RegisterTypes(engine.Types());
    game::RegisterTypes(engine.Types());
    UseSceneFiles(world);
  }
};

TEST_F(CitySceneTest, TheFirstCityLoadsAndDrawsInstancedFromAboveAtAnAngle) {
  ASSERT_FALSE(engine.Options().generatedAssetsFolder.empty())
      << "run it through ctest, or set CF_GENERATED_ASSETS to the build's generated folder";
  world.LoadScene("first_city");
  Ref<Camera> camera = Camera::Main();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->OrthographicSize(), 100);
  const glm::vec3 forward = camera->Owner().GetTransform().Forward();
  EXPECT_NEAR(glm::distance(forward, glm::normalize(glm::vec3(1, -1, 1))), 0, 1e-3f);

  // A portrait screen at half the phone's resolution.
  Ref<RenderTexture> target = assets.Add(std::make_unique<RenderTexture>(540, 960, 24, 4));
  camera->SetTargetTexture(target);
  DrawFrame();
  const FrameStats stats = Graphics::Stats();
  EXPECT_LT(stats.drawCalls, 100);
  EXPECT_GT(stats.instances, 2 * 300) << "every building, car and prop, drawn and casting shadow";
  EXPECT_LT(stats.triangles, 60'000);
  RecordProperty("drawCalls", static_cast<int>(stats.drawCalls));
  RecordProperty("triangles", static_cast<int>(stats.triangles));
  std::printf("first city: %d draw calls, %d instances, %d triangles\n",
              static_cast<int>(stats.drawCalls), static_cast<int>(stats.instances),
              static_cast<int>(stats.triangles));

  auto pixels = ReadBack(target);
  if (const char* file = std::getenv("CF_CITY_SCREENSHOT")) {
    const std::vector<uint8_t> png = pixels->EncodeToPNG();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // A crossing of grey asphalt on the left; the volcano's lava glows orange on the far side, at
  // the top of the screen.
  const Color32 crossing = PixelOf(*pixels, *camera, {-26, 0.04f, 8});
  EXPECT_NEAR(crossing.r, crossing.g, 30);
  EXPECT_NEAR(crossing.g, crossing.b, 30);
  EXPECT_LT(crossing.g, 180);
  const glm::vec3 crater = camera->WorldToScreenPoint({34, 11.25f, 36});
  int glowing = 0;
  for (int y = -10; y <= 10; ++y)
    for (int x = -10; x <= 10; ++x) {
      const Color32 pixel = pixels->GetPixels32()[static_cast<size_t>(
          (static_cast<int>(crater.y) + y) * pixels->Width() + static_cast<int>(crater.x) + x)];
      if (pixel.r > 200 && pixel.r > pixel.g + 60 && pixel.g > pixel.b) ++glowing;
    }
  EXPECT_GT(glowing, 20);
  EXPECT_GT(crater.y, 960 * 0.6f);
}

}  // namespace
}  // namespace cf::test
