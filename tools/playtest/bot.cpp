#include "playtest/bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/json.h"
#include "engine/physics/collider.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/upgrade_profile.h"
#include "game/camera/cam_manager.h"
#include "game/destruction/destructible_data.h"
#include "game/destruction/map_manager.h"
#include "game/game_over/game_over_manager.h"
#include "game/lava/lava_input_manager.h"
#include "game/lava/particle_system_controller.h"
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
constexpr const char* kTravelPopup = "Screens/SafeArea/Flow/Travel/Popup";
constexpr const char* kTravelButton = "Screens/SafeArea/Flow/Travel/Popup/Card/Buttons/Go";

/// A stroke moves on while this many particles are within this share of the pull's radius of
/// the finger, at this many world units a second; it starts again after this many seconds
/// without them.
constexpr int kFollowing = 12;
constexpr float kFollowShare = 0.5f, kStrokeSpeed = 6;
constexpr double kMostWait = 3;
/// It waits while fewer than this share of the most that followed it keep up; that most fades
/// by this share a second.
constexpr float kKeepShare = 0.6f, kPeakFading = 0.25f;
/// The street map: cells this wide, walls widened by about a particle's radius, and pieces lower
/// than this are stepped over.
constexpr float kCellSize = 1, kClearance = 0.6f, kLowestWall = 0.4f, kAreaMargin = 12;
/// Pieces burn and sink: the map is drawn again this often, and whenever the target changes.
constexpr int kFramesBetweenMaps = 30;
/// A cell under a standing piece costs this many open ones: the lava burns through a block only
/// where going round is far longer.
constexpr float kWallCost = 8;

/// Pictures of the play: its start this long after the first press, its fullest blaze looked for
/// this often once at least this many pieces burn together, and the win's zoom this many frames
/// after the win.
constexpr double kStartShotSeconds = 3, kBlazeLookSeconds = 0.5;
constexpr size_t kFewestBurningForBlaze = 3;
constexpr int kFramesToWinZoom = 60;
/// A boost is pictured this many frames after its button is pressed, once it is under way.
constexpr int kFramesToBoostShot = 40;

std::string Quoted(std::string text) { return JSONNode::MakeString(std::move(text))->ToString(); }

bool Standing(const Ref<game::Destructible>& destructible) {
  return destructible && destructible->State() == game::Destructible::DESTRUCTIBLE_STATE::ALIVE;
}

/// The horizontal distance from `point` to the nearest of `lava`.
float DistanceToLava(glm::vec3 point, const std::vector<glm::vec3>& lava) {
  float nearest = std::numeric_limits<float>::max();
  for (const glm::vec3& particle : lava)
    nearest = std::min(
        nearest, glm::distance(glm::vec2(particle.x, particle.z), glm::vec2(point.x, point.z)));
  return nearest;
}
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

size_t Bot::BurningCount() const {
  Ref<game::LevelManager> levels = World::Of(engine).FindObjectOfType<game::LevelManager>();
  Ref<game::MapManager> map = levels ? levels->CurrentMapManager() : nullptr;
  if (!map) return 0;
  return static_cast<size_t>(std::ranges::count_if(map->Destructibles(), [](const auto& piece) {
    return piece && piece->State() == game::Destructible::DESTRUCTIBLE_STATE::BURNING;
  }));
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

void Bot::Hold(glm::vec2 at) {
  Input& input = Input::Of(engine);
  if (held)
    input.QueueMove(at);
  else
    input.QueueDown(at);
  held = at;
}

std::vector<glm::vec3> Bot::LavaPositions() {
  std::vector<glm::vec3> lava;
  Ref<game::LevelManager> levels = World::Of(engine).FindObjectOfType<game::LevelManager>();
  Ref<game::Volcano> volcano = levels ? levels->CurrentVolcano() : nullptr;
  if (!volcano || !volcano->lavaFlow) return lava;
  const Ref<ParticleSystem> system = volcano->lavaFlow->System();
  if (!system) return lava;
  particles.resize(static_cast<size_t>(system->ParticleCount()));
  particles.resize(static_cast<size_t>(system->GetParticles(particles)));
  const bool local = system->Main().simulationSpace == SimulationSpace::Local;
  const glm::mat4& toWorld = system->GetTransform().LocalToWorld();
  lava.reserve(particles.size());
  for (const Particle& particle : particles)
    lava.push_back(local ? glm::vec3(toWorld * glm::vec4(particle.position, 1))
                         : particle.position);
  return lava;
}

Ref<game::Destructible> Bot::ChooseTarget(const std::vector<glm::vec3>& lava) const {
  Ref<game::LevelManager> levels = World::Of(engine).FindObjectOfType<game::LevelManager>();
  Ref<game::MapManager> map = levels ? levels->CurrentMapManager() : nullptr;
  if (!map) return nullptr;
  for (const bool targets : {true, false}) {
    Ref<game::Destructible> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<game::Destructible>& destructible : map->Destructibles()) {
      if (!Standing(destructible) || destructible->IsTarget != targets) continue;
      const float distance = DistanceToLava(destructible->GetTransform().Position(), lava);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = destructible;
      }
    }
    if (best) return best;
  }
  return nullptr;
}

