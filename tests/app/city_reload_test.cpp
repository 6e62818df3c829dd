// The shipped game going back to Home again and again: each return unloads the city and loads it
// anew, and whatever the city brought must go with it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/game_start.h"
#include "engine/assets/asset.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "game/destruction/destructible.h"
#include "game/destruction/map_manager.h"
#include "game/levels/level_manager.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

/// What the engine holds: objects, assets, and what the drawing and the particles keep.
struct Held {
  size_t objects = 0;
  size_t assets = 0;
  size_t renderers = 0;
  size_t cameras = 0;
  size_t lights = 0;
  size_t scenes = 0;
  friend bool operator==(const Held&, const Held&) = default;
};

std::ostream& operator<<(std::ostream& out, const Held& held) {
  return out << "{objects " << held.objects << ", assets " << held.assets << ", renderers "
             << held.renderers << ", cameras " << held.cameras << ", lights " << held.lights
             << ", scenes " << held.scenes << "}";
}

class CityReload : public ::testing::Test {
 protected:
  CityReload() {
    EngineOptions options;
    options.dataFolder = data.Path();
    options.assetsFolder = app::AssetsFolder();
    options.generatedAssetsFolder = app::GeneratedAssetsFolder();
    options.echoLog = false;
    options.wallClock = [] { return int64_t{1'767'000'000'000}; };
    options.device.screenWidth = 540;
    options.device.screenHeight = 960;
    engine.emplace(std::move(options));
    app::RegisterLibraries(*engine, {});
    app::LoadFirstScene(*engine, app::kFirstScene);
  }

  /// Steps until a city other than `previous` is loaded, then a second more for its first frames
  /// and deferred destruction; the new city's map.
  Ref<game::MapManager> NextCity(const Ref<game::MapManager>& previous) {
    Ref<game::LevelManager> levels = World::Of(*engine).FindObjectOfType<game::LevelManager>();
    for (int frame = 0; frame < 1800; ++frame) {
      if (levels->CurrentMapManager() && levels->CurrentMapManager() != previous) break;
      engine->Step(1.0 / 60);
    }
    engine->StepFrames(60);
    return levels->CurrentMapManager();
  }

  /// Every building's explosion and collapse go off at once, each showing a pooled copy of the
  /// building's own effect template, and the copies are shown to their end.
  void Blaze(const Ref<game::MapManager>& map) {
    for (const Ref<game::Destructible>& destructible : map->Destructibles())
      for (const Ref<TemplateEffectActivator>& effect :
           {destructible->explosionEffect, destructible->destroyEffect})
        if (effect) effect->Trigger();
    engine->StepFrames(3 * 60);
  }

  Held Now() {
    const RenderSystem& render = RenderSystem::Of(*engine);
    return {.objects = engine->Objects().LiveCount(),
            .assets = engine->Static<Assets>().Loaded<Asset>().size(),
            .renderers = render.Renderers().size(),
            .cameras = render.Cameras().size(),
            .lights = render.Lights().size(),
            .scenes = World::Of(*engine).SceneCount()};
  }

  test::TempDir data;
  std::optional<Engine> engine;
};

TEST_F(CityReload, EachReloadAfterABlazeLeavesWhatTheEngineHoldsAsItWas) {
  Ref<game::MapManager> map = NextCity(nullptr);
  ASSERT_TRUE(map);
  Ref<game::LevelManager> levels = World::Of(*engine).FindObjectOfType<game::LevelManager>();
  auto blazeAndReload = [&] {
    Blaze(map);
    levels->MainMenu();
    Ref<game::MapManager> again = NextCity(map);
    const bool anew = again && again != map;
    map = again;
    return anew;
  };
  // The first returns may fill caches that stay for the run (shared templates and meshes).
  for (int warmUp = 0; warmUp < 2; ++warmUp)
    ASSERT_TRUE(blazeAndReload()) << "the city was not loaded anew";
  const Held settled = Now();
  for (int reload = 0; reload < 3; ++reload) {
    ASSERT_TRUE(blazeAndReload()) << "reload " << reload;
    EXPECT_EQ(Now(), settled) << "after reload " << reload;
  }
  EXPECT_EQ(engine->Logger().ErrorCount(), 0);
}

}  // namespace
}  // namespace cf
