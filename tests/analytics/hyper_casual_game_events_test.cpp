#include "analytics/hyper_casual_game_events.h"

#include <gtest/gtest.h>

#include "analytics/analytics_center.h"
#include "analytics/register_types.h"
#include "engine/scene/world.h"
#include "persistence/data_cache.h"
#include "recording_provider.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"

namespace cf::test {
namespace {

struct GameEvents : ::testing::Test {
  TempDir data;
  std::unique_ptr<Engine> engine;
  std::shared_ptr<Recorder> recorder;

  GameEvents() { Restart(); }
  ~GameEvents() override { engine.reset(); }

  /// A new run on the same data, with the centre as the host's one service.
  void Restart() {
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{.dataFolder = data.Path(), .echoLog = false});
    startup::RegisterTypes(engine->Types());
    analytics::RegisterTypes(engine->Types());
    recorder = std::make_shared<Recorder>("GameAnalytics");
    AnalyticsProviderRegistry::Of(*engine).factories = {[this] { return recorder; }};
    auto settings = std::make_unique<ServicesManagerSettings>();
    settings->servicesAssemblyNames = {"Pellix.Analytics.AnalyticsCenter"};
    settings->registeredServices = {"Pellix.Analytics.AnalyticsCenter"};
    Ref<ServicesManagerSettings> asset = engine->Static<Assets>().Add(std::move(settings));
    World& world = World::Of(*engine);
    World::Batch batch(world);
    world.CreateObject("services")->AddComponent<ServicesManager>()->SetSettings(asset);
  }
  /// The names of the events so far, then forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> names;
    for (const auto& event : recorder->events) names.push_back(std::get<0>(event));
    taken = std::move(recorder->events);
    recorder->events.clear();
    return names;
  }
  const AnalyticsParameters& Parameters(size_t index) { return std::get<2>(taken.at(index)); }
  float Value(size_t index) { return std::get<1>(taken.at(index)); }

  std::vector<Event> taken;
};

TEST_F(GameEvents, CountsAttemptsAtNewLevelsAndRetriesOfClearedOnes) {
  HyperCasualGameEvents::StartGame("classic", 1, {{"biome", 2}, {"attempt", 99}});
  ASSERT_EQ(Take(), (std::vector<std::string>{"start game"}));
  EXPECT_EQ(*Parameters(0).Find("skin name"), AnalyticsValue("NONE"));
  EXPECT_EQ(*Parameters(0).Find("attempt"), AnalyticsValue(1));
  EXPECT_EQ(*Parameters(0).Find("retry"), AnalyticsValue(0));
  EXPECT_EQ(*Parameters(0).Find("biome"), AnalyticsValue(2));  // custom, not overriding

  HyperCasualGameEvents::EndGameSuccess(30);
  EXPECT_EQ(Take(), (std::vector<std::string>{"end game", "game score", "game attempt",
                                              "game reached", "game time"}));
  EXPECT_EQ(*Parameters(0).Find("status"), AnalyticsValue("COMPLETE"));
  EXPECT_EQ(Value(2), 1);
  // Only what the centre adds: the count, the id and the game's context.
  std::vector<std::string> keys;
  for (const auto& [key, value] : Parameters(2)) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"occurence", "mode", "level", "id"}));
  EXPECT_EQ(recorder->properties.back(), "game reached=1");

  HyperCasualGameEvents::StartGame("classic", 1);
  Take();
  EXPECT_EQ(*Parameters(0).Find("retry"), AnalyticsValue(1));
  EXPECT_EQ(*Parameters(0).Find("attempt"), AnalyticsValue(0));
  HyperCasualGameEvents::EndGameFailed("lava", 50);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"end game", "game score", "game retry", "game time"}));
  EXPECT_EQ(*Parameters(0).Find("death item"), AnalyticsValue("lava"));

  // The counts survive a restart: level 2 is a new level, and failing it keeps counting.
  Restart();
  HyperCasualGameEvents::StartGame("classic", 2);
  HyperCasualGameEvents::EndGameFailed(std::nullopt, 10);
  HyperCasualGameEvents::StartGame("classic", 2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"start game", "end game", "game score",
                                              "game attempt", "game time", "start game"}));
  EXPECT_EQ(Value(3), 1);
  EXPECT_EQ(*Parameters(5).Find("attempt"), AnalyticsValue(2));
}

TEST_F(GameEvents, AGameThatNeverStartedCannotEnd) {
  EXPECT_THROW(HyperCasualGameEvents::EndGameSuccess(1), std::logic_error);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace cf::test
