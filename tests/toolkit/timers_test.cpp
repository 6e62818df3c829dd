#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "toolkit/game_timer.h"
#include "toolkit/time_manipulation.h"

namespace cf {
namespace {

struct TimersTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  double Realtime() { return engine.Time().RealtimeSinceStartup(); }
};

TEST_F(TimersTest, TheTimeScaleScalesTheFixedStep) {
  const struct {
    float scale, fixedStep;
  } cases[] = {{0.37f, 0.0074f}, {1, 0.02f}, {0, 0}, {2, 0.04f}};
  for (auto [scale, fixedStep] : cases) {
    TimeManipulation::SetTimeScale(scale);
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), scale);
    EXPECT_FLOAT_EQ(engine.Time().FixedDeltaTime(), fixedStep);
  }
}

TEST_F(TimersTest, ThePlayTimerLeavesOutEveryStretchWithoutFocus) {
  engine.Step(1);
  EXPECT_NEAR(GameTimer::GetTime(), 1, 1e-4);  // starts the timer
  engine.Step(99);
  world.SetFocus(false);  // at 100 s
  engine.Step(30);
  world.SetFocus(true);  // at 130 s
  EXPECT_NEAR(GameTimer::GetTime(), Realtime() - 30, 1e-3);
  engine.StepFrames(60, 1);
  EXPECT_NEAR(GameTimer::GetTime(), Realtime() - 30, 1e-3);
  world.SetFocus(false);
  engine.Step(5);
  world.SetFocus(true);
  EXPECT_NEAR(GameTimer::GetTime(), Realtime() - 35, 1e-3);
}

TEST_F(TimersTest, ThePlayTimerIgnoresAGainOfFocusWithNoLossBeforeIt) {
  world.SetFocus(false);  // before the timer starts: it never hears of this loss
  engine.Step(40);
  EXPECT_NEAR(GameTimer::GetTime(), 40, 1e-4);
  world.SetFocus(true);
  EXPECT_NEAR(GameTimer::GetTime(), 40, 1e-4);
}

}  // namespace
}  // namespace cf
