#include "whole_game.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "app/game_start.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/destruction/destructible.h"
#include "game/destruction/map_manager.h"
#include "game/lava/particle_system_controller.h"
#include "game/levels/level_manager.h"
#include "game/volcano/volcano.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf::bench {

namespace {

namespace fs = std::filesystem;
using State = game::Destructible::DESTRUCTIBLE_STATE;

constexpr double kFrame = 1.0 / 60;
/// The wall clock at the start, in Unix milliseconds: every run starts on the same day.
constexpr int64_t kStartMilliseconds = 1'767'000'000'000;
/// How far ahead of the lava's middle the finger holds, in metres.
constexpr float kLead = 10;
/// Seconds of game time without a new high after which the lava flow counts as full.
constexpr double kFullFlow = 3;

fs::path NewDataFolder() {
  std::string pattern = (fs::temp_directory_path() / "cinderfall-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
  return pattern;
}

EngineOptions GameOptions(const fs::path& data, int64_t* now, int width, int height) {
  EngineOptions options;
  options.dataFolder = data;
  options.assetsFolder = app::AssetsFolder();
  options.generatedAssetsFolder = app::GeneratedAssetsFolder();
  options.seed = 1;
  options.echoLog = false;
  options.wallClock = [now] { return *now; };
  options.device.screenWidth = width;
  options.device.screenHeight = height;
  options.device.installMode = app::kInstallMode;
  return options;
}

int CurrentState() {
  Ref<GameFlow> flow = GameFlow::Instance();
  const GameState* state = flow ? flow->CurrentState() : nullptr;
  return state ? state->id : 0;
}

/// The middle of Home's button that starts play, as drawn on the screen.
glm::vec2 EruptButton(World& world) {
  Ref<SceneObject> object = world.Find("Screens/SafeArea/Flow/Home/Erupt/Button");
  Ref<RectTransform> rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) throw std::runtime_error("Home has no Erupt button");
  const auto corners = rect->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool IsAlive(const game::Destructible& destructible) {
  return destructible.State() == State::NONE || destructible.State() == State::ALIVE;
}

/// The scene of the city in the game's own list that has the most destructibles, and their
/// count, found by loading each city beside `main` in an engine of its own.
std::pair<std::string, int> LargestCity(const fs::path& data, int width, int height) {
  int64_t now = kStartMilliseconds;
  Engine survey(GameOptions(data / "survey", &now, width, height));
  app::RegisterLibraries(survey, {});
  app::LoadFirstScene(survey, app::kFirstScene);
  World& world = World::Of(survey);
  Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>();
  if (!levels) throw std::runtime_error("the main scene has no level manager");
  std::pair<std::string, int> largest{"", -1};
  for (const Ref<game::CityData>& city : levels->volcanoLevelDatas) {
    if (!city) continue;
    const std::string name = city->levelScene.ToString();
    const SceneId id = world.LoadScene(name, LoadSceneMode::Additive);
    int count = 0;
    for (const Ref<SceneObject>& root : world.GetScene(id)->roots)
      if (root)
        count += static_cast<int>(root->GetComponentsInChildren<game::Destructible>(true).size());
    if (count > largest.second) largest = {name, count};
    world.UnloadSceneAsync(id);
  }
  if (largest.second < 0) throw std::runtime_error("the game lists no city");
  return largest;
}

}  // namespace

WholeGame::WholeGame(int width, int height) : dataFolder(NewDataFolder()) {
  std::tie(cityScene, cityDestructibles) = LargestCity(dataFolder, width, height);
  now = kStartMilliseconds;
  engine.emplace(GameOptions(dataFolder / "game", &now, width, height));
  engine->Time().SetTargetFrameRate(60);
  app::RegisterLibraries(*engine, {});
  app::LoadFirstScene(*engine, app::kFirstScene);
  // Only the largest city is played, at whatever level the profile is at.
  Ref<game::LevelManager> levels = World::Of(*engine).FindObjectOfType<game::LevelManager>();
  std::erase_if(levels->volcanoLevelDatas, [this](const Ref<game::CityData>& city) {
    return !city || city->levelScene.ToString() != cityScene;
  });
  for (const Ref<game::CityData>& city : levels->volcanoLevelDatas)
    city->levelConditions.conditions.clear();
}

WholeGame::~WholeGame() {
  engine.reset();
  std::error_code ignored;
  fs::remove_all(dataFolder, ignored);
}

void WholeGame::Step() {
  Steer();
  Advance();
}

void WholeGame::Advance() {
  engine->Step(kFrame);
  ++frame;
  now = kStartMilliseconds + frame * 1000 / 60;
}

void WholeGame::WaitForHome() {
  World& world = World::Of(*engine);
  for (int frames = 0; frames < 3600; ++frames) {
    Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>();
    if (levels && levels->CurrentMapManager() && CurrentState() == GameStates::Home) return;
    Step();
  }
  throw std::runtime_error("the city did not load within a minute of game time");
}

Blaze WholeGame::PlayUntilBlaze(int burning, double maxSeconds) {
  WaitForHome();
  Ref<game::LevelManager> levels = World::Of(*engine).FindObjectOfType<game::LevelManager>();
  if (levels->CurrentLevel()->levelScene.ToString() != cityScene)
    throw std::runtime_error("the game chose another city than " + cityScene);
  // Home's button, pressed again until play starts: the loading overlay takes it at first.
  Input& input = Input::Of(*engine);
  for (int frames = 0; frames < 600 && CurrentState() != GameStates::InGame; ++frames) {
    if (frames % 15 == 0) {
      const glm::vec2 button = EruptButton(World::Of(*engine));
      input.QueueDown(button);
      Step();
      input.QueueUp(button);
    }
    Step();
  }
  if (CurrentState() != GameStates::InGame) throw std::runtime_error("play did not start");
  const double end = engine->Time().Time() + maxSeconds;
  holding = true;
  Blaze blaze;
  // The flow is full once it has set no new high for a few seconds: it loses as many as it gains.
  int highest = 0;
  double highestAt = engine->Time().Time();
  while (engine->Time().Time() < end) {
    Step();
    blaze = Measure();
    if (blaze.flow > highest) {
      highest = blaze.flow;
      highestAt = engine->Time().Time();
    }
    if (blaze.burning >= burning && highest > 0 && engine->Time().Time() - highestAt >= kFullFlow)
      return blaze;
  }
  // A city that never blazes would time a quiet frame under the blaze's name.
  throw std::runtime_error(fmt::format("the city did not blaze in {} s: {} burning, flow {}",
                                       maxSeconds, blaze.burning, blaze.flow));
}

Blaze WholeGame::Measure() {
  Blaze blaze;
  World& world = World::Of(*engine);
  Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>();
  if (!levels) return blaze;
  if (Ref<game::MapManager> map = levels->CurrentMapManager())
    for (const Ref<game::Destructible>& destructible : map->Destructibles()) {
      if (!destructible) continue;
      if (destructible->State() == State::BURNING)
        ++blaze.burning;
      else if (!IsAlive(*destructible))
        ++blaze.destroyed;
    }
  if (Ref<game::Volcano> volcano = levels->CurrentVolcano())
    if (volcano->lavaFlow && volcano->lavaFlow->System())
      blaze.flow = volcano->lavaFlow->System()->ParticleCount();
  for (const Ref<ParticleSystem>& system : world.FindObjectsOfType<ParticleSystem>())
    blaze.particles += system->ParticleCount();
  return blaze;
}

/// Holds the finger on the ground a little way from the lava's middle toward the nearest
/// building still standing, as a player leads the flow from street to street.
void WholeGame::Steer() {
  if (!holding) return;
  World& world = World::Of(*engine);
  Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>();
  Ref<Camera> camera = Camera::Main();
  if (!levels || !camera) return;
  Ref<game::Volcano> volcano = levels->CurrentVolcano();
  Ref<game::MapManager> map = levels->CurrentMapManager();
  if (!volcano || !map || !volcano->lavaFlow || !volcano->lavaFlow->System()) return;
  const ParticleSystem& lava = *volcano->lavaFlow->System();
  glm::vec3 middle = volcano->GetTransform().Position();
  if (const int count = lava.ParticleCount(); count > 0) {
    particles.resize(static_cast<size_t>(count));
    lava.GetParticles(particles);
    glm::vec3 sum(0);
    for (const Particle& particle : particles) sum += particle.position;
    middle = sum / static_cast<float>(count);
  }
  float nearest = std::numeric_limits<float>::max();
  glm::vec3 goal = middle;
  for (const Ref<game::Destructible>& destructible : map->Destructibles()) {
    if (!destructible || !IsAlive(*destructible)) continue;
    const glm::vec3 at = destructible->GetTransform().Position();
    const glm::vec2 apart(at.x - middle.x, at.z - middle.z);
    if (const float distance = glm::dot(apart, apart); distance < nearest) {
      nearest = distance;
      goal = at;
    }
  }
  glm::vec3 toward(goal.x - middle.x, 0, goal.z - middle.z);
  const float length = glm::length(toward);
  const glm::vec3 point =
      length > 0 ? middle + toward * (std::min(length, kLead) / length) : middle;
  const glm::vec3 screen = camera->WorldToScreenPoint(point);
  Input& input = Input::Of(*engine);
  if (!input.IsHeld())
    input.QueueDown(glm::vec2(screen));
  else
    input.QueueMove(glm::vec2(screen));
}

namespace {
std::unique_ptr<WholeGame>& SharedGame() {
  static std::unique_ptr<WholeGame> game;
  return game;
}
}  // namespace

WholeGame& SharedBlazingGame(int screenWidth, int screenHeight, int burning, double mostSeconds) {
  std::unique_ptr<WholeGame>& game = SharedGame();
  if (!game) {
    game = std::make_unique<WholeGame>(screenWidth, screenHeight);
    game->PlayUntilBlaze(burning, mostSeconds);
  }
  return *game;
}

void EndSharedGame() { SharedGame().reset(); }

}  // namespace cf::bench
