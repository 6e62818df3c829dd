/*
 * Drives a World frame by frame and checks when components are created, updated, switched off and
 * destroyed. Recorder components write their callbacks into the fixture's Journal, whose lines are
 * compared after the engine has stepped. Destroy waits for the end of the frame while DestroyNow
 * acts at once, which decides when a Ref turns empty. Other tests cover copies, transforms, scene
 * loads, focus, and routines that stop themselves or destroy their own object while they run.
 */
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

/// Records every callback it receives into a shared journal, as "name:callback".
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

class Recorder : public Component {
 public:
  static void Describe(TypeBuilder<Recorder>& type) {
    type.Named("Test.Recorder").Base<Component>();
  }
  // Null until a test sets it, and until then Note drops callbacks without a trace. One that ran
  // inside AddComponent would be lost, which is why Make delays them.
  Journal* journal = nullptr;
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Note(const char* what) {
    if (journal) journal->Add(Owner().Name() + ":" + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnUpdate() override {
    // Noted before the hook runs, so the line is there even if the hook throws or destroys the
    // object.
    Note("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnFocus(bool hasFocus) override { Note(hasFocus ? "focus" : "blur"); }
};

class Late : public Recorder {
 public:
  static void Describe(TypeBuilder<Late>& type) {
    type.Named("Test.Late").Base<Recorder>().ExecutionOrder(100);
  }
};

class Early : public Recorder {
 public:
  static void Describe(TypeBuilder<Early>& type) {
    type.Named("Test.Early").Base<Recorder>().ExecutionOrder(-100);
  }
};

class Quiet : public Component {
 public:
  static void Describe(TypeBuilder<Quiet>& type) { type.Named("Test.Quiet").Base<Component>(); }
};

struct WorldTest : ::testing::Test {
  Journal journal;  // outlives the engine, whose shutdown still writes to it
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  // The held callbacks run when the batch ends, on return and after journal is set. Inside a batch
  // of the test's own they wait for the outer one, so that several objects made one by one are
  // still created in execution order.
  template <class T = Recorder>
  Ref<T> Make(const std::string& name, Ref<Transform> parent = nullptr) {
    Ref<SceneObject> object = world.CreateObject(name, parent);
    World::Batch hold(world);  // so that the journal is set before the callbacks
    Ref<T> component = object->AddComponent<T>();
    component->journal = &journal;
    return component;
  }
};

TEST_F(WorldTest, CallbacksComeInLifecycleOrder) {
  Ref<Recorder> a = Make("a");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:create", "a:enable"}));
  // Two frames give one a:first and two a:update, with the first-frame call ahead of the update.
  engine.StepFrames(2);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"a:create", "a:enable", "a:first", "a:update", "a:update"}));
  journal.lines.clear();
  world.Destroy(a->Owner());
  EXPECT_TRUE(a);  // lives to the end of the frame
  // The frame stepped here brings no a:update: a component that waits for its destruction is no
  // longer updated.
  engine.Step(1.0 / 60);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:disable", "a:destroy"}));
  EXPECT_FALSE(a);
}

TEST_F(WorldTest, AFocusChangeReachesComponentsAndThenSubscribersOnce) {
  Make("a");
  world.focusChanged.Add(
      &journal, [&](bool focused) { journal.Add(focused ? "event:focus" : "event:blur"); });
  journal.lines.clear();
  // This is a change because the world starts out focused; the repeated call after it must stay
  // silent.
  world.SetFocus(false);
  world.SetFocus(false);
  world.SetFocus(true);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"a:blur", "event:blur", "a:focus", "event:focus"}));
}

TEST_F(WorldTest, ExecutionOrderDecidesCreationFirstFrameAndUpdates) {
  {
    World::Batch batch(world);
    Make<Late>("late");
    Make<Recorder>("plain");
    Make<Early>("early");
  }
  engine.StepFrames(1);
  // Create and enable come as a pair for each component, but the first-frame calls go through all
  // three components before the first update.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{
                               "early:create", "early:enable", "plain:create", "plain:enable",
                               "late:create", "late:enable", "early:first", "plain:first",
                               "late:first", "early:update", "plain:update", "late:update"}));
}

