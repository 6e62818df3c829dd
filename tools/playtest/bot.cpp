#include "playtest/bot.h"

#include <fmt/format.h>

#include "engine/core/json.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "framework/upgrade_profile.h"
#include "game/destruction/map_manager.h"
#include "game/game_over/game_over_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "ui/widgets/anim_button.h"

namespace cf::playtest {

namespace {
/// The button on Home that starts play.
constexpr const char* kEruptButton = "Screens/SafeArea/Flow/Home/Erupt/Button";
/// The in-play shop, a row for each boost, and the results' buttons.
constexpr const char* kShop = "Screens/SafeArea/Flow/InGame/Shop";
constexpr const char* kShopRows[] = {"Earthquake", "Explosion", "LavaFlow"};
constexpr const char* kNextCityButton = "Screens/SafeArea/Flow/GameOver/Buttons/NewCity";
constexpr const char* kClaimButton = "Screens/SafeArea/Flow/GameOver/Buttons/Claim";

std::string Quoted(std::string text) { return JSONNode::MakeString(std::move(text))->ToString(); }
}  // namespace

std::string CityReport::ToJsonLine() const {
  return fmt::format(
      R"({{"level":{},"city":{},"biome":{},"won":{},"seconds":{:.2f},"progress":{:.4f},)"
      R"("coins":{},"boosts":{},"errors":{},"warnings":{}}})",
      level, Quoted(city), Quoted(biome), won, seconds, progress, coins, boosts, errors, warnings);
}

Bot::Bot(Engine& engineToPlay, BotOptions botOptions, std::function<void()> stepFrame,
         std::function<void(const std::string&)> saveShot)
    : engine(engineToPlay),
      options(botOptions),
      step(std::move(stepFrame)),
      shot(std::move(saveShot)) {
  if (Ref<game::LevelManager> levels = World::Of(engine).FindObjectOfType<game::LevelManager>()) {
    levels->startLevelLoadingEvent.Add(this, [this] { levelLoaded = false; });
    levels->levelLoadedEvent.Add(this, [this] { levelLoaded = true; });
  }
}

Bot::~Bot() {
  if (Ref<game::LevelManager> levels = World::Of(engine).FindObjectOfType<game::LevelManager>()) {
    levels->startLevelLoadingEvent.RemoveAll(this);
    levels->levelLoadedEvent.RemoveAll(this);
  }
}

int Bot::CurrentState() const {
  Ref<GameFlow> flow = GameFlow::Instance();
  const GameState* state = flow ? flow->CurrentState() : nullptr;
  return state ? state->id : 0;
}

std::optional<glm::vec2> Bot::WhereDrawn(const char* path) const {
  Ref<SceneObject> object = World::Of(engine).Find(path);
  Ref<RectTransform> rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  const auto corners = rect->GetWorldCorners();
  return glm::vec2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
}

glm::vec2 Bot::ScreenMiddle() const {
  const DeviceInfo& device = engine.Options().device;
  return {device.screenWidth / 2.0f, device.screenHeight / 2.0f};
}

bool Bot::StepUntil(const std::function<bool()>& done, double seconds) {
  const double end = engine.Time().Time() + seconds;
  while (!done()) {
    if (engine.Time().Time() >= end || engine.QuitRequested()) return false;
    step();
  }
  return true;
}

void Bot::Tap(glm::vec2 at) {
  Input& input = Input::Of(engine);
  input.QueueDown(at);
  step();
  input.QueueUp(at);
  step();
}

void Bot::Release() {
  if (!held) return;
  Input::Of(engine).QueueUp(*held);
  held.reset();
}

void Bot::Steer() {}

void Bot::BuyBoosts() {
  if (engine.Time().Time() < nextShopLook) return;
  nextShopLook = engine.Time().Time() + 0.5;
  World& world = World::Of(engine);
  for (const char* row : kShopRows) {
    const std::string button = fmt::format("{}/{}/Buy", kShop, row);
    Ref<SceneObject> object = world.Find(button);
    Ref<AnimButton> buy = object ? object->GetComponent<AnimButton>() : nullptr;
    Ref<SceneObject> cooldown = world.Find(button + "/Cooldown");
    if (!buy || !buy->Interactable() || !object->IsActiveInHierarchy()) continue;
    if (cooldown && cooldown->IsActiveInHierarchy()) continue;
    const std::optional<glm::vec2> at = WhereDrawn(button.c_str());
    if (!at) continue;
    // The finger leaves the ground for the button, and steering takes it back after.
    Release();
    Tap(*at);
    return;
  }
}

void Bot::LeaveResults(const std::string& prefix) {
  World& world = World::Of(engine);
  const auto shown = [&](const char* path) {
    Ref<SceneObject> object = world.Find(path);
    return object && object->IsActiveInHierarchy() &&
           object->GetTransform().Parent()->LocalScale().x > 0.99f;
  };
  StepUntil([&] { return shown(kNextCityButton) || shown(kClaimButton); }, 20);
  StepUntil([] { return false; }, 0.3);  // the buttons settle after their bump
  shot(prefix + "game_over");
  const char* button = shown(kNextCityButton) ? kNextCityButton : kClaimButton;
  levelLoaded = false;  // the press changes the city: wait for the next one to load
  Tap(WhereDrawn(button).value_or(ScreenMiddle()));
  StepUntil([] { return false; }, 0.3);
  shot(prefix + "travel");
  StepUntil([&] { return CurrentState() == GameStates::Home; }, 5);
}

CityReport Bot::PlayCity() {
  const Log& log = engine.Logger();
  const int64_t errorsBefore = log.ErrorCount(), warningsBefore = log.WarningCount();
  const std::string prefix = fmt::format("city{}_", ++cityIndex);
  CityReport report;
  World& world = World::Of(engine);
  Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>();
  Ref<VolcanoProfileManager> profile = world.FindObjectOfType<VolcanoProfileManager>();

  const bool ready =
      StepUntil([&] { return levelLoaded && CurrentState() == GameStates::Home; }, 30);
  if (profile) report.level = profile->Level();
  if (levels && levels->CurrentLevel()) {
    report.city = levels->CurrentLevel()->cityName;
    if (report.city.empty()) report.city = levels->CurrentLevel()->Path();
  }
  if (levels && levels->CurrentBiome()) report.biome = levels->CurrentBiome()->biomeName;
  if (ready) {
    shot(prefix + "loading");
    StepUntil([] { return false; }, 2.2);  // the loading overlay fades out
    shot(prefix + "home");
    // Home's button, pressed again until play starts: the loading overlay takes it at first.
    for (int press = 0; press < 20 && CurrentState() == GameStates::Home; ++press) {
      Tap(WhereDrawn(kEruptButton).value_or(ScreenMiddle()));
      StepUntil([&] { return CurrentState() != GameStates::Home; }, 0.25);
    }

    const double start = engine.Time().Time();
    std::optional<double> wonAt;
    double nextShot = start + 10;
    while (CurrentState() == GameStates::InGame &&
           engine.Time().Time() - start < options.maxSeconds && !engine.QuitRequested()) {
      if (!options.idle) Steer();
      if (!options.idle && options.shop) BuyBoosts();
      step();
      if (!wonAt && GameFlow::Instance()->GetBool(GameFlowParameters::HasWon))
        wonAt = engine.Time().Time();
      if (engine.Time().Time() >= nextShot) {
        shot(fmt::format("{}play_{:03.0f}s", prefix, engine.Time().Time() - start));
        nextShot += 10;
      }
    }
    Release();
    report.won = CurrentState() == GameStates::GameOver;
    report.seconds = (wonAt ? *wonAt : engine.Time().Time()) - start;
  }
  if (levels) {
    if (Ref<game::MapManager> map = levels->CurrentMapManager())
      report.progress = map->MapDestructionCoef();
    if (Ref<game::Volcano> volcano = levels->CurrentVolcano())
      report.boosts = volcano->BoostLavaCount() + volcano->BoostExplosionCount() +
                      volcano->BoostEarthquakeCount();
  }
  if (Ref<UpgradeProfile> wallet = UpgradeProfile::Instance()) report.coins = wallet->Data().coins;

  if (report.won) {
    // The results, then on to the next city, as a player who has seen them does.
    LeaveResults(prefix);
  }
  report.errors = log.ErrorCount() - errorsBefore;
  report.warnings = log.WarningCount() - warningsBefore;
  return report;
}

}  // namespace cf::playtest
