/*
 * Loads small scenes built by lambdas and checks what the container resolves and which marked
 * fields get filled. Loading a scene calls back into the fixture's map of builders, the builder
 * places components, and the assertions then read the container and the fields. Warnings logged on
 * the way are kept, so that a test can tell an entry that is missing from one whose component is
 * gone. A builder has to be in the map before its scene is loaded.
 */
#include "startup/injection.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "startup/register_types.h"

namespace cf {
namespace {

// Its life-cycle hooks are empty, so the binding and unbinding seen in the tests come from the
// base class alone.
class CamManager : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<CamManager>& type) {
    type.Named("Test.CamManager").Base<IOCBehaviour>().Mark(IOCExpose{});
  }

 protected:
  void DOInit() override {}
  void DoDestroy() override {}
};

/// A plain exposed component: bound by the scene-load pass only, never unbound.
class Scoreboard final : public Component {
 public:
  static void Describe(TypeBuilder<Scoreboard>& type) {
    type.Named("Test.Scoreboard").Base<Component>().Mark(IOCExpose{});
  }
};

// The receiving side of the tests. Its fields cover a class with several candidates, a plain
// component, a base class without an entry and a field left unmarked.
class Volcano final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<Volcano>& type) {
    type.Named("Test.Volcano")
        .Base<IOCBehaviour>()
        .Field("camManager", &Volcano::camManager, Dependency{})
        .Field("scoreboard", &Volcano::scoreboard, Dependency{})
        .Field("anyBehaviour", &Volcano::anyBehaviour, Dependency{})
        .Field("untouched", &Volcano::untouched);
  }
  Ref<CamManager> camManager;
  Ref<Scoreboard> scoreboard;
  Ref<IOCBehaviour> anyBehaviour;  ///< Nothing is bound under the base class itself.
  Ref<CamManager> untouched;       ///< Not marked.
  // Taken during DOInit, so a test can still tell that injection came first after camManager
  // itself has been changed.
  bool camAtInit = false;

 protected:
  void DOInit() override { camAtInit = static_cast<bool>(camManager); }
  void DoDestroy() override {}
};

// Member order matters: the log listener writes into warnings, which is declared before engine and
// so is destroyed after it.
struct InjectionTest : ::testing::Test {
  std::vector<std::string> warnings;
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  std::map<std::string, std::function<void(SceneId)>> scenes;

  InjectionTest() {
    startup::RegisterStartup(engine);
    engine.Types().Register<CamManager>();
    engine.Types().Register<Scoreboard>();
    engine.Types().Register<Volcano>();
    // Looks the builder up at load time; an unknown scene name makes at() throw.
    world.SetSceneSource(
        [this](World&, SceneId id, const std::string& name) { scenes.at(name)(id); });
    // Added after the registrations, so only warnings logged from here on are counted.
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
    });
  }

  template <class T>
  Ref<T> Place(SceneId scene, const std::string& name) {
    return world.CreateObjectIn(scene, name)->AddComponent<T>();
  }
  IOCContainer& Container() { return *Framework::IOC::ComponentExtensions::IocContainer(); }
  // Compares whole messages, so a text that differs in one character counts as zero.
  size_t Count(const std::string& warning) {
    return std::count(warnings.begin(), warnings.end(), warning);
  }
};

// The volcano is placed between the two cameras and still receives the second one, so all
// components are bound before any field is filled.
TEST_F(InjectionTest, TheLastComponentVisitedWinsAndFieldsAreInjectedByExactType) {
  Ref<CamManager> second;
  Ref<Volcano> volcano;
  scenes["city"] = [&](SceneId id) {
    Place<CamManager>(id, "first cam");
    volcano = Place<Volcano>(id, "volcano");
    second = Place<CamManager>(id, "second cam");
  };
  world.LoadScene("city");
  EXPECT_EQ(Container().Resolve<CamManager>(), second);
  EXPECT_EQ(volcano->camManager, second);
  EXPECT_FALSE(volcano->untouched);
  // A CamManager is an IOCBehaviour, but nothing is bound under that class itself.
  EXPECT_FALSE(volcano->anyBehaviour);
  // One warning for each marked field without an entry, both from the load itself; the unmarked
  // field adds none.
  EXPECT_EQ(Count("type not found Drune.IOCBehaviour"), 1u);
  EXPECT_EQ(Count("type not found Test.Scoreboard"), 1u);
  EXPECT_EQ(Container().Resolve<IOCContainer>(),
            Framework::IOC::ComponentExtensions::IocContainer());
}

