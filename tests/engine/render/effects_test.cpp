/*
 * Checks image effects, full-screen blits, texture uploads and edge smoothing by their pixels.
 * Effects are components on the camera's object that take the image so far and write the next one;
 * the tests chain them and verify the order and the return of temporary targets. Small textures
 * with point filtering make the expected values exact enough to work out by hand. The smoothing
 * test draws to the screen and replaces the render device between its rounds.
 */
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "support/gpu_scene.h"

namespace cf::test {
namespace {

/// Draws the camera's image through its material, counting the images it saw.
class ImagePass : public Component, public ImageEffect {
 public:
  static void Describe(TypeBuilder<ImagePass>& type) {
    type.Named("Test.ImagePass").Base<Component>();
  }
  // The blit has to fill the destination, since the next effect or the camera's target takes its
  // image from there.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    ++images;
    Graphics::Blit(&source, &destination, material.Get());
  }
  Ref<Material> material;
  int images = 0;
};

struct EffectsTest : GpuScene {
  /// A shader of `fragment` over the engine's full-screen vertex stage.
  Ref<Shader> FullScreenShader(const std::string& name, const std::string& fragment) {
    // The text below uses cf_FullScreenUV without declaring it, so the engine's source goes in
    // front. The fragment text must bring its own main and can read _MainTex at v_UV. The newline
    // before the last #endif keeps the directive on a line of its own when the fragment does not
    // end with one.
    const std::string source =
        Shader::ReadSource(engine.Options().assetsFolder / "shaders/engine.glsl") + R"(
#ifdef VERTEX
out vec2 v_UV;
void main() {
  v_UV = cf_FullScreenUV();
  gl_Position = vec4(v_UV * 2.0 - 1.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 v_UV;
)" + fragment +
        "\n#endif\n";
    return assets.Add(std::make_unique<Shader>(name, source));
  }
};

// Rows are stored from the bottom up, so (8, 8) in a picture 16 wide is index 136. The position
// must lie inside the picture; nothing checks it.
Color32 At(const Texture2D& pixels, int x, int y) {
  return pixels.GetPixels32()[static_cast<size_t>(y * pixels.Width() + x)];
}

TEST_F(EffectsTest, ImageHookRunsInOrderAndAnInvertingBlitInverts) {
  Ref<RenderTexture> target = MakeTarget(16, 16);
  Ref<Camera> camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 2, target);
  Place(Keep(Primitives::Quad({8, 8})), MakeMaterial("unlit", {0.2f, 0.6f, 1, 1}), {0, 0, 0});
  Ref<Material> invert = assets.Add(std::make_unique<Material>(FullScreenShader(
      "invert",
      "void main() { vec4 c = texture(_MainTex, v_UV); cf_FragColor = vec4(1.0 - c.rgb, c.a); }")));
  Ref<ImagePass> first = camera->Owner().AddComponent<ImagePass>();
  first->material = invert;
  // The colour (0.2, 0.6, 1) is (51, 153, 255) in bytes, and inverting it gives (204, 102, 0).
  DrawFrame();
  EXPECT_EQ(first->images, 1);
  EXPECT_EQ(At(*ReadBack(target), 8, 8), Color32(204, 102, 0, 255));

