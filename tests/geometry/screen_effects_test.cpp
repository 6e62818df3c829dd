/*
 * Draws a checkerboard through the screen effects and compares the pixels read back with those of
 * a plain frame. Add puts an effect on the fixture's camera, and Frame draws and returns the
 * image. Effects stay on the camera once added, so a test that wants one at a time disables each
 * before adding the next. Further checks read material properties and count logged errors.
 */
#include "geometry/screen_effects.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "geometry/register_types.h"
#include "support/gpu_scene.h"
#include "support/pictures.h"

namespace cf::test {
namespace {

constexpr int kSize = 32;

/// A camera that sees a checkerboard of 4 × 4 squares (red and blue, 8 pixels each) filling its
/// 32 × 32 target, and the effects put on it.
struct ScreenEffectsTest : GpuScene {
  ScreenEffectsTest() {
    geometry::RegisterTypes(engine.Types());
    // With a density of 0 the directional blur falls back on its default, so the results do not
    // depend on the machine's screen.
    Screen::Of(engine).SetDpi(0);
    target = MakeTarget(kSize, kSize);
    camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 2, target);
    Ref<Texture2D> checker = assets.Add(std::make_unique<Texture2D>(4, 4));
    // Point filtering keeps each texel a flat block of 8 × 8 pixels; blending would leave no even
    // squares to compare.
    checker->SetFilter(FilterMode::Point);
    std::vector<glm::vec4> squares;
    // Adding the row, i / 4, makes the rows alternate: texel 3 gives 3 + 0, odd and so blue, and
    // texel 4, which starts the next row, gives 4 + 1 = 5, blue as well.
    for (int i = 0; i < 16; ++i)
      squares.push_back((i + i / 4) % 2 ? glm::vec4(0.1f, 0.2f, 0.9f, 1)
                                        : glm::vec4(0.9f, 0.3f, 0.1f, 1));
    checker->SetPixels(squares);
    checker->Apply();
    Ref<Material> board = MakeMaterial("unlit");
    board->SetTexture("_BaseMap", checker);
    Place(Keep(Primitives::Quad({4, 4})), board, {0, 0, 0});
  }

  /// Adds an effect of the named shader; `setUp` sets its fields before it is created.
  template <class T, class F>
  Ref<T> Add(const char* shaderName, F&& setUp) {
    // Creation waits for the batch to end, which is at the return, so it finds the shader and the
    // fields of `setUp`. By the time Add has returned, the effect's material can be read.
    World::Batch batch(world);
    Ref<T> effect = camera->Owner().AddComponent<T>();
    if (shaderName) ShaderOf(*effect) = assets.Load<Shader>(std::string("shaders/") + shaderName);
    setUp(*effect);
    return effect;
  }
  static Ref<Shader>& ShaderOf(SinglePassScreenEffect& effect) { return effect.shader; }
  static Ref<Shader>& ShaderOf(BlurController& effect) { return effect.blurShader; }

  std::vector<Color32> Frame(const char* picture = nullptr) {
    DrawFrame();
    auto pixels = ReadBack(target);
    if (picture) SavePicture(*pixels, picture);
    // The vector is a copy, so a frame can be kept and compared after later ones were drawn.
    return {pixels->GetPixels32().begin(), pixels->GetPixels32().end()};
  }
  static Color32 At(const std::vector<Color32>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y * kSize + x)];
  }
  // Inverse colours add up to 255 in each channel; 1 either way allows for both having been
  // rounded to bytes.
  static bool Inverted(Color32 a, Color32 b) {
    return std::abs(a.r + b.r - 255) <= 1 && std::abs(a.g + b.g - 255) <= 1 &&
           std::abs(a.b + b.b - 255) <= 1;
  }
  /// Pixels that differ from `reference` by more than a step of rounding.
  static int Changed(const std::vector<Color32>& pixels, const std::vector<Color32>& reference) {
    // Red and blue are enough to tell the squares apart. Their differences are added first, so a
    // step of 1 in both still counts as unchanged.
    int changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
      changed +=
          std::abs(pixels[i].r - reference[i].r) + std::abs(pixels[i].b - reference[i].b) > 2;
    return changed;
  }

  Ref<RenderTexture> target;
  Ref<Camera> camera;
};

