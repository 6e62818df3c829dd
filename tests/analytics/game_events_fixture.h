#pragma once

// A run of the engine whose service host holds the analytics centre alone, with one recording
// provider; Restart begins a new run on the same data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_center.h"
#include "analytics/register_types.h"
#include "engine/scene/world.h"
#include "recording_provider.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"

namespace cf::test {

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

}  // namespace cf::test
