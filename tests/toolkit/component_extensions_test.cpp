/*
 * Drives the component helpers for delays, waiting and destruction against a small world. Each
 * test gets one object with a bare component, on which the helpers are called. Time moves only
 * through StepFrames, so what happens at the call itself and what needs a frame can be told apart.
 */
#include "toolkit/component_extensions.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/time_manipulation.h"

namespace cf {
namespace {

namespace Extensions = Tools::Extensions::ComponentExtensions;

class Host : public Component {
 public:
  static void Describe(TypeBuilder<Host>& type) { type.Named("Test.Host").Base<Component>(); }
};

// Each member is built from the one before it, so their order must stay.
struct ComponentExtensionsTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  Ref<Host> host = world.CreateObject("host")->AddComponent<Host>();
};

TEST_F(ComponentExtensionsTest, ADelayOfNothingRunsTheActionAtOnce) {
  int calls = 0;
  // No frame is stepped in this test: with a delay of zero or less the action has run before the
  // call returns.
  Extensions::ExecuteWithDelay(*host, 0, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  Extensions::ExecuteWithDelay(*host, -1, [&calls] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(ComponentExtensionsTest, ARealTimeDelayRunsThroughATimeScaleOfZero) {
  // Set before the delays start. The last argument chooses the clock: true counts real time, false
  // game time.
  TimeManipulation::SetTimeScale(0);
  bool real = false, scaled = false;
  Extensions::ExecuteWithDelay(
      *host, 2, [&real] { real = true; }, true);
  Extensions::ExecuteWithDelay(
      *host, 2, [&scaled] { scaled = true; }, false);
  engine.StepFrames(110);  // about 1.83 s
  EXPECT_FALSE(real);
  // Brings the total to 130 frames, about 2.17 s, which is past the delay of 2 s.
  engine.StepFrames(20);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);  // game time stands still
}

TEST_F(ComponentExtensionsTest, WaitRunsTheActionOnceTheConditionHolds) {
  bool ready = false;
  int calls = 0;
  Extensions::Wait(
      *host, [&ready] { return ready; }, [&calls] { ++calls; });
  engine.StepFrames(3);
  EXPECT_EQ(calls, 0);
  ready = true;
  // The condition holds through all three frames, yet the count stays at 1, so the wait ends with
  // its first success.
  engine.StepFrames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(ComponentExtensionsTest, WaitNeverRunsTheActionOnceItsObjectIsDestroyed) {
  bool ready = false;
  int calls = 0;
  Extensions::Wait(
      *host, [&ready] { return ready; }, [&calls] { ++calls; });
  // Destruction is asked before the condition turns true, and both meet in the next frame. The
  // wait must not run its action on the strength of the condition alone.
  world.Destroy(host->Owner());
  ready = true;  // holds in the same frame, before the object goes
  engine.StepFrames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(ComponentExtensionsTest, AComponentCountsAsDestroyedOnceItsDestructionIsAsked) {
  EXPECT_TRUE(Extensions::IsDestroyed(nullptr));
  EXPECT_FALSE(Extensions::IsDestroyed(host));
  Ref<Host> other = world.CreateObject("other")->AddComponent<Host>();
  Extensions::ForceDestroy(*host, other->OwnerRef());
  // True from the request on, without a frame in between. The reference itself is checked for
  // being empty only after the next step.
  EXPECT_TRUE(Extensions::IsDestroyed(other));
  engine.StepFrames(1);
  EXPECT_FALSE(other);
  EXPECT_TRUE(Extensions::IsDestroyed(other));
}

}  // namespace
}  // namespace cf