TEST_F(ScreenEffectsTest, EveryEffectAtRestLeavesTheImageAsItWas) {
  const std::vector<Color32> plain = Frame("plain");
  ASSERT_NE(At(plain, 4, 4), At(plain, 12, 4)) << "the checkerboard is drawn";
  // The effects sit on the camera together at their initial progress. The white colour and the
  // forces are set so that one which acted anyway would show, and the comparison allows no
  // rounding.
  Add<Dissolve>("dissolve", [](Dissolve& e) { e.DissolveColor = {1, 1, 1, 1}; });
  Add<DirectionalBlur>("directional_blur", [](DirectionalBlur&) {});
  Add<Deform>("deform", [](Deform& e) { e.Force = 0.3f; });
  Add<ShockWave>("shock_wave", [](ShockWave& e) { e.Force = 0.3f; });
  Add<Inverter>("inverter", [](Inverter&) {});
  EXPECT_EQ(Frame("at_rest"), plain);
}

TEST_F(ScreenEffectsTest, ActiveEffectsChangeTheImageAsTheirNamesSay) {
  const std::vector<Color32> plain = Frame();

  Ref<Inverter> inverter = Add<Inverter>("inverter", [](Inverter& e) { e.Progress = 0.2f; });
  std::vector<Color32> image = Frame("inverter");
  EXPECT_TRUE(Inverted(At(image, 16, 16), At(plain, 16, 16))) << "the middle";
  EXPECT_EQ(At(image, 1, 1), At(plain, 1, 1)) << "a corner, outside the circle";
  inverter->Progress = 1;
  image = Frame();
  EXPECT_TRUE(Inverted(At(image, 1, 1), At(plain, 1, 1))) << "all of it";
  inverter->SetEnabled(false);

  Ref<Dissolve> dissolve = Add<Dissolve>("dissolve", [](Dissolve& e) {
    e.Progress = 1;
    e.DissolveColor = {0, 1, 0, 1};
  });
  for (Color32 pixel : Frame("dissolve")) ASSERT_EQ(pixel, Color32(0, 255, 0, 255));
  dissolve->Progress = 0.5f;
  dissolve->Gradient = 0.01f;
  // With no mask, the whole image waits for its threshold of 1.
  EXPECT_EQ(Frame(), plain);
  dissolve->SetEnabled(false);

  // Without a mask every pixel is pushed up and right by the force: the image slides the
  // other way by a quarter, one square.
  Ref<Deform> deform = Add<Deform>("deform", [](Deform& e) {
    e.Progress = 1;
    e.Force = 0.25f;
  });
  image = Frame("deform");
  EXPECT_EQ(At(image, 4, 4), At(plain, 12, 12));
  EXPECT_EQ(At(image, 12, 4), At(plain, 20, 12));
  deform->SetEnabled(false);

  // Under way, the ring stands 0.45 of the height out from the middle: the squares it crosses
  // bend, the middle itself stays.
  Ref<ShockWave> wave = Add<ShockWave>("shock_wave", [](ShockWave& e) {
    e.Progress = 0.3f;
    e.WaveWidth = 0.15f;
    e.Force = 0.1f;
  });
  image = Frame("shock_wave");
  // 0.45 of 32 is 14.4 pixels, so the ring passes well outside the middle.
  EXPECT_EQ(At(image, 16, 16), At(plain, 16, 16));
  EXPECT_GT(Changed(image, plain), 20);
  wave->SetEnabled(false);

  Add<DirectionalBlur>("directional_blur", [](DirectionalBlur& e) {
    e.Progress = 1;
    // Dividing by the default density makes strength times density 0.5, whatever that default is.
    e.blurStrength = 0.5f / DirectionalBlur::DefaultDpi;
    e.smoothTime = 0.01f;
  });
  // Progress eases in over smoothTime; the short time and this extra frame bring the blur close to
  // full strength before the image is read.
  DrawFrame();
  image = Frame("directional_blur");
  EXPECT_EQ(At(image, 19, 19), At(plain, 19, 19)) << "near the centre streaks are short";
  EXPECT_GT(Changed(image, plain), 200) << "farther out, squares run into each other";
}

