/*
 * Gives each test content that it writes itself, so that loading runs the whole way from JSON on
 * disk to live components. Write puts a file under the assets folder, LoadScene or Load reads it
 * by a name without the extension, and Get fetches a component to check. The component types
 * supply what content can name: plain fields, references, callable methods and bound events.
 */
#pragma once

// An engine on a temporary assets folder, with scene files in use, and the components that the
// content tests place.

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/bound_event.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template.h"
#include "support/temp_dir.h"

namespace cf::test {

/// The order of authoring and creation callbacks, as "label:callback".
struct Journal {
  std::vector<std::string> lines;
};

class Noter : public Component {
 public:
  static void Describe(TypeBuilder<Noter>& type) {
    type.Named("Test.Noter").Base<Component>().Field("label", &Noter::label);
  }
  std::string label;

 protected:
  // Reads label at the time of the call, so an entry is right only if the loader has filled the
  // fields before OnAuthor runs.
  void Note(const char* what) {
    Engine::Current().Static<Journal>().lines.push_back(label + ":" + what);
  }
  void OnAuthor() override { Note("author"); }
  void OnCreate() override { Note("create"); }
};

class EarlyNoter : public Noter {
 public:
  static void Describe(TypeBuilder<EarlyNoter>& type) {
    type.Named("Test.EarlyNoter").Base<Noter>().ExecutionOrder(-10);
  }
};

class Palette : public Asset {
 public:
  static void Describe(TypeBuilder<Palette>& type) {
    type.Named("Test.Palette").Base<Asset>().Field("warmth", &Palette::warmth);
  }
  float warmth = 0;
};

// The declared type of a field decides what its text means: a path to an object gives target the
// object, noter that object's Noter and spot its Transform, while palette takes an asset path.
class Linker : public Component {
 public:
  static void Describe(TypeBuilder<Linker>& type) {
    type.Named("Test.Linker")
        .Base<Component>()
        .Field("target", &Linker::target)
        .Field("noter", &Linker::noter)
        .Field("spot", &Linker::spot)
        .Field("palette", &Linker::palette)
        .Field("count", &Linker::count);
  }
  Ref<SceneObject> target;
  Ref<Noter> noter;
  Ref<Transform> spot;
  Ref<Palette> palette;
  int count = 0;
};

class Destructible : public Component {
 public:
  static void Describe(TypeBuilder<Destructible>& type) {
    type.Named("Test.Destructible")
        .Base<Component>()
        .Field("hitPoints", &Destructible::hitPoints)
        .Field("weight", &Destructible::weight)
        .Field("roof", &Destructible::roof)
        .Field("parts", &Destructible::parts);
  }
  int hitPoints = 10;
  float weight = 1;
  Ref<SceneObject> roof;
  int parts = 0;  ///< Destructibles below this one, counted by OnAuthor.

 protected:
  void OnAuthor() override {
    // The search finds this component too, hence the 1 taken off: a house with a roof and a door
    // finds 3 and stores 2.
    parts = static_cast<int>(Owner().GetComponentsInChildren<Destructible>(true).size()) - 1;
  }
};

class Counter : public Component {
 public:
  static void Describe(TypeBuilder<Counter>& type) {
    type.Named("Test.Counter")
        .Base<Component>()
        .Method("Add", &Counter::Add)
        .Method("Name", &Counter::Name)
        .Method("Explode", &Counter::Explode)
        .Method("Reset", &Counter::Reset);
  }
  void Add(int amount) { total += amount; }
  void Name(std::string text) { name = std::move(text); }
  void Explode() { throw std::runtime_error("boom"); }
  void Reset() { total = 0; }
  int total = 0;
  std::string name;
};

class Panel : public Component {
 public:
  static void Describe(TypeBuilder<Panel>& type) {
    type.Named("Test.Panel")
        .Base<Component>()
        .Field("onScore", &Panel::onScore)
        .Field("onClick", &Panel::onClick);
  }
  BoundEvent<int> onScore;
  BoundEvent<> onClick;
};

struct ContentTest : ::testing::Test {
  // The order of the members matters. They are destroyed from the bottom up, so the engine shuts
  // down while its folder still exists, and the three references below need an engine that is
  // already built.
  TempDir dir;
  Engine engine{{.assetsFolder = dir / "assets", .echoLog = false}};
  World& world = World::Of(engine);
  Assets& assets = engine.Static<Assets>();
  std::vector<std::string>& journal = engine.Static<Journal>().lines;

  ContentTest() {
    TypeRegistry& types = engine.Types();
    assets::RegisterTypes(types);
    scene::RegisterTypes(types);
    // Content finds a type by its registered name; a component type left out here makes a scene
    // that uses it fail with "no type is named".
    types.Register<Noter>();
    types.Register<EarlyNoter>();
    types.Register<Palette>();
    types.Register<Linker>();
    types.Register<Destructible>();
    types.Register<Counter>();
    types.Register<Panel>();
    UseSceneFiles(world);
  }

  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = dir / ("assets/" + path);
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // load starts. A second Write to the same path replaces the first.
    std::ofstream(file) << text;
  }

  template <class T>
  Ref<T> Get(std::string_view path) const {
    Ref<SceneObject> object = world.Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
};

}  // namespace cf::test