  // A second pass inverts back; a disabled one is left out.
  Ref<ImagePass> second = camera->Owner().AddComponent<ImagePass>();
  second->material = invert;
  Ref<ImagePass> off = camera->Owner().AddComponent<ImagePass>();
  off->SetEnabled(false);
  DrawFrame();
  // The count is 1 because this pass was added after the first frame. The original colour coming
  // back shows that it worked on the first pass's output and not on the raw image.
  EXPECT_EQ(second->images, 1);
  EXPECT_EQ(off->images, 0);
  EXPECT_EQ(At(*ReadBack(target), 8, 8), Color32(51, 153, 255, 255));
  // The targets borrowed between the passes must be back in the pool once the frame ends.
  EXPECT_EQ(RenderTexturePool::Of(engine).InUseCount(), 0u);
}

TEST_F(EffectsTest, MultiTapDrawAveragesTheSourceAtTexelOffsets) {
  Ref<Texture2D> source = assets.Add(std::make_unique<Texture2D>(4, 1));
  // Point filtering makes each tap return one whole texel, with no blend between neighbours.
  source->SetFilter(FilterMode::Point);
  const std::vector<glm::vec4> row{{0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  source->SetPixels(row);
  source->Apply();
  Ref<RenderTexture> target = assets.Add(std::make_unique<RenderTexture>(4, 1));
  Ref<Material> taps = MakeMaterial("multi_tap");
  const glm::vec2 offsets[] = {{-1, 0}, {1, 0}};
  Graphics::BlitMultiTap(source.Get(), target.Get(), taps.Get(), offsets);
  auto pixels = ReadBack(target);
  // Each pixel is the mean of its neighbours (the edge texel repeats beyond the border).
  const int expected[] = {128, 0, 128, 0};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(At(*pixels, x, 0).r, expected[x], 1) << "pixel " << x;
}

TEST_F(EffectsTest, TexturePixelsReachTheGpuOnApplyAndComeBackThroughReadPixels) {
  Ref<RenderTexture> target = MakeTarget(8, 8);
  MakeCamera({0, 0, -10}, {0, 0, 0}, 1, target);
  Ref<Texture2D> picture = assets.Add(std::make_unique<Texture2D>(2, 2));
  picture->SetFilter(FilterMode::Point);
  const std::vector<glm::vec4> quarters{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  picture->SetPixels(quarters);
  picture->Apply();
  Ref<Material> material = MakeMaterial("unlit");
  material->SetTexture("_BaseMap", picture);
  // The view is 2 units high and so is the quad, so it fills the target and each texel covers 4 x
  // 4 pixels.
  Place(Keep(Primitives::Quad({2, 2})), material, {0, 0, 0});
  DrawFrame();
  auto pixels = ReadBack(target);
  EXPECT_EQ(At(*pixels, 1, 1), Color32(255, 0, 0, 255));  // bottom left
  EXPECT_EQ(At(*pixels, 6, 1), Color32(0, 255, 0, 255));  // bottom right
  EXPECT_EQ(At(*pixels, 1, 6), Color32(0, 0, 255, 255));  // top left
  picture->SetPixel(1, 1, {1, 0, 1, 1});
  DrawFrame();
  EXPECT_EQ(At(*ReadBack(target), 6, 6), Color32(255, 255, 255, 255)) << "no Apply, no change";
  picture->Apply();
  DrawFrame();
  EXPECT_EQ(At(*ReadBack(target), 6, 6), Color32(255, 0, 255, 255));
}

TEST_F(EffectsTest, ScreenEdgesAreSmoothedWithMultisamplingOrTheSmoothingPass) {
  // A sample count of 0 turns multisampling off, so the second round must get its smooth edges
  // another way.
  for (int samples : {window->Samples(), 0}) {
    RenderSystem::Of(engine).DetachDevice();
    RenderSystem::Of(engine).AttachDevice(samples);
    Ref<Camera> camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 4);
    Ref<MeshRenderer> square =
        Place(Keep(Primitives::Quad({4, 4})), MakeMaterial("unlit"), {0, 0, 0});
    // Upright edges could fall exactly between pixels and leave nothing to smooth; tilted ones
    // must cross them.
    square->GetTransform().SetEulerAngles({0, 0, 30});
    DrawFrame();
    auto pixels = std::make_unique<Texture2D>(64, 64);
    Graphics::ReadPixels(*pixels, {0, 0, 64, 64}, 0, 0);
    int white = 0, between = 0;
    // Green stands for the whole pixel, as the picture is white on black. The square covers about
    // 32 x 32 = 1024 pixels, and the limits of 20 and 235 ignore pixels that are nearly black or
    // white.
    for (Color32 pixel : pixels->GetPixels32()) {
      if (pixel.g == 255)
        ++white;
      else if (pixel.g > 20 && pixel.g < 235)
        ++between;
    }
    EXPECT_GT(white, 400) << samples << " samples";
    EXPECT_GT(between, 20) << samples << " samples";
    // Without this the next round would draw two cameras and two squares.
    world.Destroy(camera->Owner());
    world.Destroy(square->Owner());
    DrawFrame();
  }
}

}  // namespace
}  // namespace cf::test