TEST_F(ScreenEffectsTest, EffectsHandTheirShadersTheirFieldsAsNamedProperties) {
  camera->GetTransform().SetPosition({3, 4, -10});
  Ref<Dissolve> dissolve =
      Add<Dissolve>("dissolve", [](Dissolve& e) { e.PerspectiveFactor = 0.5f; });
  Ref<DirectionalBlur> blur = Add<DirectionalBlur>("directional_blur", [](DirectionalBlur& e) {
    e.Progress = 1;
    e.blurStrength = 0.002f;
    e.smoothTime = 0.1f;
  });
  EXPECT_FLOAT_EQ(blur->material->GetFloat("_ScreenDensity"), 458) << "a screen of no density";
  engine.StepFrames(120);
  EXPECT_EQ(dissolve->material->GetVector("_Offset"), glm::vec4(1.5f, 2, 0, 0));
  // After 120 frames the easing has settled at progress × strength × density: 1 × 0.002 × 458 =
  // 0.916.
  EXPECT_NEAR(blur->material->GetFloat("_Progress"), 0.916f, 1e-4f);

  Ref<Inverter> inverter = Add<Inverter>("inverter", [](Inverter& e) {
    e.Center = {0.25f, 0.75f};
  });
  DrawFrame();
  EXPECT_EQ(inverter->material->GetFloat("_screenW"), 64);
  EXPECT_EQ(inverter->material->GetFloat("_centerY"), 0.75f);
}

TEST_F(ScreenEffectsTest, AShaderTheDeviceCannotCompileSwitchesTheEffectOff) {
  const std::vector<Color32> plain = Frame();
  Ref<Shader> broken = assets.Add(std::make_unique<Shader>("broken", "not a shader"));
  int refusals = 0;
  engine.Logger().AddListener(this, [&](const LogEntry& entry) {
    refusals += entry.level == LogLevel::Error && entry.message == "Shader not supported";
  });
  // No shader name is given, so `setUp` supplies the broken one. The progress of 1 would show in
  // the image if the effect still ran.
  Ref<DirectionalBlur> blur = Add<DirectionalBlur>(nullptr, [&](DirectionalBlur& e) {
    e.shader = broken;
    e.Progress = 1;
  });
  // Checked before a frame is drawn: the refusal has to come while the effect is being created.
  EXPECT_FALSE(blur->IsEnabled());
  EXPECT_EQ(refusals, 1);
  Ref<BlurController> soft =
      Add<BlurController>(nullptr, [&](BlurController& e) { e.blurShader = broken; });
  EXPECT_EQ(Frame(), plain) << "the image goes through untouched";
  EXPECT_FALSE(soft->IsEnabled());
  // One error for each effect; the frame drawn in between must not repeat the first.
  EXPECT_EQ(refusals, 2);
  // The listener writes to the local `refusals`, so it has to be gone before the test returns.
  engine.Logger().RemoveListeners(this);
}

TEST_F(ScreenEffectsTest, BlurSoftensTheImageOrATargetAndLeavesTheCameraSharp) {
  const std::vector<Color32> plain = Frame();
  Ref<BlurController> blur = Add<BlurController>("multi_tap", [](BlurController&) {});
  const std::vector<Color32> soft = Frame("blur");
  // Quarter size, then spread: the squares' edges blend, and no pixel keeps a pure colour.
  EXPECT_GT(Changed(soft, plain), 500);
  // The range of red measures contrast: the two kinds of square differ strongly in red, and
  // blending pulls the extremes together.
  auto spread = [](std::span<const Color32> pixels) {
    int low = 255, high = 0;
    for (Color32 pixel : pixels)
      low = std::min<int>(low, pixel.r), high = std::max<int>(high, pixel.r);
    return high - low;
  };
  EXPECT_LT(spread(soft), spread(plain));

  Ref<RenderTexture> elsewhere = assets.Add(std::make_unique<RenderTexture>(kSize / 4, kSize / 4));
  blur->targetTexture = elsewhere;
  EXPECT_EQ(Frame(), plain);
  EXPECT_LT(spread(ReadBack(elsewhere)->GetPixels32()), spread(plain));
  // Textures borrowed from the pool while blurring must have been handed back once the frame is
  // done.
  EXPECT_EQ(RenderTexturePool::Of(engine).InUseCount(), 0u);
}

}  // namespace
}  // namespace cf::test
