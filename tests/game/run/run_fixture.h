/*
 * Builds a complete engine for each test and can build it again over the same folder, which is how
 * tests see what was really saved. The constructor and Restart share Run, which creates the
 * engine, registers the types and installs an empty static database. Tests then list assets, add
 * components and step frames. Game time and wall time are separate here: Seconds moves the first,
 * PassWallSeconds the second.
 */
#pragma once

// The run layer's game on a data folder of its own, with a wall clock the test sets: every
// library it uses registered, and a static database the test fills with data assets.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/scene/world.h"
#include "framework/register_types.h"
#include "framework/static_data_manager.h"
#include "game/register_types.h"
#include "persistence/register_types.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"
#include "toolkit/register_types.h"
#include "ui/widgets/register_types.h"

namespace cf::test {

class RunGame : public ::testing::Test {
 protected:
  RunGame() { Run(); }
  void Run() {
    // The clock lambda reads `now` at each call, so a test can move time under a running engine.
    EngineOptions options{
        .dataFolder = data.Path(), .wallClock = [this] { return now; }, .echoLog = false};
    const char* folder = std::getenv("CF_ASSETS");
    options.assetsFolder = folder ? folder : "assets";
    engine.emplace(std::move(options));
    // Added before the registrations, so errors they log are collected too.
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
    toolkit::RegisterTypes(engine->Types());
    RegisterPersistence(*engine);
    scene::RegisterTypes(engine->Types());
    RegisterPhysicsTypes(engine->Types());
    RegisterParticleTypes(engine->Types());
    startup::RegisterTypes(engine->Types());
    framework::RegisterTypes(engine->Types());
    widgets::RegisterTypes(engine->Types());
    game::RegisterTypes(engine->Types());
    // Each run gets a new database: assets listed before a Restart have to be listed again.
    database = Assets().Add(std::make_unique<StaticDatabase>());
    StaticDataManager::Instance()->SetDb(database);
  }
  // The old engine is gone before the new one opens the same folder. Errors logged during its
  // shutdown are dropped with the earlier ones, while `now` keeps its value.
  void Restart() {
    engine.reset();
    errors.clear();
    Run();
  }
  // The type is qualified because this method's name hides it inside the class.
  cf::Assets& Assets() { return engine->Static<cf::Assets>(); }
  World& GetWorld() { return World::Of(*engine); }

  /// A data asset of type T, listed under its type (or `key`).
  template <class T>
  Ref<T> List(std::unique_ptr<T> asset, const std::string& key = {}) {
    Ref<T> kept = Assets().Add(std::move(asset));
    const std::string name = key.empty() ? engine->Types().Get<T>().FullName() : key;
    // Joins the group of that name if there is one, otherwise opens a new group; either way the
    // dictionary is rebuilt after the change.
    for (TypeData& group : database->typeDatas)
      if (group.typeName == name) {
        group.assets.push_back(DBData{Ref<Asset>(kept), {}});
        database->PopulateDict();
        return kept;
      }
    database->typeDatas.push_back(TypeData{name, {DBData{Ref<Asset>(kept), {}}}});
    database->PopulateDict();
    return kept;
  }
  template <class T>
  Ref<T> Add(const char* name) {
    return GetWorld().CreateObject(name)->AddComponent<T>();
  }
  void Seconds(double seconds) {
    // Rounds to whole frames: 0.5 s gives 30.
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame)
      engine->Step(1.0 / 60);
  }
  int64_t NowSeconds() const { return now / 1000; }
  void PassWallSeconds(int64_t seconds) { now += seconds * 1000; }

  TempDir data;
  int64_t now = 1'700'000'000'000;  ///< Unix milliseconds.
  // Declared after `data` and `now`, so it is destroyed before the folder and the clock it uses.
  std::optional<Engine> engine;
  Ref<StaticDatabase> database;
  std::vector<std::string> errors;
};

}  // namespace cf::test
