#include "game/camera/burn_effect.h"

#include <gtest/gtest.h>

#include "game/register_types.h"
#include "support/gpu_scene.h"

namespace cf {
namespace {

struct BurnEffectTest : test::GpuScene {
  BurnEffectTest() { game::RegisterTypes(engine.Types()); }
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

}  // namespace
}  // namespace cf