void Bot::MapStreets() {
  Ref<game::LevelManager> levels = World::Of(engine).FindObjectOfType<game::LevelManager>();
  Ref<game::MapManager> map = levels ? levels->CurrentMapManager() : nullptr;
  const auto footprint = [](const Bounds& bounds) {
    return GroundBox{{bounds.Min().x, bounds.Min().z}, {bounds.Max().x, bounds.Max().z}};
  };
  std::vector<GroundBox> walls;
  GroundBox area{glm::vec2(std::numeric_limits<float>::max()),
                 glm::vec2(-std::numeric_limits<float>::max())};
  for (const Ref<game::Destructible>& piece :
       map ? map->Destructibles() : std::vector<Ref<game::Destructible>>{}) {
    if (!piece || !piece->col) continue;
    const Bounds bounds = piece->col->Bounds();
    area = {glm::min(area.low, footprint(bounds).low), glm::max(area.high, footprint(bounds).high)};
    // What sinks, what the lava pushes aside and what stands below it are no walls.
    using State = game::Destructible::DESTRUCTIBLE_STATE;
    const bool passable = piece->destructibleData && piece->destructibleData->traverseAfterDie &&
                          piece->State() != State::ALIVE;
    if (piece == target || piece->rb || passable || piece->State() == State::DESTROYED ||
        piece->State() == State::PUSHED || bounds.Max().y < kLowestWall)
      continue;
    walls.push_back(footprint(bounds));
  }
  if (area.low.x > area.high.x) return streets.reset();  // a city with nothing in it
  streets.emplace(GroundBox{area.low - kAreaMargin, area.high + kAreaMargin}, kCellSize, walls,
                  kClearance, kWallCost);
  const glm::vec3 at = target->GetTransform().Position();
  const GroundBox goal = target->col ? footprint(target->col->Bounds())
                                     : GroundBox{{at.x - 1, at.z - 1}, {at.x + 1, at.z + 1}};
  // The way ends on the target itself, so that the finger presses the lava against its walls.
  streets->MeasureTo(goal);
  framesSinceMapped = 0;
}