TEST_F(WorldTest, ObjectDestroyedDuringItsOwnUpdateGoesAtTheEndOfTheFrame) {
  Ref<Recorder> a = Make("a");
  [[maybe_unused]] Ref<Recorder> b = Make("b");
  // The Ref made inside the callback must still hold, since control returns into this component's
  // code after Destroy. In the second frame b alone is updated.
  a->onUpdate = [&](Recorder& self) {
    world.Destroy(self.Owner());
    world.Destroy(self.Owner());  // twice is harmless
    EXPECT_TRUE(Ref<Recorder>(&self));
  };
  engine.StepFrames(2);
  EXPECT_FALSE(a);
  EXPECT_TRUE(journal.Has("b:update"));
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a:update"), 1);
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "b:update"), 2);
}

TEST_F(WorldTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
  Ref<Recorder> parent = Make("parent");
  Ref<Recorder> child = Make("child", parent->OwnerRef()->TransformRef());
  Ref<Recorder> off = Make("off", parent->OwnerRef()->TransformRef());
  // off has an inactive flag of its own, apart from the state of its parent. Switching the parent
  // therefore changes nothing for it, in either direction.
  off->Owner().SetActive(false);
  journal.lines.clear();
  parent->Owner().SetActive(false);
  EXPECT_TRUE(journal.Has("child:disable"));
  EXPECT_FALSE(journal.Has("off:disable"));  // it was off already
  EXPECT_FALSE(child->IsActiveAndEnabled());
  journal.lines.clear();
  parent->Owner().SetActive(true);
  EXPECT_TRUE(journal.Has("child:enable"));
  EXPECT_FALSE(journal.Has("off:enable"));
}

TEST_F(WorldTest, AnInactiveObjectIsCreatedOnlyWhenFirstActivated) {
  Ref<SceneObject> object = world.CreateObject("sleeper");
  object->SetActive(false);
  // The journal can be set without a batch here, as an inactive object holds back its create
  // callback until SetActive(true).
  Ref<Recorder> recorder = object->AddComponent<Recorder>();
  recorder->journal = &journal;
  EXPECT_TRUE(journal.lines.empty());
  object->SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"sleeper:create", "sleeper:enable"}));
}

TEST_F(WorldTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  Ref<Recorder> a = Make("a");
  [[maybe_unused]] Ref<Recorder> b = Make("b");
  a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  std::vector<std::string> errors;
  // The listener joins message and stack trace into one string, so the checks hold whichever of
  // the two carries the exception text or the component's name.
  engine.Logger().AddListener(this, [&](const LogEntry& entry) {
    if (entry.level == LogLevel::Error) errors.push_back(entry.message + " @ " + entry.stackTrace);
  });
  engine.StepFrames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_NE(errors[0].find("a (Test.Recorder)"), std::string::npos);
  EXPECT_TRUE(journal.Has("b:update"));
}

TEST_F(WorldTest, ComponentsWithoutAnUpdateAreNotVisited) {
  Ref<SceneObject> object = world.CreateObject("quiet");
  object->AddComponent<Quiet>();
  engine.StepFrames(1);
  const TypeInfo& quiet = engine.Types().Get<Quiet>();
  // A set bit marks a callback that the type does not override: Quiet overrides none, while
  // Recorder has its own OnUpdate.
  EXPECT_NE(quiet.emptyCallbacks & static_cast<uint32_t>(Callback::Update), 0u);
  EXPECT_EQ(engine.Types().Get<Recorder>().emptyCallbacks & static_cast<uint32_t>(Callback::Update),
            0u);
}

class Holder : public Component {
 public:
  static void Describe(TypeBuilder<Holder>& type) {
    type.Named("Test.Holder")
        .Base<Component>()
        .Field("inside", &Holder::inside)
        .Field("outside", &Holder::outside)
        .Field("count", &Holder::count);
  }
  Ref<SceneObject> inside;
  Ref<SceneObject> outside;
  int count = 0;
};

