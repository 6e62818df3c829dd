#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_loader.h"
#include "game/camera/cam_manager.h"
#include "game/destruction/destructible.h"
#include "game/destruction/map_manager.h"
#include "game/lava/trigger_system.h"
#include "game/levels/level_manager.h"
#include "game/props/car.h"
#include "game/volcano/volcano.h"
#include "support/city_types.h"
#include "support/gpu_scene.h"

namespace cf::test {
namespace {

/// The first city as the build made it, loaded from the generated assets folder and drawn.
struct CitySceneTest : GpuScene {
  CitySceneTest() { RegisterCityTypes(engine); }
};

/// The cities as the build made them, with nothing drawn: frames are stepped quickly.
struct CityViewTest : HeadlessScene {
  CityViewTest() { RegisterCityTypes(engine); }
};

/// The scene of every city the build made, by name.
std::vector<std::string> CityScenes(const Engine& engine) {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(engine.Options().generatedAssetsFolder / "scenes"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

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

TEST_F(CitySceneTest, TheGroundFillsScreensOfEveryShapeInEveryBiome) {
  ASSERT_FALSE(engine.Options().generatedAssetsFolder.empty());
  // Phones upright, a tablet and a laptop, at a quarter of their pixels: the shape is what counts.
  const glm::ivec2 screens[] = {{135, 240}, {270, 585}, {192, 256}, {320, 180}};
  for (const char* city : {"first_city", "sandmere", "frostholm"}) {
    world.LoadScene(city);
    Ref<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    camera->SetBackgroundColor({1, 0, 1, 1});  // a colour no city has
    for (const glm::ivec2 size : screens) {
      Ref<RenderTexture> target =
          assets.Add(std::make_unique<RenderTexture>(size.x, size.y, 24, 4));
      camera->SetTargetTexture(target);
      DrawFrame();
      int background = 0;
      const auto picture = ReadBack(target);
      for (const Color32 pixel : picture->GetPixels32())
        // The background's own magenta, which the targets' pink markers are not.
        background += pixel.r > 247 && pixel.g < 8 && pixel.b > 247;
      EXPECT_EQ(background, 0) << city << " at " << size.x << " x " << size.y;
    }
  }
}

TEST_F(CitySceneTest, EveryLevelForEverPlaysAWholeCityOfItsBiome) {
  ASSERT_FALSE(engine.Options().generatedAssetsFolder.empty());
  ReadSceneText(world, world.CreateScene("levels"), R"({"objects": [
      {"name": "StaticData", "components": [
        {"type": "Framework.Data.StaticData.StaticDataManager", "db": "data/static_database"}]},
      {"name": "Managers", "components": [{"type": "Game.LevelManager"}]}]})",
                "levels");
  Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>();
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->volcanoBiomeDatas.size(), 3u);

  // The first nine levels play nine cities; after them each level plays one of its biome's.
  std::set<std::string> firstRound;
  std::map<std::string, std::set<int32_t>> biomesOf;
  for (int32_t level = 0; level <= 30; ++level) {
    for (int draw = 0; draw < 4; ++draw) {
      Ref<game::CityData> city = levels->GetVolcanoLevelData(level);
      ASSERT_TRUE(city) << "no city for level " << level;
      EXPECT_FALSE(city->cityName.empty());
      biomesOf[city->levelScene.sceneName].insert(levels->GetBiomeFromGlobalLevel(level));
      if (level < 9) firstRound.insert(city->cityName);
    }
  }
  EXPECT_EQ(firstRound.size(), 9u);
  EXPECT_EQ(levels->GetVolcanoLevelData(0)->levelScene.sceneName, "first_city");
  ASSERT_EQ(biomesOf.size(), 9u);
  std::map<int32_t, int> citiesOfBiome;
  for (const auto& [scene, biomes] : biomesOf) {
    EXPECT_EQ(biomes.size(), 1u) << scene << " plays in one biome";
    ++citiesOfBiome[*biomes.begin()];
  }
  EXPECT_EQ(citiesOfBiome, (std::map<int32_t, int>{{0, 3}, {1, 3}, {2, 3}}));

  // Each city's scene was built, and holds a whole city to play.
  for (const auto& [scene, biomes] : biomesOf) {
    SCOPED_TRACE(scene);
    world.LoadScene(scene);
    Ref<game::MapManager> map = world.FindObjectOfType<game::MapManager>();
    ASSERT_TRUE(map);
    ASSERT_TRUE(world.FindObjectOfType<game::Volcano>());
    int targets = 0, cars = 0;
    for (const Ref<game::Destructible>& piece : map->Destructibles()) {
      targets += piece->IsTarget;
      cars += static_cast<bool>(piece->GetComponent<game::Props::Car>());
    }
    EXPECT_GE(map->Destructibles().size(), 300u);
    EXPECT_LE(map->Destructibles().size(), 700u);
    EXPECT_GE(targets, 1);
    EXPECT_LE(targets, 3);
    EXPECT_GE(cars, 10);
    EXPECT_FALSE(map->Owner().GetComponentsInChildren<game::TriggerSystem>(true).empty())
        << "lava streams";
  }
}

