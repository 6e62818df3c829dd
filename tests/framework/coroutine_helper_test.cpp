/*
 * Checks when delayed, periodic and repeated callbacks run, by stepping an engine frame by frame.
 * The fixture's Count and Record make callbacks that write to its own fields, so each test can
 * compare the calls made so far with the frames that have passed.
 */
#include "framework/coroutine_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/register_types.h"

namespace cf {
namespace {

struct CoroutineHelperTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  int calls = 0;
  std::vector<float> progress;

  CoroutineHelperTest() { framework::RegisterTypes(engine.Types()); }
  CoroutineHelper::CoroutineDelegate Count() {
    return [this] { ++calls; };
  }
  CoroutineHelper::RepeatUntilDelegate Record() {
    return [this](float at) { progress.push_back(at); };
  }
};

TEST_F(CoroutineHelperTest, ADelayOfNothingStillWaitsForALaterFrame) {
  CoroutineHelper::ExecuteAfter(Count(), 0);
  EXPECT_EQ(calls, 0);
  engine.StepFrames(1);
  EXPECT_EQ(calls, 1);
  engine.StepFrames(5);
  EXPECT_EQ(calls, 1);
  CoroutineHelper::ExecuteNextFrame(Count());
  EXPECT_EQ(calls, 1);
  engine.StepFrames(1);
  EXPECT_EQ(calls, 2);
}

TEST_F(CoroutineHelperTest, DelaysAndIntervalsRunInRealTime) {
  // In scaled time 1.7 s would take about 4.6 real seconds. The call after 103 frames shows that
  // the scale is ignored.
  engine.Time().SetTimeScale(0.37f);
  CoroutineHelper::ExecuteAfter(Count(), 1.7f);
  engine.StepFrames(100);  // 1.667 real seconds
  EXPECT_EQ(calls, 0);
  engine.StepFrames(3);
  EXPECT_EQ(calls, 1);

  calls = 0;
  RoutineHandle interval = CoroutineHelper::ExecuteWithInterval(Count(), 1);
  EXPECT_EQ(calls, 1);  // during the call
  engine.StepFrames(61);
  EXPECT_EQ(calls, 2);
  engine.StepFrames(61);  // a wait ends at the first frame after its time
  EXPECT_EQ(calls, 3);
  interval.Stop();
  engine.StepFrames(120);
  EXPECT_EQ(calls, 3);
}

TEST_F(CoroutineHelperTest, RepeatsForTheFramesItsDurationMakesAtTheStart) {
  // This step sets the frame time that the counts below use: 0.05 / 0.02 is 2.5, cut to 2 frames.
  engine.Step(0.02);
  EXPECT_EQ(CoroutineHelper::GetFramesCount(0.05f), 2);
  // 0.1 s makes 5 frames of 0.02 s, so progress grows by 0.2, with 0 reported during the call.
  CoroutineHelper::RepeatUntil(Record(), 0.1f);
  EXPECT_EQ(progress, (std::vector<float>{0}));
  for (int i = 0; i < 5; ++i) engine.Step(1.0 / 30);  // later frame times change nothing
  EXPECT_EQ(progress, (std::vector<float>{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}));
  engine.Step(0.02);
  EXPECT_EQ(progress.size(), 6u);

  progress.clear();
  CoroutineHelper::RepeatUntil(Record(), 0.001f);  // under a frame: 1 at once
  EXPECT_EQ(progress, (std::vector<float>{1}));
}

TEST_F(CoroutineHelperTest, ATimeScaleOfZeroCountsFramesAsAtSixtyASecond) {
  engine.Time().SetTimeScale(0);
  engine.StepFrames(1);
  EXPECT_EQ(CoroutineHelper::GetFramesCount(0.5f), 30);
  // 0.05 s at 60 frames a second is 3 frames, hence the thirds.
  CoroutineHelper::RepeatUntil(Record(), 0.05f);
  engine.StepFrames(3);
  EXPECT_EQ(progress, (std::vector<float>{0, 1.0f / 3, 2.0f / 3, 1}));
}

}  // namespace
}  // namespace cf