TEST_F(InjectionTest, ADestroyedComponentIsNeverHandedOut) {
  Ref<CamManager> first, second;
  Ref<Scoreboard> board;
  scenes["city"] = [&](SceneId id) {
    first = Place<CamManager>(id, "first cam");
    second = Place<CamManager>(id, "second cam");
    board = Place<Scoreboard>(id, "board");
  };
  world.LoadScene("city");
  ASSERT_EQ(Container().Resolve<Scoreboard>(), board);

  // A plain component keeps its entry, but the entry of a destroyed one resolves to none, also
  // before the end of the frame removes it.
  world.Destroy(*board);
  EXPECT_FALSE(Container().Resolve<Scoreboard>());
  engine.StepFrames(1);
  EXPECT_FALSE(Container().Resolve<Scoreboard>());
  // No warning although nothing was resolved: the entry still exists, only its component is gone.
  // Compare the count of one for CamManager below.
  EXPECT_EQ(Count("type not found Test.Scoreboard"), 0u);

  // An injectable one removes the entry of its class, even when another was bound after it.
  world.Destroy(first->Owner());
  // The entry goes when the destruction is completed in the frame, so a step is needed before
  // looking it up.
  engine.StepFrames(1);
  EXPECT_TRUE(second);
  EXPECT_FALSE(Container().Resolve<CamManager>());
  EXPECT_EQ(Count("type not found Test.CamManager"), 1u);
}

TEST_F(InjectionTest, AnInactiveRootIsSkippedAndADisabledComponentIsNot) {
  Ref<Volcano> asleep, disabled;
  Ref<CamManager> hiddenCam;
  scenes["city"] = [&](SceneId id) {
    Place<CamManager>(id, "cam");
    asleep = Place<Volcano>(id, "asleep");
    // Done inside the builder, so that the root is already inactive when the loaded scene is
    // visited.
    asleep->Owner().SetActive(false);
    hiddenCam = Place<CamManager>(id, "hidden cam");
    hiddenCam->Owner().SetActive(false);
    disabled = Place<Volcano>(id, "disabled");
    disabled->SetEnabled(false);
  };
  world.LoadScene("city");
  // The hidden camera was placed after "cam", so it would have won as the last one visited if
  // inactive roots were included.
  EXPECT_NE(Container().Resolve<CamManager>(), hiddenCam);
  EXPECT_FALSE(asleep->camManager);
  EXPECT_TRUE(disabled->camManager);
}

TEST_F(InjectionTest, AnAdditiveLoadInjectsEveryLoadedSceneAgain) {
  Ref<Volcano> volcano;
  Ref<CamManager> firstCam, cityCam;
  scenes["main"] = [&](SceneId id) {
    firstCam = Place<CamManager>(id, "cam");
    volcano = Place<Volcano>(id, "volcano");
  };
  scenes["city"] = [&](SceneId id) { cityCam = Place<CamManager>(id, "city cam"); };
  world.LoadScene("main");
  // DOInit has not run until a frame is stepped, and camAtInit is set there.
  engine.StepFrames(1);
  EXPECT_TRUE(volcano->camAtInit);
  volcano->camManager = nullptr;  // its owner's own change is overwritten
  world.LoadScene("city", LoadSceneMode::Additive);
  // The volcano belongs to "main", yet takes the camera of the scene loaded later, because that
  // camera was bound last.
  EXPECT_EQ(volcano->camManager, cityCam);
}

TEST_F(InjectionTest, ACopyIsBoundAtOnceAndInjectedBeforeInstantiateReturns) {
  scenes["main"] = [&](SceneId id) { Place<CamManager>(id, "cam"); };
  world.LoadScene("main");
  Ref<SceneObject> prefab = world.CreateObjectIn(world.TemplateScene(), "prefab");
  prefab->AddComponent<CamManager>();
  // The volcano sits on a child of the prefab, so injection has to reach below the root of the
  // copy.
  world.CreateObject("crater", prefab->TransformRef())->AddComponent<Volcano>();

  Ref<SceneObject> copy = Framework::IOC::ComponentExtensions::Instantiate(*prefab);
  Ref<CamManager> copiedCam = copy->GetComponent<CamManager>();
  // No frame is stepped after Instantiate, so the copy's camera has already replaced the one bound
  // by loading "main".
  EXPECT_EQ(Container().Resolve<CamManager>(), copiedCam);
  EXPECT_EQ(copy->GetComponentInChildren<Volcano>()->camManager, copiedCam);
}

}  // namespace
}  // namespace cf