/// A box on the screen, in pixels from the bottom left.
struct ScreenBox {
  glm::vec2 min, max;
  bool Overlaps(const ScreenBox& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
  bool Inside(const ScreenBox& other) const {
    return min.x >= other.min.x && min.y >= other.min.y && max.x <= other.max.x &&
           max.y <= other.max.y;
  }
};

/// The panels that stay over the city during play, on a screen of this size: the progress bar
/// and the coins at the top, the shop at the bottom. The canvas is 1920 units tall, centred.
std::vector<ScreenBox> PlayPanels(glm::vec2 screen) {
  const float unit = screen.y / 1920, middle = screen.x / 2;
  auto top = [&](float width, float from, float to) {
    return ScreenBox{{middle - width / 2 * unit, screen.y - to * unit},
                     {middle + width / 2 * unit, screen.y - from * unit}};
  };
  return {top(860, 24, 156), top(300, 176, 272),
          ScreenBox{{middle - 425 * unit, 28 * unit}, {middle + 425 * unit, 378 * unit}}};
}

/// Where a box of the world shows on the screen.
ScreenBox OnScreen(const Camera& camera, const Bounds& bounds) {
  ScreenBox box{glm::vec2(std::numeric_limits<float>::max()),
                glm::vec2(std::numeric_limits<float>::lowest())};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 point = glm::mix(bounds.Min(), bounds.Max(),
                                     glm::vec3(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1));
    const glm::vec2 at = glm::vec2(camera.WorldToScreenPoint(point));
    box.min = glm::min(box.min, at);
    box.max = glm::max(box.max, at);
  }
  return box;
}

// The camera closes in on each target that falls, halfway toward it, and never backs off: in
// whatever order the targets fall, each one left standing must still show with its marker,
// clear of the panels: on an older phone and a tall one upright, and across on a laptop.
TEST_F(CityViewTest, EveryTargetLeftStandingStaysInViewWhicheverFallsFirst) {
  ASSERT_FALSE(engine.Options().generatedAssetsFolder.empty());
  // The marker's pin bobs up and down by this much over its rest.
  constexpr float kBob = 0.7f * 2.4f;
  const std::vector<std::string> cities = CityScenes(engine);
  ASSERT_EQ(cities.size(), 9u);
  for (const glm::ivec2 size :
       {glm::ivec2(540, 960), glm::ivec2(1080, 2340), glm::ivec2(1280, 720)}) {
    Screen::Of(engine).SetSize(size.x, size.y);
    const glm::vec2 screen(size);
    const std::vector<ScreenBox> panels = PlayPanels(screen);
    for (const std::string& city : cities) {
      world.LoadScene(city);
      engine.StepFrames(1);
      Ref<game::MapManager> map = world.FindObjectOfType<game::MapManager>();
      Ref<CamManager> manager = world.FindObjectOfType<CamManager>();
      ASSERT_TRUE(map && manager) << city;
      Ref<Camera> camera = manager->Camera();
      const glm::vec3 startPosition = camera->GetTransform().Position();
      const float startSize = camera->OrthographicSize();
      std::vector<Ref<game::Destructible>> targets;
      for (const Ref<game::Destructible>& piece : map->Destructibles())
        if (piece->IsTarget) targets.push_back(piece);
      ASSERT_FALSE(targets.empty()) << city;

      std::vector<size_t> order(targets.size());
      std::iota(order.begin(), order.end(), 0);
      do {
        camera->GetTransform().SetPosition(startPosition);
        camera->SetOrthographicSize(startSize);
        std::string fallenNames = "none";
        for (size_t fallen = 0; fallen < order.size(); ++fallen) {
          for (size_t left = fallen; left < order.size(); ++left) {
            const Ref<game::Destructible>& target = targets[order[left]];
            ASSERT_TRUE(target->canvasTarget) << city;
            Bounds pin =
                target->canvasTarget->GetComponentInChildren<MeshRenderer>()->WorldBounds();
            pin.center.y += kBob / 2;
            pin.extents.y += kBob / 2;
            const ScreenBox marker = OnScreen(*camera, pin);
            const glm::vec2 foot(camera->WorldToScreenPoint(target->GetTransform().Position()));
            const std::string where = fmt::format(
                "{} at {}x{}, {} fallen, {} at ({:.0f}, {:.0f}): marker ({:.0f}, {:.0f})-({:.0f}, "
                "{:.0f}), foot ({:.0f}, {:.0f})",
                city, size.x, size.y, fallenNames, target->Owner().Name(),
                target->GetTransform().Position().x, target->GetTransform().Position().z,
                marker.min.x, marker.min.y, marker.max.x, marker.max.y, foot.x, foot.y);
            EXPECT_TRUE(marker.Inside({{0, 0}, screen})) << where;
            EXPECT_TRUE(ScreenBox({foot, foot}).Inside({{0, 0}, screen})) << where;
            for (const ScreenBox& panel : panels) EXPECT_FALSE(marker.Overlaps(panel)) << where;
          }
          const Ref<game::Destructible>& falling = targets[order[fallen]];
          fallenNames = (fallen ? fallenNames + ", " : "") + falling->Owner().Name();
          manager->ZoomOnTarget(falling->GetTransform());
          engine.StepFrames(15, 0.1);
        }
      } while (std::next_permutation(order.begin(), order.end()));
    }
  }
}

}  // namespace
}  // namespace cf::test
