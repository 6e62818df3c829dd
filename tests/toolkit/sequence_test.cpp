/*
 * Checks timed chains of steps, and the retry helper with growing delays, against game time. A
 * Sequence is filled with actions, delays and conditions, then run once or repeatedly by a routine
 * on MainThreadExecutor, which moves on as frames are stepped. Tests note the time or frame of
 * each call and compare it with hand-computed values, allowing for the frame that an action itself
 * takes. Warnings are gathered because misuse, such as running a chain twice, is logged and not
 * thrown.
 */
#include "toolkit/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/exponential_back_off.h"
#include "toolkit/main_thread_executor.h"

namespace cf {
namespace {

constexpr double kFrame = 1.0 / 60;

struct SequenceTest : ::testing::Test {
  SequenceTest() {
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
    });
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  std::vector<std::string> warnings;

  float Now() { return engine.Time().Time(); }
  /// Steps 60 frames a second until `seconds` more of game time have passed.
  void Advance(double seconds) {
    // The small allowance absorbs rounding in the summed frame times; without it the loop could
    // take one frame too many.
    const double until = engine.Time().Time() + seconds - 1e-6;
    while (engine.Time().Time() < until) engine.Step(kFrame);
  }
  /// Notes the game time of each call.
  std::function<void()> Stamp(std::vector<float>& times) {
    // Keeps a reference to the list, so the list must live for as long as the callback can run.
    return [this, &times] { times.push_back(Now()); };
  }
};

TEST_F(SequenceTest, StepsRunInTurnAndTheChainEnds) {
  std::vector<float> a, b;
  Sequence::Create().AddAction(Stamp(a)).AddDelay(1).AddAction(Stamp(b)).Run(0);
  ASSERT_EQ(a.size(), 1u);  // the first step runs at once
  EXPECT_EQ(a[0], 0);
  Advance(0.9);
  EXPECT_TRUE(b.empty());
  // Brings the total to 1.2 s, past the one second of delay and the frame of the first action.
  Advance(0.3);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0], 1 + kFrame, 2 * kFrame);  // one frame after the action, then one second

  Ref<MainThreadExecutor> executor = MainThreadExecutor::Instance();
  ASSERT_TRUE(executor);
  EXPECT_TRUE(executor->Owner().IsHidden());  // a sequence alone makes a hidden executor
  engine.StepFrames(2);
  EXPECT_EQ(a.size(), 1u);
}

TEST_F(SequenceTest, RepeatsPauseBetweenPassesButNotAfterTheLast) {
  std::vector<float> passes;
  Sequence sequence = Sequence::Create();
  // Three passes, a first delay of 0.5 s and a pause of 2 s. They fall near 0.50, 2.52 and 4.53 s,
  // so the 8 s stepped below would show a fourth pass if there were one.
  sequence.AddAction(Stamp(passes)).RunRepeat(3, 0.5f, 2);
  EXPECT_TRUE(sequence.IsRunning());
  Advance(8);
  ASSERT_EQ(passes.size(), 3u);
  // Each pass takes the action's frame; the pause starts after it.
  EXPECT_NEAR(passes[0], 0.5, 1.5 * kFrame);
  EXPECT_NEAR(passes[1] - passes[0], 2 + kFrame, 1.5 * kFrame);
  EXPECT_NEAR(passes[2] - passes[1], 2 + kFrame, 1.5 * kFrame);
  EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(SequenceTest, NoRepeatsAndOneRepeatBothRunOnePass) {
  // A count of zero does not mean no pass: it behaves like one. The pause of 5 s must not hold the
  // chain open after that single pass.
  for (int repeats : {0, 1}) {
    int calls = 0;
    Sequence sequence = Sequence::Create();
    sequence.AddAction([&calls] { ++calls; }).RunRepeat(repeats, 0, 5);
    engine.StepFrames(3);
    EXPECT_EQ(calls, 1) << repeats;
    EXPECT_FALSE(sequence.IsRunning()) << repeats;
  }
}

TEST_F(SequenceTest, AnEndlessChainRunsOncePerFrameUntilStoppedAfterItsPass) {
  int calls = 0;
  Sequence sequence = Sequence::Create();
  // A negative count repeats without end. The action takes a frame per pass, so a chain with no
  // pause still yields between passes.
  sequence.AddAction([&calls] { ++calls; }).RunRepeat(-1, 0, 0);
  engine.StepFrames(5);
  // One call inside RunRepeat and one in each of the five frames.
  EXPECT_EQ(calls, 6);
  sequence.Stop();
  EXPECT_TRUE(sequence.IsRunning());  // the pass in progress completes first
  engine.StepFrames(5);
  EXPECT_EQ(calls, 6);
  EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(SequenceTest, StopNowLetsTheWaitFinishAndRunsNoLaterStep) {
  int calls = 0;
  Sequence sequence = Sequence::Create();
  // Stopped at 0.5 s, the chain still sits out its delay: at 0.9 s it is running, and at 1.1 s it
  // has ended without reaching the action.
  sequence.AddDelay(1).AddAction([&calls] { ++calls; }).Run();
  Advance(0.5);
  sequence.StopNow();
  Advance(0.4);
  EXPECT_TRUE(sequence.IsRunning());
  Advance(0.2);
  EXPECT_FALSE(sequence.IsRunning());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SequenceTest, RunningTwiceOrStoppingWhatIsNotRunningWarns) {
  int calls = 0;
  Sequence sequence = Sequence::Create();
  // The delay keeps the chain alive, so the second Run below meets one that is still running.
  sequence.AddAction([&calls] { ++calls; }).AddDelay(1);
  sequence.Stop();
  sequence.StopNow();
  sequence.Run();
  sequence.Run();
  // The first Run calls the action at once; the second adds no call, just the last of the three
  // warnings.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(warnings, (std::vector<std::string>{"[drune]: Sequence is not Running",
                                                "[sequence]: Sequence is not Running",
                                                "[drune]: Sequence is already Running"}));
}

