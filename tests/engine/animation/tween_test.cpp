/*
 * Steps an engine frame by frame and checks what running tweens do to the dials they drive. A test
 * makes dials, starts tweens on them, chains settings onto the returned handle before stepping,
 * then compares values, write counts and the order of callbacks. Thirty frames of 1/60 s make half
 * a second, so the frame counts translate directly into progress. Callbacks and later calls share
 * the same handles, and an ended tween leaves its handle usable but inert.
 */
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "tween_fixture.h"

namespace cf::test {
namespace {

using Tweens = TweenTest;

TEST_F(Tweens, LandExactlyOnTheirEndOnTheFrameTheirTimeIsUpAndCompleteOnce) {
  Dial& dial = MakeDial();
  int completed = 0;
  TweenHandle tween = Move(dial, 10, 1).OnComplete([&] { ++completed; });
  engine.StepFrames(30);
  // The tolerance covers the summed frame times; the end value further down is compared exactly,
  // so landing must yield the end itself and not a rounded neighbour.
  EXPECT_NEAR(dial.value, 7.5f, 1e-3f);  // quadratic out by default: 1 - (1 - 0.5)²
  engine.StepFrames(29);
  EXPECT_LT(dial.value, 10);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completed, 0);
  engine.Step(1.0 / 60);
  EXPECT_EQ(dial.value, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
  engine.StepFrames(5);
  EXPECT_EQ(completed, 1);
  // One write for each running frame, 30 + 29 + 1 = 60; the five frames after completion add none.
  EXPECT_EQ(dial.writes, 60);
}

TEST_F(Tweens, OfNoDurationCompleteOnTheirFirstFrame) {
  Dial& dial = MakeDial();
  int completed = 0;
  // Elapsed time divided by this duration would be a division by zero, so an instant tween still
  // has to reach its end and report it on one ordinary frame.
  Move(dial, 3, 0).OnComplete([&] { ++completed; });
  engine.Step(1.0 / 60);
  EXPECT_EQ(dial.value, 3);
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, InScaledTimeStopAtTimeScaleZeroWhileRealTimeOnesGoOn) {
  Dial& scaled = MakeDial();
  Dial& real = MakeDial();
  Move(scaled, 1, 1).SetEase(Ease::Linear);
  Move(real, 1, 1).SetEase(Ease::Linear).SetRealTime();
  engine.Time().SetTimeScale(0);
  engine.StepFrames(30);
  EXPECT_EQ(scaled.value, 0);
  EXPECT_NEAR(real.value, 0.5f, 1e-4f);
  engine.Time().SetTimeScale(0.5f);
  // At scale 0.5 these 30 frames are 0.25 s of scaled time, which is where the linear scaled dial
  // stands. The real-time tween has now had 60 unscaled frames, its whole second.
  engine.StepFrames(30);
  EXPECT_NEAR(scaled.value, 0.25f, 1e-4f);
  EXPECT_EQ(real.value, 1);
}

TEST_F(Tweens, WaitOutTheirDelayAndReadTheirStartWhenTheyStart) {
  Dial& dial = MakeDial();
  bool started = false;
  TweenHandle tween =
      Move(dial, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { started = true; });
  engine.StepFrames(20);
  EXPECT_FALSE(started);
  EXPECT_EQ(dial.writes, 0);
  // Elapsed time excludes the delay: after 20 of its 30 frames it still reads 0.
  EXPECT_EQ(tween.Elapsed(), 0);
  dial.value = 6;  // moved by something else during the delay
  // Frames 21 to 60: ten finish the delay and thirty run the tween. Starting from 6 gives 6 + (10
  // - 6) · 0.5 = 8; a start value read when the tween was made would give 5.
  engine.StepFrames(40);
  EXPECT_TRUE(started);
  EXPECT_NEAR(dial.value, 8, 1e-3f);  // from 6, half way
  EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
  engine.StepFrames(29);
  EXPECT_TRUE(tween.IsActive());
  engine.Step(1.0 / 60);
  EXPECT_EQ(dial.value, 10);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweens, LoopByRestartingOrGoingBackAndForth) {
  // Loops count passes, and a pass of 0.5 s takes 30 frames. Two yoyo passes end back at 0 and
  // three end at 1. The endless yoyo at 6000 frames has done 200 passes, an even number, so it is
  // at 0; the endless restart at 6015 is 15 frames into a pass, so at 0.5.
  const struct {
    LoopType type;
    int loops;
    int frames;
    float value;
  } cases[] = {
      {LoopType::Yoyo, 2, 15, 0.5f},    {LoopType::Yoyo, 2, 45, 0.5f},
      {LoopType::Yoyo, 2, 60, 0.0f},    {LoopType::Yoyo, 3, 90, 1.0f},
      {LoopType::Restart, 3, 45, 0.5f}, {LoopType::Restart, 3, 90, 1.0f},
      {LoopType::Yoyo, -1, 6000, 0.0f}, {LoopType::Restart, -1, 6015, 0.5f},
  };
  for (auto [type, loops, frames, value] : cases) {
    Dial& dial = MakeDial();
    int completed = 0;
    TweenHandle tween =
        Move(dial, 1, 0.5f).SetEase(Ease::Linear).SetLoops(loops, type).OnComplete([&] {
          ++completed;
        });
    engine.StepFrames(frames);
    EXPECT_NEAR(dial.value, value, 1e-3f) << int(type) << " " << loops << " " << frames;
    EXPECT_EQ(tween.IsActive(), loops < 0 || frames < 30 * loops);
    // A plain kill does not complete, so an unfinished tween keeps its count at 0, and on a
    // finished one it changes nothing. It also ends the endless tweens before the local counter
    // they capture goes out of scope.
    tween.Kill();
    EXPECT_EQ(completed, loops > 0 && frames >= 30 * loops ? 1 : 0);
  }
}

TEST_F(Tweens, EndlessOnesCompleteAtTheEndOfTheirPass) {
  Dial& dial = MakeDial();
  TweenHandle tween = Move(dial, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
  engine.StepFrames(40);  // in the second, backward pass
  // An endless tween has no last pass to jump to, so the current one decides: the pass from frame
  // 30 to 60 runs back toward 0.
  tween.Complete();
  EXPECT_EQ(dial.value, 0);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweens, StartFromTheGivenValueOrMoveByIt) {
  Dial& from = MakeDial();
  Dial& by = MakeDial();
  from.value = by.value = 4;
  // The given 10 becomes the start and the dial's own 4 the end, so the dial jumps first and then
  // returns.
  Move(from, 10, 1).From();
  Move(by, 3, 1).SetRelative();
  engine.Step(1.0 / 60);
  // One frame of the default ease covers 1 - (59/60)² ≈ 0.033 of the way from 10 to 4, leaving the
  // dial near 9.8.
  EXPECT_NEAR(from.value, 10, 0.5f);
  engine.StepFrames(60);
  EXPECT_EQ(from.value, 4);
  EXPECT_EQ(by.value, 7);
}

TEST_F(Tweens, MoveVectorsAndTurnRotationsAlongTheShorterArc) {
  Dial& dial = MakeDial();
  MovePosition(dial, {2, -4, 6}, 1).SetEase(Ease::Linear);
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The rotation goes through the getter and setter directly and shares its target with the
  // position tween, so both run side by side on one dial.
  tweens
      .To(
          dial.Id(), [&] { return dial.rotation; }, [&](glm::quat q) { dial.rotation = q; },
          quarter, 1)
      .SetEase(Ease::Linear);
  engine.StepFrames(30);
  EXPECT_NEAR(glm::length(dial.position - glm::vec3(1, -2, 3)), 0, 1e-3f);
  // Half of the 90 degree turn. The axis is checked as well, because the angle alone would also
  // fit a turn about another axis.
  EXPECT_NEAR(glm::degrees(glm::angle(dial.rotation)), 45, 0.1f);
  EXPECT_NEAR(glm::length(glm::axis(dial.rotation) - glm::vec3(0, 1, 0)), 0, 1e-3f);
  engine.StepFrames(30);
  EXPECT_EQ(dial.position, glm::vec3(2, -4, 6));
  EXPECT_EQ(dial.rotation, quarter);
}

TEST_F(Tweens, KillStopsWhereTheyStandAndKillWithCompleteEndsAtTheEnd) {
  Dial& stopped = MakeDial();
  Dial& finished = MakeDial();
  // Chained calls act on the tween behind the handle, so the copy returned here refers to the one
  // that got the callbacks. The name is captured by value because the callbacks run after this
  // call has returned.
  auto track = [&](TweenHandle tween, std::string name) {
    tween.OnComplete([this, name] { events.push_back(name + " completed"); }).OnKill([this, name] {
      events.push_back(name + " killed");
    });
    return tween;
  };
  TweenHandle first = track(Move(stopped, 10, 1), "first");
  TweenHandle second = track(Move(finished, 10, 1), "second");
  engine.StepFrames(30);
  first.Kill();
  // Killing with completion first puts the dial at its end, then reports completion and then the
  // kill. The plain kill above reports only the kill.
  second.Kill(true);
  EXPECT_NEAR(stopped.value, 7.5f, 1e-3f);
  EXPECT_EQ(finished.value, 10);
  EXPECT_EQ(events,
            (std::vector<std::string>{"first killed", "second completed", "second killed"}));
  // Handles to ended tweens do nothing.
  first.SetEase(Ease::InBack).SetLoops(3).Pause().Play().Kill(true);
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(first.Elapsed(), 0);
  EXPECT_FALSE(TweenHandle().IsActive());
  TweenHandle().Complete();
  // Enough frames to carry the stopped dial on to 10 if one of the calls on its ended handle had
  // revived the tween.
  engine.StepFrames(60);
  EXPECT_NEAR(stopped.value, 7.5f, 1e-3f);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(Tweens, PauseHoldsThemWhereTheyAre) {
  Dial& dial = MakeDial();
  TweenHandle tween = Move(dial, 1, 1).SetEase(Ease::Linear);
  engine.StepFrames(15);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  // Longer than the whole tween, so one that kept counting time while paused would have finished.
  // After Play it goes on from 15 frames to 30.
  engine.StepFrames(100);
  EXPECT_NEAR(dial.value, 0.25f, 1e-4f);
  tween.Play();
  engine.StepFrames(15);
  EXPECT_NEAR(dial.value, 0.5f, 1e-4f);
}

TEST_F(Tweens, EndSilentlyWithTheirTargetWithoutTouchingIt) {
  Dial& doomed = MakeDial();
  Dial& killer = MakeDial();
  Dial& other = MakeDial();
  // The id is copied now because the reference must not be used once the dial has been removed,
  // while the counts are still asked for afterwards.
  const ObjectId doomedId = doomed.Id();
  int callbacks = 0;
  Move(doomed, 1, 1).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  MovePosition(doomed, glm::vec3(1), 1);
  // Made first, so it runs first: it removes the next tween's target in the same frame.
  Move(killer, 1, 1).OnUpdate([&] {
    // The removal happens while the frame's tweens are being run, so the next tween has to find
    // its target gone at its own turn and not rely on a check made when the frame began.
    if (engine.Time().FrameCount() == 11) engine.Objects().Remove(other.Id());
  });
  Move(other, 1, 1);
  EXPECT_EQ(tweens.Count(doomedId), 2u);
  engine.StepFrames(10);
  engine.Objects().Remove(doomedId);
  engine.StepFrames(60);  // under the address sanitizer, a write to a removed dial fails here
  EXPECT_EQ(tweens.Count(doomedId), 0u);
  // Losing the target calls neither OnComplete nor OnKill, unlike an explicit kill.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(killer.value, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, KillAllEndsEveryTweenOfOneTarget) {
  Dial& dial = MakeDial();
  Dial& other = MakeDial();
  Move(dial, 1, 1);
  MovePosition(dial, glm::vec3(4), 1);
  Move(other, 1, 1);
  engine.StepFrames(30);
  // Passing true completes both tweens half way through, which puts each value exactly at its end;
  // the tween of the other dial runs on.
  tweens.KillAll(dial.Id(), true);
  EXPECT_EQ(dial.value, 1);
  EXPECT_EQ(dial.position, glm::vec3(4));
  EXPECT_EQ(tweens.Count(dial.Id()), 0u);
  EXPECT_EQ(tweens.Count(other.Id()), 1u);
}

TEST_F(Tweens, MayKillThemselvesAndOthersAndMakeNewOnesInTheirCallbacks) {
  Dial& a = MakeDial();
  Dial& b = MakeDial();
  Dial& c = MakeDial();
  // Declared ahead of the callbacks that capture them by reference; they are assigned before the
  // first frame runs those callbacks.
  TweenHandle first, second, made;
  first = Move(a, 1, 1).OnUpdate([&] {
    // OnKill runs inside Kill, so both kill events precede the one pushed at the end of this
    // callback. The callback must stay alive to its end even though its own tween has just been
    // killed.
    first.Kill();
    second.Kill();
    made = Move(c, 1, 1).OnStart([&] { events.push_back("made started"); });
    events.push_back("first updated");
  });
  first.OnKill([&] { events.push_back("first killed"); });
  second = Move(b, 1, 1).OnKill([&] { events.push_back("second killed"); });
  engine.Step(1.0 / 60);
  EXPECT_EQ(events, (std::vector<std::string>{"first killed", "second killed", "first updated"}));
  // The second tween was killed before its turn in this frame, so it does not write at all.
  EXPECT_EQ(b.writes, 0);
  EXPECT_EQ(c.writes, 0);  // made during the frame: starts on the next
  engine.Step(1.0 / 60);
  EXPECT_EQ(events.back(), "made started");
  EXPECT_EQ(c.writes, 1);
  EXPECT_EQ(a.writes, 1);
}

TEST_F(Tweens, KilledFromTheirOwnOnCompleteCallOnKillOnce) {
  Dial& dial = MakeDial();
  TweenHandle tween;
  int kills = 0;
  // With no duration the tween completes on the first frame, so the kill arrives while it is
  // already ending. The two must not add up to two OnKill calls.
  tween = Move(dial, 1, 0).OnComplete([&] { tween.Kill(); }).OnKill([&] { ++kills; });
  engine.StepFrames(2);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, ThatThrowAreLoggedAndKilledWhileTheFrameGoesOn) {
  Dial& broken = MakeDial();
  Dial& healthy = MakeDial();
  std::vector<LogEntry> errors;
  engine.Logger().AddListener(this, [&](const LogEntry& entry) {
    if (entry.level == LogLevel::Error) errors.push_back(entry);
  });
  broken.SetName("broken dial");
  tweens.To(
      broken.Id(), [] { return 0.0f; },
      [&](float value) {
        // The throw precedes the write, so the dial keeps its last value of at most 0.5. The ease
        // passes 0.5 on frame 18 (1 - 0.7² = 0.51), ahead of the healthy tween's completion on
        // frame 30, which fixes the order of the two errors.
        if (value > 0.5f) throw std::runtime_error("overheated");
        broken.value = value;
      },
      1.0f, 1);
  Move(healthy, 1, 0.5f).OnComplete([] { throw std::logic_error("late"); });
  engine.StepFrames(60);
  EXPECT_EQ(healthy.value, 1);
  EXPECT_LE(broken.value, 0.5f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].message.find("overheated"), std::string::npos);
  // The entry names the target object, which is how a reader of the log finds the tween at fault.
  EXPECT_EQ(errors[0].stackTrace, "broken dial");
  EXPECT_NE(errors[1].message.find("late"), std::string::npos);
  engine.Logger().RemoveListeners(this);
}

TEST_F(Tweens, NeedATarget) {
  // A tween ends with its target, so one without a target is refused at the call itself, not on a
  // later frame.
  EXPECT_THROW(tweens.To(
                   ObjectId{}, [] { return 0.0f; }, [](float) {}, 1.0f, 1),
               std::invalid_argument);
}

}  // namespace
}  // namespace cf::test
