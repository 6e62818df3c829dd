/*
 * Checks what an animator writes to its objects: reflected fields, transform parts and active
 * flags, blended across layers and held or dropped when objects are disabled or destroyed. Clips
 * and controllers are built in code with the AnimatorTest helpers, and time moves by stepping
 * frames of a sixtieth of a second. Expected values follow from the curve at the number of frames
 * stepped.
 */
#include "animator_fixture.h"

namespace cf::test {
namespace {

using Poses = AnimatorTest;

TEST_F(Poses, DriveReflectedFloatsAndVectorComponentsAndActiveFlags) {
  AnimationClip& clip = Clip("lamp");
  clip.Bind("Icon", "Test.Lamp/glow", AnimationCurve::Linear(0, 0, 1, 4))
      .Bind("Icon", "Test.Lamp/color.g", AnimationCurve::Constant(0, 1, 0.25f))
      .Bind("Icon", "active", AnimationCurve::Linear(0, 1, 1, 0));
  Animator& animator = Animated(Controller({{"Glow", &clip}}));
  Lamp& lamp = *Icon(animator).Owner().AddComponent<Lamp>();
  // After 0.25 seconds glow is a quarter of 4, that is 1, and the active curve is at 0.75, which
  // still counts as active.
  engine.StepFrames(15);
  EXPECT_NEAR(lamp.glow, 1, 1e-3f);
  EXPECT_NEAR(lamp.color.g, 0.25f, 1e-4f);
  EXPECT_EQ(glm::vec3(lamp.color.r, lamp.color.b, lamp.color.a), glm::vec3(1));
  EXPECT_TRUE(lamp.Owner().IsActiveSelf());
  // 31 frames in all put the active curve at about 0.48.
  engine.StepFrames(16);  // past half way the active curve falls under 0.5
  EXPECT_FALSE(lamp.Owner().IsActiveSelf());
  EXPECT_TRUE(logged.empty());
}

TEST_F(Poses, SkipBindingsThatResolveToNothingWithOneWarningEach) {
  AnimationClip& clip = Clip("clip", 1, true);
  // In order, these fail for a missing child, a fourth component on a position, a missing
  // component, a colour without a channel, a channel on a plain float, and an unknown field.
  clip.Bind("Nowhere", "position.x", AnimationCurve::Linear(0, 0, 1, 1))
      .Bind("", "position.w", AnimationCurve::Linear(0, 0, 1, 1))
      .Bind("", "Test.Lamp/glow", AnimationCurve::Linear(0, 0, 1, 1))  // no lamp on the panel
      .Bind("Icon", "Test.Lamp/color", AnimationCurve::Linear(0, 0, 1, 1))
      .Bind("Icon", "Test.Lamp/glow.x", AnimationCurve::Linear(0, 0, 1, 1))
      .Bind("Icon", "Test.Lamp/gloom", AnimationCurve::Linear(0, 0, 1, 1))
      .Bind("Icon", "scale.y", AnimationCurve::Linear(0, 1, 1, 3));
  Animator& animator = Animated(Controller({{"Play", &clip}}));
  Icon(animator).Owner().AddComponent<Lamp>();
  // The clip loops after 60 frames, so the count of six shows that warnings repeat neither per
  // frame nor per loop. The playing time is then 0.5 seconds into the clip, where scale.y is 2.
  engine.StepFrames(90);
  EXPECT_EQ(logged.size(), 6u);
  for (const LogEntry& entry : logged) EXPECT_EQ(entry.level, LogLevel::Warning);
  EXPECT_NEAR(Icon(animator).LocalScale().y, 2, 1e-2f);  // the sound binding still plays
}

TEST_F(Poses, BlendLaterLayersOverEarlierOnesByTheirWeight) {
  AnimationClip& base = Clip("base");
  base.Bind("", "position.x", AnimationCurve::Constant(0, 1, 2))
      .Bind("", "position.z", AnimationCurve::Constant(0, 1, 6));
  AnimationClip& top = Clip("top");
  top.Bind("", "position.x", AnimationCurve::Constant(0, 1, 10))
      .Bind("", "position.y", AnimationCurve::Constant(0, 1, 8));
  AnimatorController& controller = Controller({{"Base", &base}});
  AnimatorControllerLayer& layer = controller.layers.emplace_back();
  layer.name = "Top";
  layer.weight = 0.25f;
  layer.states.push_back({.name = "Top", .clip = &top});
  Animator& animator = Animated(controller);
  engine.StepFrames(1);
  // For x, a quarter of the way from 2 to 10 is 4. The base layer does not pose y, so it goes a
  // quarter of the way from its resting 0 to 8, which is 2; z comes from the base alone.
  EXPECT_TRUE(Near(animator.GetTransform().LocalPosition(), glm::vec3(4, 2, 6)));
  animator.SetLayerWeight(animator.GetLayerIndex("Top"), 0);
  engine.StepFrames(1);
  EXPECT_TRUE(
      Near(animator.GetTransform().LocalPosition(), glm::vec3(2, 2, 6)));  // y no longer posed
}

TEST_F(Poses, StopOnDestroyedOrInactiveObjectsAndRestartOnEnableUnlessKept) {
  for (const bool keep : {false, true}) {
    AnimationClip& clip = Clip("clip", 1);
    clip.Bind("Icon", "position.x", AnimationCurve::Linear(0, 0, 1, 1));
    AnimatorController& controller = Controller({{"Idle", nullptr}, {"Move", &clip}});
    controller.AddParameter("Go", AnimatorParameterType::Bool);
    Animator& animator = Animated(controller);
    animator.keepStateOnDisable = keep;
    animator.Play("Move");
    animator.SetBool("Go", true);
    engine.StepFrames(30);
    Transform& icon = Icon(animator);
    animator.Owner().SetActive(false);
    engine.StepFrames(30);
    // The 30 frames spent inactive must not move the icon on from 0.5.
    EXPECT_NEAR(icon.LocalPosition().x, 0.5f, 1e-3f);
    animator.Owner().SetActive(true);
    // No frame is stepped after enabling, so the state and parameters must already be reset, or
    // kept, when SetActive returns.
    EXPECT_EQ(InState(animator, "Move"), keep);
    EXPECT_EQ(animator.GetBool("Go"), keep);
    EXPECT_NEAR(icon.LocalPosition().x, 0.5f, 1e-3f);  // the pose stays as it was
  }

  AnimationClip& clip = Clip("clip", 1);
  clip.Bind("Icon", "position.x", AnimationCurve::Linear(0, 0, 1, 1));
  AnimatorController& controller = Controller({{"Move", &clip}});
  Animator& lost = Animated(controller);
  Animator& kept = Animated(controller, "Other");
  engine.StepFrames(2);
  // Animators from the loop above still exist, so the count is compared with this earlier value
  // and not with a fixed number.
  const size_t running = AnimatorSystem::Of(engine).Count();
  world.Destroy(Icon(kept).Owner());  // a target that goes
  world.Destroy(lost.Owner());        // an animator that goes
  engine.StepFrames(5);
  EXPECT_EQ(AnimatorSystem::Of(engine).Count(), running - 1);
  // Two frames before the loss and five after it make 7 of the clip's 60, so the animator keeps
  // its time although its target has gone.
  EXPECT_NEAR(kept.GetCurrentAnimatorStateInfo(0).normalizedTime, 7.0f / 60, 1e-4f);
  EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace cf::test