TEST_F(WorldTest, InstantiatePointsInnerReferencesIntoTheCopy) {
  Ref<SceneObject> elsewhere = world.CreateObject("elsewhere");
  Ref<SceneObject> root = world.CreateObject("root");
  Ref<SceneObject> leaf = world.CreateObject("leaf", root->TransformRef());
  leaf->GetTransform().SetLocalPosition({1, 2, 3});
  Ref<Holder> holder = root->AddComponent<Holder>();
  holder->inside = leaf;
  holder->outside = elsewhere;
  holder->count = 7;

  // inside points into the copied tree and must be moved to the new leaf; outside points elsewhere
  // and must stay as it is.
  Ref<SceneObject> copy = world.Instantiate(*root);
  Ref<Holder> copied = copy->GetComponent<Holder>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->count, 7);
  EXPECT_EQ(copied->outside, elsewhere);
  ASSERT_TRUE(copied->inside);
  EXPECT_NE(copied->inside, leaf);
  EXPECT_EQ(copied->inside->GetTransform().Parent(), copy->TransformRef());
  EXPECT_EQ(copied->inside->GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(WorldTest, TransformsComposeAndKeepTheWorldPoseWhenReparented) {
  Ref<SceneObject> parent = world.CreateObject("parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  Ref<SceneObject> child = world.CreateObject("child", parent->TransformRef());
  child->GetTransform().SetLocalPosition({0, 0, 1});
  // Turning 90 degrees about Y takes forward (+Z) to right (+X).
  const glm::vec3 world_position = child->GetTransform().Position();
  // Scale applies first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to
  // (2, 0, 0) and moves by 10 to x = 12.
  EXPECT_NEAR(world_position.x, 12, 1e-4);
  EXPECT_NEAR(world_position.z, 0, 1e-4);
  // Without a parent the local values are the world values, so keeping the pose means that the
  // local x becomes 12 and the local scale 2.
  child->GetTransform().SetParent(nullptr);
  EXPECT_NEAR(child->GetTransform().Position().x, 12, 1e-4);
  EXPECT_NEAR(child->GetTransform().LocalScale().x, 2, 1e-4);
  EXPECT_EQ(world.Find("child"), child);
  EXPECT_EQ(world.Find("parent/child"), nullptr);
}

class Blinker : public Component {
 public:
  static void Describe(TypeBuilder<Blinker>& type) { type.Named("Test.Blinker").Base<Component>(); }
  Routine Blink(int restartsLeft) {
    for (;;) {
      ++blinks;
      // StartRoutine runs the first step before its handle is assigned to blinking. Thanks to this
      // wait, blinking holds the current routine by the time Stop is called on it.
      co_await Seconds(0.5);
      if (restartsLeft > 0) {
        // Stops the routine that is running this very line. Its coroutine frame has to outlive the
        // call, because restartsLeft is still read on the next line; it gives way at the co_await
        // below and must not be resumed.
        blinking.Stop();
        blinking = StartRoutine(Blink(restartsLeft - 1));
        co_await NextFrame();
        ADD_FAILURE() << "a stopped routine went on";
      }
    }
  }
  int blinks = 0;
  RoutineHandle blinking;
};

TEST_F(WorldTest, ARoutineMayRestartItselfAndEndsWithItsObject) {
  Ref<SceneObject> object = world.CreateObject("blinker");
  Ref<Blinker> blinker = object->AddComponent<Blinker>();
  blinker->blinking = blinker->StartRoutine(blinker->Blink(2));
  EXPECT_EQ(blinker->blinks, 1);  // the first step runs at once
  // At 60 frames a second this is about 1.67 s, past the blink at 1.5 s and short of the one at 2
  // s.
  engine.StepFrames(100);
  EXPECT_EQ(blinker->blinks, 4);  // restarts at 0.5 s and 1 s, each blinking at once, then 1.5 s
  EXPECT_TRUE(blinker->blinking.IsRunning());
  object->SetActive(false);
  EXPECT_FALSE(blinker->blinking.IsRunning());
  object->SetActive(true);
  // last is a copy of the handle, since blinking goes away with its component and could not be
  // asked afterwards.
  RoutineHandle last = blinker->blinking = blinker->StartRoutine(blinker->Blink(0));
  world.Destroy(*object);
  engine.StepFrames(60);
  EXPECT_FALSE(blinker);
  EXPECT_FALSE(last.IsRunning());
  EXPECT_EQ(Engine::Current().Static<RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(WorldTest, KeptObjectsSurviveASingleLoadAndOthersDoNot) {
  world.SetSceneSource([](World& into, SceneId scene, const std::string& name) {
    into.CreateObjectIn(scene, name + "-root");
  });
  world.LoadScene("first");
  Ref<SceneObject> kept = world.CreateObject("kept");
  world.DontDestroyOnLoad(*kept);
  Ref<SceneObject> dropped = world.Find("first-root");
  ASSERT_TRUE(dropped);
  // The call only requests the load; it is carried out as the frame below runs, which is when
  // IsDone turns true.
  SceneOperation load = world.LoadSceneAsync("second", LoadSceneMode::Single);
  EXPECT_FALSE(load.IsDone());
  engine.StepFrames(1);
  EXPECT_TRUE(load.IsDone());
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  // The scene named second is the one counted. The scene that holds kept objects exists beside it,
  // outside the count, with a buildIndex of -1.
  EXPECT_EQ(world.SceneCount(), 1u);
  EXPECT_EQ(world.GetScene(kept->Scene())->buildIndex, -1);
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

class FocusListener : public Component {
 public:
  static void Describe(TypeBuilder<FocusListener>& type) {
    type.Named("Test.FocusListener").Base<Component>();
  }
  void OnFocus(bool hasFocus) override { heard.push_back(hasFocus); }
  std::vector<bool> heard;
};

TEST_F(WorldTest, FocusReachesHiddenAndKeptObjectsButNotInactiveOnes) {
  Ref<SceneObject> hidden = world.CreateObject("hidden");
  hidden->SetHidden(true);
  world.DontDestroyOnLoad(*hidden);
  Ref<FocusListener> helper = hidden->AddComponent<FocusListener>();
  Ref<SceneObject> asleep = world.CreateObject("asleep");
  Ref<FocusListener> sleeper = asleep->AddComponent<FocusListener>();
  asleep->SetActive(false);
  world.SetFocus(false);
  world.SetFocus(false);  // no change, no call
  world.SetFocus(true);
  EXPECT_EQ(helper->heard, (std::vector<bool>{false, true}));
  EXPECT_TRUE(sleeper->heard.empty());
  EXPECT_EQ(world.FindObjectsOfType<FocusListener>(true).size(),
            1u);  // searches skip the hidden one
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

class SelfDestroyer : public Component {
 public:
  static void Describe(TypeBuilder<SelfDestroyer>& type) {
    type.Named("Test.SelfDestroyer").Base<Component>();
  }
  // DestroyNow ends this component while its own method is still on the stack, so no member may be
  // touched after the call.
  void OnPressed(int) { World::Current().DestroyNow(Owner()); }
  Routine WaitThenGo() {
    co_await Seconds(0.1);
    World::Current().DestroyNow(Owner());
    co_await NextFrame();  // the routine ends here: its owner is gone
    ADD_FAILURE() << "ran on after its object was destroyed";
  }
  Routine Wait(bool* finished) {
    co_await Seconds(10);
    *finished = true;
  }
};

TEST_F(WorldTest, AnObjectMayGoInsideItsOwnEventHandlerAndRoutine) {
  Event<int> pressed;
  Ref<SceneObject> first = world.CreateObject("first");
  Ref<SelfDestroyer> handler = first->AddComponent<SelfDestroyer>();
  pressed.Add(handler.Get(), &SelfDestroyer::OnPressed);
  pressed.Add(handler.Get(), &SelfDestroyer::OnPressed);  // its second call finds it gone
  pressed.Raise(1);
  EXPECT_FALSE(first);
  pressed.Raise(1);  // handlers of a gone owner are dropped as they come up
  EXPECT_FALSE(pressed.HasSubscribers());

  Ref<SceneObject> second = world.CreateObject("second");
  Ref<SelfDestroyer> waiter = second->AddComponent<SelfDestroyer>();
  waiter->StartRoutine(waiter->WaitThenGo());
  engine.StepFrames(20);
  EXPECT_FALSE(second);
  EXPECT_EQ(engine.Static<RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(WorldTest, UnloadingASceneEndsTheWaitsOfItsRoutines) {
  world.SetSceneSource(
      [](World& into, SceneId scene, const std::string&) { into.CreateObjectIn(scene, "waiter"); });
  const SceneId level = world.LoadScene("level", LoadSceneMode::Additive);
  Ref<SelfDestroyer> waiter = world.Find("waiter")->AddComponent<SelfDestroyer>();
  bool finished = false;
  waiter->StartRoutine(waiter->Wait(&finished));
  engine.StepFrames(5);
  SceneOperation unload = world.UnloadSceneAsync(level);
  engine.StepFrames(1);
  EXPECT_TRUE(unload.IsDone());
  EXPECT_FALSE(waiter);
  EXPECT_EQ(engine.Static<RoutineScheduler>().RunningCount(), 0u);
  // At 60 frames a second 700 frames are about 11.7 s, longer than the 10 s wait: a routine that
  // had survived the unload would have set finished by now.
  engine.StepFrames(700);
  EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace cf