void Bot::Steer() {
  const std::vector<glm::vec3> lava = LavaPositions();
  if (lava.empty()) return EndStroke();
  if (!Standing(target)) {
    target = ChooseTarget(lava);
    streets.reset();
    EndStroke();
  }
  if (!target) return EndStroke();
  if (!streets || ++framesSinceMapped >= kFramesBetweenMaps) MapStreets();
  if (!streets) return EndStroke();

  World& world = World::Of(engine);
  Ref<game::LevelManager> levels = world.FindObjectOfType<game::LevelManager>();
  Ref<game::MapManager> map = levels ? levels->CurrentMapManager() : nullptr;
  Ref<game::Volcano> volcano = levels ? levels->CurrentVolcano() : nullptr;
  Ref<cf::Camera> camera = map && map->camManager ? map->camManager->Camera() : nullptr;
  if (!camera) camera = cf::Camera::Main();
  if (!camera || !volcano) return EndStroke();
  Ref<game::LavaInputManager> pull = world.FindObjectOfType<game::LavaInputManager>();
  const float radius = pull ? pull->radius : 10;

  // Each stroke starts where the lava wells out and draws it along the way to the target, as a
  // player's finger does, moving on only while enough lava keeps up with it.
  const float frame = static_cast<float>(engine.Time().DeltaTime());
  if (!stroke) {
    const glm::vec3 source = volcano->lavaFlow->GetTransform().Position();
    stroke = glm::vec2(source.x, source.z);
    strokeOwed = 0;
    strokeWaited = 0;
    strokePeak = 0;
  }
  int following = 0;
  for (const glm::vec3& particle : lava)
    if (glm::distance(glm::vec2(particle.x, particle.z), *stroke) < radius * kFollowShare)
      ++following;
  // It waits for the body of what it draws, which lags at corners, but less and less long for
  // those that stay behind.
  strokePeak = std::max(strokePeak * (1 - kPeakFading * frame), static_cast<float>(following));
  if (following >= kFollowing && static_cast<float>(following) >= kKeepShare * strokePeak) {
    strokeWaited = 0;
    strokeOwed += kStrokeSpeed * frame;
    for (; strokeOwed >= kCellSize; strokeOwed -= kCellSize) {
      const glm::vec2 next = streets->Toward(*stroke, kCellSize);
      if (next == *stroke) break;
      stroke = next;
    }
  } else if (following < kFollowing && (strokeWaited += frame) > kMostWait) {
    return EndStroke();  // the lava it drew has cooled or stuck: start again at the volcano
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(glm::vec3(stroke->x, 0, stroke->y));
  Hold(glm::vec2(screen.x, screen.y));
}

void Bot::EndStroke() {
  stroke.reset();
  Release();
}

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
    boostShown = row;
    framesToBoostShot = kFramesToBoostShot;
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
  // The next city is asked for first: its popup takes touches once it has faded in.
  const auto asking = [&] {
    Ref<SceneObject> popup = world.Find(kTravelPopup);
    Ref<CanvasGroup> group = popup ? popup->GetComponent<CanvasGroup>() : nullptr;
    return CurrentState() == GameStates::Travel && group && group->BlocksRaycasts();
  };
  if (StepUntil([&] { return asking() || CurrentState() == GameStates::Home; }, 5) && asking()) {
    StepUntil([] { return false; }, 0.4);  // its card settles after the pop
    shot(prefix + "travel_popup");
    Tap(WhereDrawn(kTravelButton).value_or(ScreenMiddle()));
  }
  StepUntil([] { return false; }, 0.3);
  shot(prefix + "travel");
  // The popup's answer reaches Home at once: a frame more draws the shot.
  StepUntil([] { return false; }, options.frameSeconds);
  StepUntil([&] { return CurrentState() == GameStates::Home; }, 5);
}

void Bot::SkipCity() {
  EndStroke();
  Ref<game::LevelManager> levels = World::Of(engine).FindObjectOfType<game::LevelManager>();
  if (!levels || CurrentState() != GameStates::InGame) return;
  levelLoaded = false;
  levels->IncrementLevel();
  GameFlow::Instance()->SetTrigger(GameFlowParameters::OnCancel);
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
    int framesSinceWon = 0;
    double nextShot = start + 10, nextBlazeLook = start;
    framesToBoostShot = 0;
    bool startShot = false;
    size_t mostBurning = kFewestBurningForBlaze - 1;
    while (CurrentState() == GameStates::InGame &&
           engine.Time().Time() - start < options.maxSeconds && !engine.QuitRequested()) {
      if (!options.idle) Steer();
      if (!options.idle && options.shop) BuyBoosts();
      step();
      const double now = engine.Time().Time();
      if (!wonAt && GameFlow::Instance()->GetBool(GameFlowParameters::HasWon)) {
        wonAt = now;
        shot(prefix + "win");
      } else if (wonAt && ++framesSinceWon == kFramesToWinZoom) {
        shot(prefix + "win_zoom");
      }
      if (!startShot && now - start >= kStartShotSeconds) {
        startShot = true;
        shot(prefix + "start");
      }
      // The fullest blaze so far, pictured again whenever more burn at once than before.
      if (!wonAt && now >= nextBlazeLook) {
        nextBlazeLook = now + kBlazeLookSeconds;
        if (const size_t burning = BurningCount(); burning > mostBurning) {
          mostBurning = burning;
          shot(prefix + "blaze");
        }
      }
      if (framesToBoostShot > 0 && --framesToBoostShot == 0)
        shot(fmt::format("{}boost_{}", prefix, boostShown));
      if (now >= nextShot) {
        shot(fmt::format("{}play_{:03.0f}s", prefix, now - start));
        nextShot += 10;
      }
    }
    EndStroke();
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
