#include "toolkit/singletons.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

#include "support/temp_dir.h"

namespace cf {
namespace {

class Beacon final : public EngineSingleton<Beacon> {
 public:
  static void Describe(TypeBuilder<Beacon>& type) { type.Named("Test.Beacon").Base<Component>(); }
};

/// Reads the singleton while it is being destroyed, as a shutting-down component might.
class LateReader final : public Component {
 public:
  static void Describe(TypeBuilder<LateReader>& type) {
    type.Named("Test.LateReader").Base<Component>();
  }
  bool* readNull = nullptr;

 protected:
  void OnDestroy() override { *readNull = !Beacon::Instance(); }
};

struct Lines {
  std::vector<std::pair<LogLevel, std::string>> all;
  bool Has(LogLevel level, const std::string& text) const {
    for (const auto& [l, message] : all)
      if (l == level && message == text) return true;
    return false;
  }
};

struct EngineSingletonTest : ::testing::Test {
  Lines lines;  // outlives the engine, whose shutdown still logs
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineOptions{.echoLog = false});
  World& world = World::Of(*engine);

  EngineSingletonTest() {
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      lines.all.emplace_back(entry.level, entry.message);
    });
    world.CreateScene("level");
  }
  size_t BeaconCount() { return world.FindObjectsOfType<Beacon>(true).size(); }
  bool Kept(const Component& component) {
    return world.GetScene(component.Owner().Scene())->buildIndex == -1;
  }
};

const std::string kQuitWarning =
    "[EngineSingleton] Instance 'Test.Beacon' already destroyed on application quit. Won't create "
    "again - returning null.";

TEST_F(EngineSingletonTest, MadeOnceOnAKeptObjectNamedAfterTheType) {
  Ref<Beacon> first = Beacon::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Owner().Name(), "~Test.Beacon");
  EXPECT_TRUE(Kept(*first));
  EXPECT_EQ(Beacon::Instance(), first);
  EXPECT_EQ(BeaconCount(), 1u);
}

TEST_F(EngineSingletonTest, OnePlacedInASceneIsUsedAndKept) {
  Ref<SceneObject> placed = world.CreateObject("placed");
  Ref<Beacon> beacon = placed->AddComponent<Beacon>();
  EXPECT_EQ(Beacon::Instance(), beacon);
  EXPECT_TRUE(Kept(*beacon));
  EXPECT_TRUE(
      lines.Has(LogLevel::Info, "[EngineSingleton] Using instance already created: placed"));
}

TEST_F(EngineSingletonTest, TwoInTheScenesLogTheErrorAndTheFirstServesWhereItIs) {
  Ref<Beacon> a = world.CreateObject("a")->AddComponent<Beacon>();
  world.CreateObject("b")->AddComponent<Beacon>();
  EXPECT_EQ(Beacon::Instance(), a);
  EXPECT_TRUE(lines.Has(LogLevel::Error,
                        "[EngineSingleton] Something went really wrong  - there should never be "
                        "more than 1 singleton! Reopenning the scene might fix it."));
  EXPECT_FALSE(Kept(*a));
}

TEST_F(EngineSingletonTest, AfterTheQuitNotificationReadsGiveNullAndMakeNothing) {
  world.NotifyQuit();
  EXPECT_FALSE(Beacon::Instance());
  EXPECT_TRUE(lines.Has(LogLevel::Warning, kQuitWarning));
  EXPECT_EQ(BeaconCount(), 0u);
}

TEST_F(EngineSingletonTest, DestroyingTheKeptOneMeansQuittingButAnOrdinaryOneIsReplaced) {
  Ref<Beacon> ordinary = world.CreateObject("ordinary")->AddComponent<Beacon>();
  world.Destroy(*ordinary);  // before it was ever read, so it was never kept
  engine->StepFrames(1);
  Ref<Beacon> made = Beacon::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Owner().Name(), "~Test.Beacon");

  world.Destroy(made->Owner());
  engine->StepFrames(1);
  EXPECT_FALSE(Beacon::Instance());
  EXPECT_TRUE(lines.Has(LogLevel::Warning, kQuitWarning));
  EXPECT_EQ(BeaconCount(), 0u);
}

TEST_F(EngineSingletonTest, AReadDuringEngineShutdownGivesNullWithTheWarning) {
  ASSERT_TRUE(Beacon::Instance());
  bool readNull = false;
  world.CreateObject("reader")->AddComponent<LateReader>()->readNull = &readNull;
  engine.reset();
  EXPECT_TRUE(readNull);
  EXPECT_TRUE(lines.Has(LogLevel::Warning, kQuitWarning));
}

class Tuning final : public AssetSingleton<Tuning> {
 public:
  static void Describe(TypeBuilder<Tuning>& type) {
    type.Named("Test.Settings.Tuning").Base<Asset>().Field("level", &Tuning::level);
  }
  int level = 1;
  int inits = 0;

 private:
  void OnInit() override { ++inits; }
};

class Other final : public Asset {
 public:
  static void Describe(TypeBuilder<Other>& type) {
    type.Named("Test.Other").Base<Asset>().Field("level", &Other::level);
  }
  int level = 0;
};

TEST(AssetSingleton, LooksAtTheRootThenTheLoadedAssetsThenTheDataFolderThenMakesOne) {
  const auto tuning = [](int level) {
    return fmt::format(R"({{"type": "Test.Settings.Tuning", "level": {}}})", level);
  };
  const struct {
    std::map<std::string, std::string> files;
    const char* loadedFirst;  ///< An asset loaded before the first read, if any.
    int level;
  } cases[] = {
      {{}, nullptr, 1},
      {{{"resources/DruneData/Tuning.json", tuning(3)}}, nullptr, 3},
      {{{"resources/Tuning.json", tuning(2)}, {"resources/DruneData/Tuning.json", tuning(3)}},
       nullptr,
       2},
      {{{"tuning/extra.json", tuning(5)}, {"resources/DruneData/Tuning.json", tuning(3)}},
       "tuning/extra",
       5},
      {{{"resources/DruneData/Tuning.json", R"({"type": "Test.Other", "level": 4})"}}, nullptr, 1},
  };
  for (const auto& c : cases) {
    test::TempDir assets;
    for (const auto& [path, text] : c.files) {
      std::filesystem::create_directories((assets / path).parent_path());
      std::ofstream(assets / path) << text;
    }
    Engine engine({.assetsFolder = assets.Path(), .echoLog = false});
    engine.Types().Register<Tuning>();
    engine.Types().Register<Other>();
    if (c.loadedFirst) engine.Static<Assets>().Load<Tuning>(c.loadedFirst);
    Ref<Tuning> found = Tuning::Instance();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->level, c.level) << c.files.size();
    EXPECT_EQ(found->inits, 1);
    EXPECT_EQ(Tuning::Instance(), found);
    EXPECT_EQ(found->inits, 1);
  }
}

struct Counter {
  int value = 0;
};

TEST(ClassSingleton, OneObjectPerEngine) {
  {
    Engine engine({.echoLog = false});
    Tools::Class::Singleton<Counter>::Instance().value = 3;
    EXPECT_EQ(&Tools::Class::Singleton<Counter>::Instance(),
              &Tools::Class::Singleton<Counter>::Instance());
    EXPECT_EQ(Tools::Class::Singleton<Counter>::Instance().value, 3);
  }
  Engine restarted({.echoLog = false});
  EXPECT_EQ(Tools::Class::Singleton<Counter>::Instance().value, 0);
}

}  // namespace
}  // namespace cf
