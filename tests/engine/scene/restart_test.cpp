#include <gtest/gtest.h>

#include "engine/core/preferences.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

class Counter : public Component {
 public:
  static void Describe(TypeBuilder<Counter>& type) { type.Named("Test.Counter").Base<Component>(); }
  void OnUpdate() override { ++ticks; }
  int ticks = 0;
};

// A restart is a new engine on the same data folder: stored preferences carry over, and nothing
// else does — no object, no static, no callback of the first run.
TEST(Restart, TwoEnginesShareNothingButTheDataFolder) {
  test::TempDir data;
  ObjectId counterOfFirstRun;
  {
    Engine first({.dataFolder = data.Path(), .seed = 3, .echoLog = false});
    World& world = World::Of(first);
    Ref<SceneObject> object = world.CreateObject("counter");
    world.DontDestroyOnLoad(*object);
    counterOfFirstRun = object->AddComponent<Counter>().Id();
    first.Static<Preferences>().SetInt("level", 4);
    first.StepFrames(3);
  }
  Engine second({.dataFolder = data.Path(), .seed = 3, .echoLog = false});
  World& world = World::Of(second);
  EXPECT_EQ(second.Static<Preferences>().GetInt("level"), 4);
  EXPECT_EQ(second.Objects().LiveCount(), 0u);
  EXPECT_EQ(world.SceneCount(), 0u);
  EXPECT_TRUE(world.FindObjectsOfType<Counter>(true).empty());
  EXPECT_EQ(second.Objects().Resolve(counterOfFirstRun), nullptr);
  EXPECT_EQ(second.Time().FrameCount(), 0);
  second.StepFrames(2);
  EXPECT_EQ(second.Static<RoutineScheduler>().RunningCount(), 0u);
}

}  // namespace
}  // namespace cf
