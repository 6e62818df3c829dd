#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/core/promise.h"
#include "engine/scene/world.h"
#include "persistence/register_types.h"
#include "support/temp_dir.h"
#include "toolkit/json_based_class.h"
#include "toolkit/register_types.h"

namespace cf::test {

/// The game on a data folder of its own, with a wall clock the test sets and the log's lines
/// gathered. Restart() ends the engine and makes another on the same folder.
class GameOnDisk : public ::testing::Test {
 protected:
  GameOnDisk() { Run(); }

  void Run() {
    engine.emplace(EngineOptions{
        .dataFolder = data.Path(), .wallClock = [this] { return now.load(); }, .echoLog = false});
    engine->Logger().AddListener(this,
                                 [this](const LogEntry& entry) { lines.push_back(entry.message); });
    toolkit::RegisterTypes(engine->Types());
    RegisterPersistence(*engine);
    World::Of(*engine).SetSceneSource([](World&, SceneId, const std::string&) {});
  }
  void Restart() {
    engine.reset();
    lines.clear();
    Run();
  }

  Preferences& Stored() { return engine->Static<Preferences>(); }
  std::string FileText() const {
    std::ifstream file(data / "preferences.json");
    return {std::istreambuf_iterator<char>(file), {}};
  }

  TempDir data;
  std::atomic<int64_t> now = 1'700'000'000'000;  ///< Read from other threads too.
  std::vector<std::string> lines;                ///< Main thread only.
  std::optional<Engine> engine;
};

/// A record of the kind the back-end exchanges: a name and a level.
class Dravo final : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  void Init(const std::shared_ptr<JSONObject>& json) override {
    if (!json) return;
    name = (*json)["name"].Value();
    level = (*json)["level"].AsInt();
  }
  void Init(const std::shared_ptr<JSONObject>& json, std::optional<std::string_view> id) override {
    Init(json);
    if (id) listedAs = *id;
  }
  std::shared_ptr<JSONObject> ToJSON() const override {
    auto json = MakeJSONObject();
    json->Add("name", name);
    json->Add("level", level);
    return json;
  }
  static std::shared_ptr<Dravo> Make(std::string name, int level) {
    auto dravo = std::make_shared<Dravo>();
    dravo->name = std::move(name);
    dravo->level = level;
    return dravo;
  }

  std::string name;
  int level = 0;
  std::string listedAs;  ///< The identifier it was made with, if any.
};

/// The message of a promise that has already been rejected, or none.
template <class T>
std::optional<std::string> Rejection(const Promise<T>& promise) {
  std::optional<std::string> message;
  promise.Catch([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      message = caught.what();
    }
  });
  return message;
}

inline std::shared_ptr<JSONArray> Array(std::string_view text) {
  return std::dynamic_pointer_cast<JSONArray>(JSONNode::Parse(text));
}

inline std::shared_ptr<JSONObject> Object(std::string_view text) {
  return std::dynamic_pointer_cast<JSONObject>(JSONNode::Parse(text));
}

}  // namespace cf::test
