/*
 * Renders small scenes on a GPU and checks the pixels that come out. Most tests build a camera on
 * an offscreen target, place renderers, call DrawFrame, and then read the target back and look up
 * pixels by projecting world points through the same camera. The order matters: pixels and frame
 * statistics describe the last frame drawn, so a change to the scene shows up only after another
 * DrawFrame. Tolerances absorb rounding and shading differences, while wide margins separate lit
 * from shadowed surfaces.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/gpu_device.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "support/city_scene.h"
#include "support/gpu_scene.h"
#include "support/temp_dir.h"

namespace cf::test {
namespace {

using DrawTest = GpuScene;

// Adds the three colour channels as ints, so the sum does not wrap at 255; white gives 765. Alpha
// is left out.
int Brightness(Color32 pixel) { return pixel.r + pixel.g + pixel.b; }

// Compares channel by channel with a tolerance of one step, so an expected 0.2 (51) accepts 50 to
// 52. The text in `where` tells apart several checks made in one test.
void ExpectColor(Color32 pixel, glm::vec4 expected, const char* where) {
  // Rounding comes first because the conversion to bytes truncates: 0.5 * 255 is 127.5, which
  // should become 128 and not 127.
  const Color32 wanted(glm::round(expected * 255.0f));
  for (int channel = 0; channel < 4; ++channel)
    EXPECT_NEAR(pixel[channel], wanted[channel], 1) << where << ", channel " << channel;
}

TEST_F(DrawTest, UnlitQuadsShowTheirColourAndOverridesLeaveTheSharedMaterialAlone) {
  Ref<RenderTexture> target = MakeTarget(32, 32);
  // The 4 is half the height of the view, so 8 world units cover 32 pixels, 4 pixels to a unit.
  // The quads below reach from x = -3 to -1 and from 1 to 3, which leaves the point (0, 3) on the
  // background.
  Ref<Camera> camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 4, target);
  Ref<Mesh> quad = Keep(Primitives::Quad({2, 2}));
  const glm::vec4 shared(0.2f, 0.4f, 0.6f, 1), own(0.9f, 0.1f, 0.3f, 1);
  Ref<Material> material = MakeMaterial("unlit", shared);
  Place(quad, material, {-2, 0, 0});
  // The colour is set on the renderer that Place returns, not on the material. The left quad and
  // the last check on the material both fail if the override leaks into the shared one.
  Place(quad, material, {2, 0, 0})->SetColor("_BaseColor", own);
  DrawFrame();
  auto pixels = ReadBack(target);
  ExpectColor(PixelOf(*pixels, *camera, {-2, 0, 0}), shared, "shared material");
  ExpectColor(PixelOf(*pixels, *camera, {2, 0, 0}), own, "overridden");
  ExpectColor(PixelOf(*pixels, *camera, {0, 3, 0}), {0, 0, 0, 1}, "background");
  EXPECT_EQ(material->Color(), shared);
}

TEST_F(DrawTest, CullingMaskHidesALayer) {
  Ref<RenderTexture> target = MakeTarget(32, 32);
  Ref<Camera> camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 4, target);
  Ref<Mesh> quad = Keep(Primitives::Quad({2, 2}));
  Place(quad, MakeMaterial("unlit", {1, 0, 0, 1}), {-2, 0, 0}, 0);
  Place(quad, MakeMaterial("unlit", {0, 1, 0, 1}), {2, 0, 0}, 5);
  // Clears bit 5 and leaves the other layer bits set, so the quad on layer 0 stays visible.
  camera->SetCullingMask(~(1u << 5));
  DrawFrame();
  auto pixels = ReadBack(target);
  ExpectColor(PixelOf(*pixels, *camera, {-2, 0, 0}), {1, 0, 0, 1}, "layer 0");
  ExpectColor(PixelOf(*pixels, *camera, {2, 0, 0}), {0, 0, 0, 1}, "layer 5");
}

// Frames drawn only in part still add up in a target that is never cleared; a target that is
// cleared each frame keeps its last whole frame, and the screen is left alone.
TEST_F(DrawTest, FramesDrawnInPartDrawOnlyTheTargetsThatKeepWhatTheyHold) {
  Ref<Mesh> quad = Keep(Primitives::Quad({2, 2}));
  Ref<Material> red = MakeMaterial("unlit", {1, 0, 0, 1});
  Ref<MeshRenderer> marker = Place(quad, red, {-2, 0, 0});
  Ref<RenderTexture> kept = MakeTarget(32, 32), cleared = MakeTarget(32, 32);
  Ref<Camera> keeper = MakeCamera({0, 0, -10}, {0, 0, 0}, 4, kept);
  // With nothing cleared by the camera, the target has to be given a known black once by hand
  // below, before the first frame.
  keeper->SetClearFlags(CameraClearFlags::Nothing);
  Ref<Camera> clearer = MakeCamera({0, 0, -10}, {0, 0, 0}, 4, cleared);
  Ref<Camera> screen = MakeCamera({0, 0, -10}, {0, 0, 0}, 4);
  // Blue marks a screen that was drawn. The clears to green below let the final check tell an
  // untouched screen from a redrawn one.
  screen->SetBackgroundColor({0, 0, 1, 1});
  Graphics::ClearRenderTarget(kept.Get(), true, true, {0, 0, 0, 1});
  Graphics::ClearRenderTarget(nullptr, true, true, {0, 1, 0, 1});
  DrawFrame();

  // Must follow a whole frame: that frame gives the cleared target the picture it is expected to
  // keep.
  RenderSystem::Of(engine).SetDrawsWholeFrames(false);
  // The whole frame has just drawn over the screen, so it is painted green again; a screen camera
  // that still ran would turn it blue.
  Graphics::ClearRenderTarget(nullptr, true, true, {0, 1, 0, 1});
  // Moving the quad between the frames tells them apart: the kept target ends with red at both
  // places, the cleared one with red only at the old place.
  marker->GetTransform().SetPosition({2, 0, 0});
  DrawFrame();
  auto keptPixels = ReadBack(kept), clearedPixels = ReadBack(cleared);
  ExpectColor(PixelOf(*keptPixels, *keeper, {-2, 0, 0}), {1, 0, 0, 1}, "kept, first frame");
  ExpectColor(PixelOf(*keptPixels, *keeper, {2, 0, 0}), {1, 0, 0, 1}, "kept, second frame");
  ExpectColor(PixelOf(*clearedPixels, *clearer, {2, 0, 0}), {0, 0, 0, 1}, "cleared, not drawn");
  ExpectColor(PixelOf(*clearedPixels, *clearer, {-2, 0, 0}), {1, 0, 0, 1}, "cleared, kept");
  Texture2D corner(1, 1);
  // A null target stands for the screen, and ReadPixels reads from whichever target is active.
  Graphics::SetActiveTarget(nullptr);
  Graphics::ReadPixels(corner, {0, 0, 1, 1}, 0, 0);
  ExpectColor(corner.GetPixels32()[0], {0, 1, 0, 1}, "screen");
}

TEST_F(DrawTest, LitCubeIsBrighterOnTheSunSideAndShadowsThePlane) {
  Ref<RenderTexture> target = MakeTarget(128, 128);
  // Looking along (1, -1, 1): the camera sees the cube's -X, top and -Z faces.
  Ref<Camera> camera = MakeCamera({-20, 20, -20}, {0, 0, 0}, 6, target);
  Ref<Material> white = MakeMaterial("lit", {0.8f, 0.8f, 0.8f, 1});
  Place(Keep(Primitives::Plane({30, 30})), white, {0, 0, 0});
  Place(Keep(Primitives::Cube({2, 2, 2})), white, {0, 1, 0});
  // The sun shines from +X, 45 degrees up: the cube's shadow falls towards -X.
  Ref<SceneObject> sun = world.CreateObject("Sun");
  // From (10, 10, 0) to the origin the light travels along (-1, -1, 0). The cube's top edge at x =
  // -1, y = 2 therefore throws its shadow to x = -3 on the plane, between z = -1 and 1.
  sun->GetTransform().SetPosition({10, 10, 0});
  sun->GetTransform().LookAt({0, 0, 0});
  sun->AddComponent<Light>()->SetShadowResolution(1024);
  DrawFrame();
  auto pixels = ReadBack(target);
  const int top = Brightness(PixelOf(*pixels, *camera, {0, 2, 0}));
  // The middle of the -X face, which is turned away from the sun, so it gets no direct light.
  const int awayFromSun = Brightness(PixelOf(*pixels, *camera, {-1, 1, 0}));
  EXPECT_GT(top, awayFromSun + 60);
  // x = -2 lies inside the shadow, which runs from x = -3 to the cube. The next point has the same
  // x but z = -3, outside the shadow's width.
  const int shadowed = Brightness(PixelOf(*pixels, *camera, {-2, 0, 0}));
  const int inSun = Brightness(PixelOf(*pixels, *camera, {-2, 0, -3}));
  EXPECT_GT(inSun, shadowed + 60);
  // A flat plane under a directional light is evenly lit, so a far point on the other side of the
  // cube must match the first sunlit one almost exactly.
  EXPECT_NEAR(Brightness(PixelOf(*pixels, *camera, {3, 0, 3})), inSun, 3);
}

TEST_F(DrawTest, TheShadowMapIsNoFinerThanThePixelsThatShowIt) {
  Place(Keep(Primitives::Plane({30, 30})), MakeMaterial("lit", {0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
  Ref<SceneObject> sun = world.CreateObject("Sun");
  sun->GetTransform().SetPosition({10, 10, 0});
  sun->GetTransform().LookAt({0, 0, 0});
  Ref<Light> light = sun->AddComponent<Light>();
  light->SetShadowResolution(2048);
  // The reference stays valid across both frames; the resolution it reports is that of the latest
  // DrawFrame, so it is read after each one.
  const GpuDevice& device = RenderSystem::Of(engine).Device();
  // The same view at two sizes of target: the small one needs a fraction of the light's map,
  // the large one more than it has, so the light's size caps it.
  Ref<Camera> small = MakeCamera({-20, 20, -20}, {0, 0, 0}, 6, MakeTarget(128, 128));
  DrawFrame();
  // 12 world units over 128 pixels is about 11 pixels to a unit, against about 171 for the 2048
  // target. The check takes a range and does not fix the exact size chosen.
  const int forSmall = device.ShadowMapResolution();
  EXPECT_GE(forSmall, 256);
  EXPECT_LE(forSmall, 512);
  // The small camera has to be out of the way, so that the second frame's map is sized for the
  // large view alone.
  small->Owner().SetActive(false);
  MakeCamera({-20, 20, -20}, {0, 0, 0}, 6, MakeTarget(2048, 2048));
  DrawFrame();
  EXPECT_EQ(device.ShadowMapResolution(), 2048);
}

TEST_F(DrawTest, RenderersSharingMeshAndMaterialDrawInstancedEachWithItsEmission) {
  const CityScene city = CityScene::Build(world);  // 600 buildings of 12 shapes, and a lawn
  DrawFrame();
  const FrameStats stats = Graphics::Stats();
  // Drawn one by one, the 1200 or more instances would need as many calls. The bound leaves room
  // for the 12 shapes in both the colour and the shadow pass, plus the lawn.
  EXPECT_LT(stats.drawCalls, 40);
  EXPECT_GE(stats.instances, 2 * 600);  // each drawn, and each casting a shadow
  auto pixels = ReadBack(city.target);
  // Mismatches are counted and checked once, so a broken frame gives one failure and not up to
  // 600.
  int wrong = 0;
  for (int row = 0; row < city.options.rows; ++row)
    for (int column = 0; column < city.options.columns; ++column) {
      // Signed ints are needed for the difference below: in unsigned bytes 0 - 1 would wrap to 255
      // and count as a large error.
      const glm::ivec4 seen(PixelOf(*pixels, *city.camera, city.Roof(column, row)));
      const glm::ivec4 wanted(glm::round(city.Emission(column, row) * 255.0f));
      if (glm::any(glm::greaterThan(glm::abs(seen - wanted), glm::ivec4(1)))) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(DrawTest, MaterialsThatDifferOnlyInInstanceColoursShareADrawAndKeepTheirColours) {
  Ref<RenderTexture> target = MakeTarget(32, 32);
  Ref<Camera> camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 4, target);
  Ref<Mesh> quad = Keep(Primitives::Quad({1.5f, 1.5f}));
  const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), glow(0, 0, 0.5f, 1);
  Ref<Material> redMaterial = MakeMaterial("unlit", red);
  Ref<Material> greenMaterial = MakeMaterial("unlit", green);
  greenMaterial->SetColor("_EmissionColor", glow);
  Place(quad, redMaterial, {-2, 2, 0});
  Place(quad, greenMaterial, {2, 2, 0});
  Place(quad, redMaterial, {-2, -2, 0});
  DrawFrame();
  // Three renderers with two materials make one draw, since the materials differ only in colours
  // that are passed per instance.
  EXPECT_EQ(Graphics::Stats().drawCalls, 1);
  auto pixels = ReadBack(target);
  ExpectColor(PixelOf(*pixels, *camera, {-2, 2, 0}), red, "red");
  ExpectColor(PixelOf(*pixels, *camera, {2, 2, 0}), green + glow, "green and glowing");
  ExpectColor(PixelOf(*pixels, *camera, {-2, -2, 0}), red, "red again");

  // Any other value of its own keeps a material apart.
  Ref<Material> textured = MakeMaterial("unlit", green);
  // A single grey texel darkens the whole quad evenly, so the point that is sampled does not
  // matter.
  Ref<Texture2D> dark = assets.Add(std::make_unique<Texture2D>(1, 1));
  dark->SetPixel(0, 0, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  dark->Apply();
  textured->SetTexture("_BaseMap", dark);
  Place(quad, textured, {2, -2, 0});
  DrawFrame();
  // The three earlier quads still share one draw, and the textured one adds its own.
  EXPECT_EQ(Graphics::Stats().drawCalls, 2);
  pixels = ReadBack(target);
  ExpectColor(PixelOf(*pixels, *camera, {2, -2, 0}), green * glm::vec4(0.5f, 0.5f, 0.5f, 1),
              "textured");
}

TEST_F(DrawTest, TrailsParticlesAndTextDrawWhereTheyAre) {
  Ref<RenderTexture> target = MakeTarget(64, 64);
  Ref<Camera> camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 5, target);
  Ref<SceneObject> comet = world.CreateObject("Comet");
  comet->GetTransform().SetPosition({-4, -3, 0});
  Ref<TrailRenderer> trail = comet->AddComponent<TrailRenderer>();
  trail->SetMaterial(MakeMaterial("sprite", {0, 0, 1, 1}));
  trail->SetWidths(1, 1);
  trail->SetColors(glm::vec4(1), glm::vec4(1));
  for (int frame = 0; frame < 9; ++frame) {
    // Stepping before moving lets the trail record the starting place too, so its points run from
    // x = -4 to 4. It passes (0, -3) and, being 1 wide, ends at y = -2.5, clear of the point
    // checked at y = -1.5.
    engine.Step(1.0 / 60);
    comet->GetTransform().Translate({1, 0, 0});
  }
  Ref<ParticleSystem> sparks =
      StillParticles({{.position = {-3, 3, 0}, .startSize = 1.5f, .startColor = {1, 0, 0, 1}},
                      {.position = {3, 3, 0}, .startSize = 1.5f, .startColor = {0, 1, 0, 1}}});
  Ref<ParticleRenderer> particles = sparks->Owner().AddComponent<ParticleRenderer>();
  particles->SetMaterial(MakeMaterial("particle"));
  Ref<TextMesh> text = world.CreateObject("Label")->AddComponent<TextMesh>();
  text->SetText("HI");
  text->SetCharacterSize(2);
  DrawFrame();
  auto pixels = ReadBack(target);
  EXPECT_EQ(PixelOf(*pixels, *camera, {0, -3, 0}), Color32(0, 0, 255, 255)) << "along the trail";
  EXPECT_EQ(PixelOf(*pixels, *camera, {0, -1.5f, 0}), Color32(0, 0, 0, 255)) << "beside it";
  EXPECT_EQ(PixelOf(*pixels, *camera, {-3, 3, 0}), Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelOf(*pixels, *camera, {3, 3, 0}), Color32(0, 255, 0, 255));
  EXPECT_EQ(PixelOf(*pixels, *camera, {-3, 4.2f, 0}), Color32(0, 0, 0, 255)) << "a round spark";
  // The glyphs fill part of the text's box and nothing of the picture around it.
  const Bounds box = text->WorldBounds();
  int inside = 0, outside = 0;
  // At 6.4 pixels to a unit, rows 16 to 47 cover y from -2.5 to 2.5, which leaves out the trail.
  for (int y = 16; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Color32 pixel = pixels->GetPixels32()[static_cast<size_t>(y * 64 + x)];
      // Needing both red and green also drops the blue trail, the red and green sparks, and faint
      // glyph edges.
      if (pixel.r < 128 || pixel.g < 128) continue;  // white glyph pixels only
      // Adding 0.5 aims at the pixel's centre, and 10 is the distance from the camera to the plane
      // z = 0 where the text lies.
      const glm::vec3 at = camera->ScreenToWorldPoint({x + 0.5f, y + 0.5f, 10});
      (box.Contains({at.x, at.y, 0}) ? inside : outside) += 1;
    }
  // Guards against an empty picture, which would pass the check on outside pixels by itself.
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST_F(DrawTest, ScreenshotOfALitSceneSavesAsPngAndLoadsBackTheSame) {
  // A toy block of houses on a lawn, seen as the game sees a city.
  Ref<RenderTexture> target = assets.Add(std::make_unique<RenderTexture>(270, 480, 24, 4));
  Ref<Camera> camera = MakeCamera({-30, 30, -30}, {0, 0, 0}, 12, target);
  camera->SetBackgroundColor({0.62f, 0.8f, 0.95f, 1});
  Place(Keep(Primitives::Plane({60, 60})), MakeMaterial("lit", {0.55f, 0.78f, 0.45f, 1}),
        {0, 0, 0});
  const glm::vec4 colors[] = {{0.95f, 0.55f, 0.35f, 1},
                              {0.98f, 0.85f, 0.4f, 1},
                              {0.45f, 0.7f, 0.95f, 1},
                              {0.9f, 0.9f, 0.92f, 1}};
  std::vector<Ref<Material>> looks;
  for (glm::vec4 color : colors) looks.push_back(MakeMaterial("lit", color));
  for (int i = 0; i < 9; ++i) {
    // Gives heights of 1.5 to 5.5 in mixed order: i = 0, 1, 2, 3 make 1.5, 3.5, 5.5, 2.5. Placing
    // each cube at half its height stands it on the lawn.
    const float height = 1.5f + static_cast<float>((i * 7) % 5);
    Place(Keep(Primitives::Cube({2.5f, height, 2.5f})), looks[static_cast<size_t>(i % 4)],
          {static_cast<float>(i % 3 - 1) * 5, height / 2, static_cast<float>(i / 3 - 1) * 5});
  }
  Ref<SceneObject> sun = world.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  DrawFrame();
  auto pixels = ReadBack(target);

  TempDir folder;
  const std::filesystem::path file = folder / "city.png";
  const std::vector<uint8_t> png = pixels->EncodeToPNG();
  // Binary mode keeps newline bytes from being translated. The stream is a temporary, so it is
  // closed at the end of this statement, before the file is loaded.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::unique_ptr<Texture2D> loaded = LoadTextureFile(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width(), 270);
  EXPECT_TRUE(std::equal(loaded->GetPixels32().begin(), loaded->GetPixels32().end(),
                         pixels->GetPixels32().begin()));
  // Lawn in the corner; a white house's roof brighter than its side.
  const Color32 corner = pixels->GetPixels32().back();
  // The lawn has more green than blue, while the background has more blue than green, so this also
  // tells the lawn from bare sky.
  EXPECT_GT(corner.g, corner.r + 40);
  EXPECT_GT(corner.g, corner.b + 40);
  // House i = 3 stands at (-5, 0) with height 2.5 and the fourth, near-white colour. Its roof is
  // at y = 2.5 and the middle of its -X side at x = -5 - 1.25.
  EXPECT_GT(Brightness(PixelOf(*pixels, *camera, {-5, 2.5f, 0})),
            Brightness(PixelOf(*pixels, *camera, {-6.25f, 1.25f, 0})) + 100);
}

}  // namespace
}  // namespace cf::test
