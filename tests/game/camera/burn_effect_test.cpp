#include "game/camera/burn_effect.h"

#include <gtest/gtest.h>

#include "engine/physics/register_types.h"
#include "engine/render/particle_renderer.h"
#include "engine/scene/scene_loader.h"
#include "game/register_types.h"
#include "geometry/register_types.h"
#include "support/gpu_scene.h"

namespace cf {
namespace {

struct BurnEffectTest : test::GpuScene {
  BurnEffectTest() {
    RegisterPhysicsTypes(engine.Types());
    geometry::RegisterTypes(engine.Types());
    game::RegisterTypes(engine.Types());
  }

  /// Brightness of a pixel, 0 to 765.
  static int Brightness(Color32 pixel) { return pixel.r + pixel.g + pixel.b; }
};

TEST_F(BurnEffectTest, SetUpEmptiesTheBurnMarks) {
  Ref<RenderTexture> marks = MakeTarget(8, 8);
  Ref<Camera> painter = MakeCamera({0, 10, 0}, {0, 0, 0}, 4, marks);
  painter->SetBackgroundColor({1, 0, 0, 1});
  DrawFrame();
  ASSERT_EQ(ReadBack(marks)->GetPixels32()[0], (Color32{255, 0, 0, 255}));

  painter->SetEnabled(false);
  Ref<BurnEffect> effect = world.CreateObject("Burn")->AddComponent<BurnEffect>();
  effect->burnRenderTexture = marks;
  DrawFrame();
  const std::unique_ptr<Texture2D> pixels = ReadBack(marks);
  for (Color32 pixel : pixels->GetPixels32()) ASSERT_EQ(pixel, (Color32{0, 0, 0, 0}));
}

// The shipped ground, 40 units square, under its burn-mark camera; lava flows along a street in
// one quarter of it, and a splat of the same look lies in another quarter on an ordinary layer.
TEST_F(BurnEffectTest, FlowingLavaScorchesTheGroundForGood) {
  ReadSceneText(world, world.CreateScene("board"), R"({"objects": [
    {"template": "templates/city/ground", "name": "Ground", "scale": [40, 1, 40]},
    {"name": "Sun", "rotation": [55, 135, 0], "components": [{"type": "Engine.Light"}]}]})",
                "board");
  Ref<Material> lava = assets.Load<Material>("materials/lava_splat");
  Ref<ParticleSystem> flow = StillParticles({{.position = {5, 0, -10},
                                              .velocity = {0, 0, 10},
                                              .startSize = 5,
                                              .startColor = {1, 1, 1, 1}}});
  flow->Owner().SetLayer(8);
  flow->Owner().AddComponent<ParticleRenderer>()->SetMaterial(lava);
  Ref<ParticleSystem> decoy = StillParticles({{.position = {-10, 0, 10}, .startSize = 5}});
  decoy->Owner().AddComponent<ParticleRenderer>()->SetMaterial(lava);

  // A picture of the ground from above, without the lava in it.
  Ref<RenderTexture> picture = MakeTarget(80, 80);
  Ref<Camera> viewer = MakeCamera({0, 30, 0}, {0, 0, 0}, 20, picture);
  viewer->SetCullingMask(~(1u << 8) & ~1u);
  const glm::vec3 street{5, 0, -5}, lawns[] = {{-5, 0, -5}, {5, 0, 5}, {-10, 0, 10}};
  auto brightness = [&](glm::vec3 at) {
    return Brightness(PixelOf(*ReadBack(picture), *viewer, at));
  };

  DrawFrame();
  const int untouched = brightness(street);
  for (glm::vec3 lawn : lawns) ASSERT_EQ(brightness(lawn), untouched);

  // A second: the lava runs from z -10 to 0 and lies there.
  for (int frame = 0; frame < 60; ++frame) DrawFrame();
  flow->Owner().SetActive(false);
  decoy->Owner().SetActive(false);
  for (int frame = 0; frame < 30; ++frame) DrawFrame();

  EXPECT_LT(brightness(street), untouched / 2) << "where the lava ran, the ground is charred";
  EXPECT_LT(brightness({5, 0, -9}), untouched / 2) << "and where it set out";
  for (glm::vec3 lawn : lawns) EXPECT_EQ(brightness(lawn), untouched) << lawn.x << ", " << lawn.z;
}

}  // namespace
}  // namespace cf