TEST_F(SequenceTest, AChainStoppedFromOutsideStaysMarkedRunning) {
  Sequence sequence = Sequence::Create();
  sequence.AddDelay(1).Run();
  // Ends the routine from outside, so the chain never gets to its own end, where the running mark
  // would be cleared. A later Run is therefore refused with a warning, even after 2 s.
  MainThreadExecutor::StopAllCoroutine();
  Advance(2);
  EXPECT_TRUE(sequence.IsRunning());
  sequence.Run();
  EXPECT_EQ(warnings, (std::vector<std::string>{"[drune]: Sequence is already Running"}));
}

TEST_F(SequenceTest, FrameDelaysWaitForConditionsAndStepsAddedWhileRunningTakePart) {
  std::vector<int64_t> frames;
  auto note = [&] { frames.push_back(engine.Time().FrameCount()); };
  bool open = false;
  Sequence sequence = Sequence::Create();
  sequence.AddAction(note).AddFrameDelay(3).AddAction(note).AddFrameDelay(0).AddAction(note);
  sequence.WaitUntil([&open] { return open; }).Run();
  // Added after Run, yet it takes part because the chain has not reached its end. It comes after
  // the condition and so waits for `open`.
  sequence.AddAction(note);
  engine.StepFrames(10);
  // The first action at frame 0, three frames (after its own) later the second, the third one
  // frame after that: a delay of no frames waits none.
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 4, 5}));
  open = true;
  engine.StepFrames(2);
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_FALSE(sequence.IsRunning());
}

// Counts when its body runs, not when it is called, and then lasts one frame. A routine object
// that has finished has nothing left to run.
Routine CountOnce(int* runs) {
  ++*runs;
  co_await NextFrame();
}

TEST_F(SequenceTest, ARoutineObjectRunsOnceAcrossPassesAndAFactoryEveryPass) {
  int once = 0, each = 0;
  // Passes the routine itself, which the first pass uses up; the next line passes a factory, which
  // makes a new routine for each of its three passes.
  Sequence::RunRepeat(CountOnce(&once), 3, 0, 0);
  Sequence::RunRepeat([&each] { return CountOnce(&each); }, 3, 0, 0);
  Sequence::Run([&each] { each += 10; }, 0.5f);
  engine.StepFrames(60);
  EXPECT_EQ(once, 1);
  // Three from the factory's passes and ten from the single delayed action.
  EXPECT_EQ(each, 13);
}

TEST_F(SequenceTest, ExponentialBackOffRetriesLaterAndLaterUntilItsMaximum) {
  std::vector<std::pair<int, float>> attempts;
  // First delay 1 s, factor 2, at most 3 attempts. Start calls attempt 0 at once, and the failures
  // that follow wait 1 s and then 2 s.
  ExponentialBackOff backOff([&](int index) { attempts.emplace_back(index, Now()); }, 1, 2, 3);
  EXPECT_FALSE(backOff.IsPending());
  backOff.Start();
  EXPECT_TRUE(backOff.IsPending());
  backOff.Failed();
  Advance(1.5);
  // The delay counts from the report of failure, not from the attempt before it, so the time is
  // noted here: near 1.5 s, which puts the last attempt near 3.5 s.
  const float secondFailure = Now();
  backOff.Failed();
  Advance(2.5);
  ASSERT_EQ(attempts.size(), 3u);
  EXPECT_EQ(attempts[0], (std::pair<int, float>{0, 0}));
  EXPECT_EQ(attempts[1].first, 1);
  EXPECT_NEAR(attempts[1].second, 1, 2 * kFrame);
  EXPECT_EQ(attempts[2].first, 2);
  EXPECT_NEAR(attempts[2].second - secondFailure, 2, 2 * kFrame);
  // The third failure uses up the maximum, so no retry is queued and the ten seconds below bring
  // no further attempt.
  backOff.Failed();
  EXPECT_TRUE(backOff.HasFailed());
  Advance(10);
  EXPECT_EQ(attempts.size(), 3u);
}

TEST_F(SequenceTest, ABackOffWithoutMaximumNeverFailsAndSuccessKeepsTheIndex) {
  int attempts = 0;
  // A maximum of -1 means no limit.
  ExponentialBackOff backOff([&attempts](int) { ++attempts; }, 0.5f, 3, -1);
  backOff.Start();
  for (int i = 0; i < 5; ++i) backOff.Failed();  // each replaces the pending retry
  EXPECT_FALSE(backOff.HasFailed());
  EXPECT_EQ(backOff.RepetitionIndex(), 5);
  // Five failures multiply the delay by 3 five times: 3^5 = 243, so 121.5 s would be next.
  EXPECT_FLOAT_EQ(backOff.CurrentDelay(), 0.5f * 243);
  backOff.Succeded();
  EXPECT_TRUE(backOff.HasSucceded());
  EXPECT_EQ(backOff.RepetitionIndex(), 5);
  EXPECT_FLOAT_EQ(backOff.CurrentDelay(), 0.5f);
  // Success resets the delay but does not withdraw the retry still pending. The fifth failure
  // queued it with the delay before its own increase, 0.5 x 81 = 40.5 s, so it falls within these
  // 100 s.
  Advance(100);
  EXPECT_EQ(attempts, 2);  // the start and the last retry; the earlier retries were replaced
}

}  // namespace
}  // namespace cf
