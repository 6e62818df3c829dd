/*
 * Checks shakes, tweens and rotation by stepping the engine a known number of frames. A frame is
 * 1/60 s, so 60 frames make one second and durations can be turned into frame counts. MakeShaker
 * counts end events in the fixture's ends, which tells a shake that ran out from one that was
 * cleared. The tween tests look at where a value stands after its duration, because in-house
 * tweens stop just short of their target.
 */
#include "framework/shaker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/register_types.h"
#include "framework/register_types.h"
#include "framework/tween_components.h"
#include "framework/tween_helper.h"

namespace cf {
namespace {

struct ShakerTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  int ends = 0;

  ShakerTest() {
    render::RegisterTypes(engine.Types());
    framework::RegisterTypes(engine.Types());
  }
  Ref<Shaker> MakeShaker(Ref<Transform> target) {
    Ref<Shaker> shaker = world.CreateObject("Shaker")->AddComponent<Shaker>();
    shaker->toShake = target;
    // The counter is shared by all shakers a test makes through this helper, so it cannot tell
    // which of them ended.
    shaker->endShakeEvent.Add(this, [this] { ++ends; });
    return shaker;
  }
  Ref<Transform> Placed(const std::string& name, glm::vec3 at) {
    Ref<Transform> transform = world.CreateObject(name)->TransformRef();
    transform->SetLocalPosition(at);
    return transform;
  }
};

TEST_F(ShakerTest, AShakeOfThreeMakesSevenMovesAndEndsWhereItBegan) {
  const glm::vec3 start{1, 2, 3};
  Ref<Transform> target = Placed("Target", start);
  // A shake of n makes 2n + 1 moves, here 7. The wait of 0.016 is just under one frame, so one
  // move falls on each frame.
  MakeShaker(target)->StartShake(3, 0.1f, 0.016f);
  bool moved = false;
  for (int frame = 1; frame <= 6; ++frame) {
    engine.StepFrames(1);
    moved = moved || target->LocalPosition() != start;
    EXPECT_EQ(target->LocalPosition().y, 2) << frame;  // the default direction is horizontal
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(ends, 0);
  engine.StepFrames(1);  // the seventh wait
  EXPECT_EQ(ends, 1);
  // The extra frames show that the end is raised once and that the target stays at its start.
  engine.StepFrames(10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(target->LocalPosition(), start);
}

TEST_F(ShakerTest, AFixedAngleOfZeroPushesToOneSideOnly) {
  Ref<Transform> target = Placed("Target", {0, 0, 0});
  Ref<Shaker> shaker = MakeShaker(target);
  // Angle 0 lies along x, so z must stay 0 and x must never go negative. The 5 moves of a shake of
  // 2 fit into the 8 frames.
  shaker->angle = 0;
  shaker->StartShake(2, 1, 0.016f);
  float farthest = 0;
  for (int frame = 0; frame < 8; ++frame) {
    engine.StepFrames(1);
    const glm::vec3 at = target->LocalPosition();
    EXPECT_GE(at.x, 0);
    EXPECT_EQ(at.z, 0);
    farthest = std::max(farthest, at.x);
  }
  EXPECT_FLOAT_EQ(farthest, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(ShakerTest, ClearingPutsTheTransformBackWithoutTheEndEvent) {
  Ref<Transform> target = Placed("Target", {5, 0, 0});
  Ref<Shaker> shaker = MakeShaker(target);
  shaker->ClearShake();  // before any shake: nothing
  // Moved by hand after the shaker was made: the shake must return to where the target stood when
  // it started, 6, and not to the earlier 5.
  target->SetLocalPosition({6, 0, 0});
  EXPECT_EQ(target->LocalPosition(), glm::vec3(6, 0, 0));
  // The wait of 0.05 covers about three frames and a shake of 5 has 11 moves, so after 4 frames it
  // is still running. The 60 frames later on would be enough for it to end, had it not been
  // cleared.
  shaker->StartShake(5, 1, 0.05f);
  engine.StepFrames(4);
  shaker->ClearShake();
  EXPECT_EQ(target->LocalPosition(), glm::vec3(6, 0, 0));
  engine.StepFrames(60);
  EXPECT_EQ(ends, 0);

  MakeShaker(nullptr)->StartShake(3, 1, 0.016f);  // nothing to shake: it ends at once, silently
  engine.StepFrames(30);
  EXPECT_EQ(ends, 0);
}

TEST_F(ShakerTest, TheScreenShakerShakesTheMainCamerasRig) {
  Ref<Transform> rig = Placed("Rig", {0, 10, 0});
  // The camera is a child of the rig, and the shaker has to move the parent rather than the camera
  // itself.
  Ref<SceneObject> eye = world.CreateObject("Camera", rig);
  eye->SetTag("MainCamera");
  Ref<Camera> camera = eye->AddComponent<Camera>();
  ScreenShaker& screen = *ScreenShaker::Instance();
  EXPECT_EQ(screen.Camera(), camera);
  ASSERT_TRUE(screen.GetShaker());
  EXPECT_EQ(screen.GetShaker()->toShake, rig);
}

TEST_F(ShakerTest, TheTransformsShakerShakesEachEntry) {
  Ref<Transform> a = Placed("A", {0, 0, 0}), b = Placed("B", {0, 0, 0});
  Ref<TransformsShaker> shakers;
  {
    World::Batch batch(world);
    shakers = world.CreateObject("Shakers")->AddComponent<TransformsShaker>();
    shakers->transforms = {TransformShaker{a}, TransformShaker{b}};
    // A count of 1 gives 2 * 1 + 1 = 3 moves, while the first entry keeps its default and makes 7.
    shakers->transforms[1].repeatCount = 1;
  }
  shakers->StartShake();
  int endsA = 0, endsB = 0;
  shakers->transforms[0].GetShaker()->endShakeEvent.Add(this, [&] { ++endsA; });
  shakers->transforms[1].GetShaker()->endShakeEvent.Add(this, [&] { ++endsB; });
  engine.StepFrames(3);
  EXPECT_EQ(endsB, 1);  // 3 moves
  EXPECT_EQ(endsA, 0);  // 7 moves
  // 3 + 4 = 7 frames, the first entry's last move.
  engine.StepFrames(4);
  EXPECT_EQ(endsA, 1);
}

TEST_F(ShakerTest, ABumpGoesOutAndBackOnTheLocalScale) {
  Ref<Transform> target = world.CreateObject("Bumped")->TransformRef();
  target->SetLocalScale(glm::vec3(2));
  TweenHelper::BumpTween(*target, 1.2f);
  // The peak comes at 0.03 s, 2 * 1.2 = 2.4, and by 0.1 s the scale is back at 2.
  engine.Step(0.03);
  EXPECT_NEAR(target->LocalScale().x, 2.4f, 1e-4);
  engine.Step(0.07);
  EXPECT_NEAR(target->LocalScale().y, 2.0f, 1e-4);
  // The third argument replaces the current scale as the base: 1.0 * 3 peaks at 3, although the
  // target stands at 2.
  TweenHelper::BumpTween(*target, 1.0f, 3);
  engine.Step(0.03);
  EXPECT_NEAR(target->LocalScale().z, 3.0f, 1e-4);
}

TEST_F(ShakerTest, ATweenWithoutDurationFinishesAtItsFirstUpdateWithoutWriting) {
  Ref<SceneObject> object = world.CreateObject("Tweened");
  Ref<ScaleTween> tween = object->AddComponent<ScaleTween>();
  ScaleTweenParams params;
  params.target = object->TransformRef();
  params.scaleTo = glm::vec3(5);
  tween->Init(params);
  int finished = 0;
  // Subscribing after Init is in time, because the tween finishes at an update and not inside
  // Init.
  tween->onTweenFinished.Add(this, [&](Tween&) { ++finished; });
  engine.StepFrames(2);
  EXPECT_EQ(finished, 1);
  // The reference turns false once the tween has finished, so it must not be used after that.
  EXPECT_FALSE(tween);
  EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(1));
}

TEST_F(ShakerTest, AnInHouseTweenStopsShortOfItsLastValue) {
  Ref<SceneObject> object = world.CreateObject("Tweened");
  ScaleTweenParams params;
  params.duration = 0.5f;
  params.target = object->TransformRef();
  params.scaleTo = glm::vec3(3);
  object->AddComponent<ScaleTween>()->Init(params);
  // The tween lasts 30 of these 60 frames, so it is long over, and the scale still has not reached
  // 3.
  engine.StepFrames(60);
  const float reached = object->GetTransform().LocalScale().x;
  EXPECT_GT(reached, 2.8f);
  EXPECT_LT(reached, 3.0f);
}

TEST_F(ShakerTest, ARotateTweenKeepsAnInitMadeBeforeItsFirstFrame) {
  Ref<SceneObject> object = world.CreateObject("Turned");
  RotateTweenParams params;
  params.duration = 0.5f;
  params.target = object->TransformRef();
  params.destination = {0, 90, 0};
  // Init runs right after the component is added, before it has seen a frame, and starting up must
  // not discard these values. The tolerance of 3 degrees leaves room for the tween stopping short.
  object->AddComponent<RotateTween>()->Init(params);
  engine.StepFrames(60);
  EXPECT_NEAR(object->GetTransform().EulerAngles().y, 90, 3);
}

TEST_F(ShakerTest, AMoveTweenMovesOnlyItsAxes) {
  Ref<SceneObject> object = world.CreateObject("Moved");
  object->GetTransform().SetPosition({0, 4, 0});
  MoveTweenParams params;
  params.duration = 0.25f;
  params.target = object->TransformRef();
  params.destination = {8, 8, 8};
  // Switches off the y axis, so the height stays at 4 although the destination asks for 8.
  params.y = false;
  object->AddComponent<MoveTween>()->Init(params);
  engine.StepFrames(30);
  const glm::vec3 at = object->GetTransform().Position();
  EXPECT_GT(at.x, 7);  // short of 8 by the last frame
  EXPECT_EQ(at.y, 4);
  EXPECT_GT(at.z, 7);
}

TEST_F(ShakerTest, ValueWithInertiaStaysWithinItsRange) {
  ValueWithInertia value{1, 0, 10, 0.9f};
  // Both calls land on a bound, first 10 and then 0. The result is only returned: val is still 1
  // afterwards.
  EXPECT_FLOAT_EQ(value.GetValueWithInertia(0.5f), 10);
  EXPECT_FLOAT_EQ(value.val, 1);
  value.gravity = 3;
  EXPECT_FLOAT_EQ(value.GetValueWithInertia(1), 0);
}

TEST_F(ShakerTest, ARotatorTurnsAtItsSpeedOfGameTime) {
  Ref<SceneObject> object = world.CreateObject("Wheel");
  object->AddComponent<Rotator>()->rotationSpeed = 30;
  engine.Time().SetTimeScale(0.5f);
  engine.StepFrames(60);
  // 30 degrees per second for one second at half time scale gives 15.
  EXPECT_NEAR(object->GetTransform().LocalEulerAngles().y, 15, 0.1);
}

}  // namespace
}  // namespace cf
