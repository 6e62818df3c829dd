// A careless player on the shipped game: presses and drags anywhere, turns and resizes the screen,
// and leaves and comes back, for minutes of game time on a stepped clock. Nothing may log an
// error, and the level may only go up by one, after a city was won.
//
// CF_CHAOS_MINUTES sets the game time (default 2); the long run is
//   CF_CHAOS_MINUTES=20 app_tests --gtest_filter='Chaos.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <glm/vec2.hpp>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "app/game_start.h"
#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/destruction/map_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

/// The button on Home that starts play.
constexpr const char* kEruptButton = "Screens/SafeArea/Flow/Home/Erupt/Button";

/// The middle of an interface object as drawn on the screen, when it is there.
std::optional<glm::vec2> Middle(Ref<SceneObject> object) {
  Ref<RectTransform> rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  const auto corners = rect->GetWorldCorners();
  return glm::vec2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
}

double ChaosMinutes() {
  const char* value = std::getenv("CF_CHAOS_MINUTES");
  return value && *value ? std::atof(value) : 2;
}

/// The first error logged, for the failure message.
struct FirstError {
  std::string text;
};

TEST(Chaos, RandomPressesDragsResizesAndFocusLogNoErrorAndSkipNoLevel) {
  test::TempDir data;
  int64_t now = 1'767'000'000'000;
  EngineOptions options;
  options.dataFolder = data.Path();
  options.assetsFolder = app::AssetsFolder();
  options.generatedAssetsFolder = app::GeneratedAssetsFolder();
  options.seed = 29;
  options.wallClock = [&now] { return now; };
  options.device.screenWidth = 540;
  options.device.screenHeight = 960;
  options.device.installMode = app::kInstallMode;
  options.echoLog = false;
  Engine engine(std::move(options));
  engine.Time().SetTargetFrameRate(60);
  FirstError first;
  engine.Logger().AddListener(&first, [&first](const LogEntry& entry) {
    if (entry.level == LogLevel::Error && first.text.empty())
      first.text = entry.message + "\n" + entry.stackTrace;
  });
  app::RegisterLibraries(engine, {});
  app::LoadFirstScene(engine, app::kFirstScene);

  World& world = World::Of(engine);
  Input& input = Input::Of(engine);
  Screen& screen = Screen::Of(engine);
  std::mt19937 random(4127);
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
  auto anywhere = [&] {
    return glm::vec2(std::uniform_real_distribution<float>(0, screen.Width())(random),
                     std::uniform_real_distribution<float>(0, screen.Height())(random));
  };

  constexpr double kFrame = 1.0 / 60;
  const int frames = static_cast<int>(ChaosMinutes() * 60 / kFrame);
  bool held = false, focused = true;
  glm::vec2 pointer{0};
  int level = -1, levelsGained = 0, wins = 0, plays = 0, lastState = 0;
  float best = 0;
  bool won = false;            ///< The flow's "has won", as last seen.
  bool wonSinceLevel = false;  ///< A win began since the level last went up.
  for (int frame = 0; frame < frames && !engine.QuitRequested(); ++frame) {
    if (held) {
      pointer += glm::vec2(std::normal_distribution<float>(0, 12)(random),
                           std::normal_distribution<float>(0, 12)(random));
      input.QueueMove(pointer);
      if (chance(0.02)) {
        input.QueueUp(pointer);
        held = false;
      }
    } else if (lastState == GameStates::Home && chance(0.01)) {
      // Now and then the button that starts play, as a player who means to play presses it.
      if (std::optional<glm::vec2> erupt = Middle(world.Find(kEruptButton))) {
        input.QueueDown(*erupt);
        engine.Step(kFrame);
        now += 1000 / 60;
        input.QueueUp(*erupt);
      }
    } else if (chance(0.05)) {
      // Mostly where the city is drawn, sometimes anywhere at all.
      pointer = chance(0.7)
                    ? glm::vec2(screen.Width(), screen.Height()) *
                          glm::vec2(std::uniform_real_distribution<float>(0.2f, 0.8f)(random),
                                    std::uniform_real_distribution<float>(0.3f, 0.7f)(random))
                    : anywhere();
      input.QueueDown(pointer);
      held = true;
    }
    if (chance(0.0015)) {
      // A phone turned, or a window dragged to another size; the pointer goes with the old one.
      if (held) input.QueueUp(pointer);
      held = false;
      const bool portrait = chance(0.75);
      const int shortSide = std::uniform_int_distribution<int>(240, 1080)(random);
      const int longSide = shortSide * std::uniform_int_distribution<int>(13, 22)(random) / 10;
      screen.SetSize(portrait ? shortSide : longSide, portrait ? longSide : shortSide);
    }
    if (chance(focused ? 0.001 : 0.02)) {
      focused = !focused;
      world.SetFocus(focused);
    }
    engine.Step(kFrame);
    now += 1000 / 60;

    Ref<GameFlow> flow = GameFlow::Instance();
    const GameState* state = flow ? flow->CurrentState() : nullptr;
    const int stateId = state ? state->id : 0;
    if (stateId == GameStates::InGame && lastState != GameStates::InGame) ++plays;
    lastState = stateId;
    const bool winning = flow && flow->GetBool(GameFlowParameters::HasWon);
    if (Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>())
      if (Ref<game::MapManager> map = levels->CurrentMapManager())
        best = std::max(best, map->MapDestructionCoef());
    if (winning && !won) {
      wonSinceLevel = true;
      ++wins;
    }
    won = winning;
    if (Ref<VolcanoProfileManager> profile = world.FindObjectOfType<VolcanoProfileManager>()) {
      const int current = profile->Level();
      if (level >= 0 && current != level) {
        ASSERT_EQ(current, level + 1) << "at frame " << frame;
        ASSERT_TRUE(wonSinceLevel) << "the level went up at frame " << frame << " with no win";
        wonSinceLevel = false;
        ++levelsGained;
      }
      level = current;
    }
    ASSERT_TRUE(first.text.empty()) << "at frame " << frame << ": " << first.text;
  }
  EXPECT_EQ(engine.Logger().ErrorCount(), 0);
  EXPECT_GE(level, 0) << "the game never showed its progress";
  RecordProperty("plays", plays);
  RecordProperty("wins", wins);
  RecordProperty("levels_gained", levelsGained);
  std::cout << "plays started: " << plays << ", wins: " << wins
            << ", levels gained: " << levelsGained << ", best progress: " << best << "\n";
  engine.Logger().RemoveListeners(&first);
}

}  // namespace
}  // namespace cf
