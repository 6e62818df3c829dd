/*
 * Checks the helpers that wait for an animator's states and clips to end, and those that swap
 * clips through override controllers. Every test gets a fresh engine and a panel whose animator
 * starts in Intro at time zero. Time moves only when a test steps frames, and the fixture's
 * StepUntil takes a time since the start, not a span from now. The timing checks therefore look
 * just before and just after an expected moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/register_types.h"
#include "engine/assets/asset.h"
#include "engine/scene/world.h"
#include "toolkit/animator_controller_extensions.h"
#include "toolkit/animator_utils.h"
#include "toolkit/argument_null_error.h"

namespace cf {
namespace {

namespace Extensions = AnimatorControllerExtensions;

// Has no behaviour of its own; it is there for tests to start routines on.
class Host : public Component {
 public:
  static void Describe(TypeBuilder<Host>& type) {
    type.Named("Test.AnimatorHost").Base<Component>();
  }
};

/// A panel whose animator plays "Intro" (a clip of 0.5 s) and then, at its end, "Idle" (a looped
/// clip of 1 s); "Empty" has no clip.
struct AnimatorHelpersTest : ::testing::Test {
  AnimatorHelpersTest() {
    animation::RegisterTypes(engine.Types());
    AnimatorControllerLayer& layer = controller->layers.emplace_back();
    layer.states.push_back({.name = "Intro", .clip = intro});
    layer.states.push_back({.name = "Idle", .clip = idle});
    layer.states.push_back({.name = "Empty"});
    // The exit time counts in clip lengths, not seconds: 1 is one full pass, so Intro gives way to
    // Idle at 0.5 s.
    layer.states[0].transitions.push_back({.to = "Idle", .hasExitTime = true, .exitTime = 1});
    Ref<SceneObject> panel = world.CreateObject("Panel");
    host = panel->AddComponent<Host>();
    animator = panel->AddComponent<Animator>();
    animator->SetController(controller);
  }

  Ref<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
    Ref<AnimationClip> clip = assets.Create<AnimationClip>();
    clip->SetName(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
  }
  double Now() { return engine.Time().Time(); }
  /// Steps 60 frames a second until `seconds` of game time have passed since the start.
  void StepUntil(double seconds) {
    while (Now() < seconds - 1e-6) engine.Step(1.0 / 60);
  }
  Ref<AnimationClip> Playing() {
    // With no current clip this falls back to an empty info, so the result is a null reference.
    return Extensions::GetCurrentClipInfo(*animator, 0).value_or(AnimatorClipInfo{}).clip;
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  Assets& assets = engine.Static<Assets>();
  // Clip() uses the assets, so the clips must be declared after them; the constructor body then
  // finds clips and controller ready.
  Ref<AnimationClip> intro = Clip("intro", 0.5f);
  Ref<AnimationClip> idle = Clip("idle", 1, true);
  Ref<AnimatorController> controller = assets.Create<AnimatorController>();
  Ref<Host> host;
  Ref<Animator> animator;
};

TEST_F(AnimatorHelpersTest, PlayAndWaitEndsAtTheEndOfTheStateOrWhenItIsLeft) {
  RoutineHandle waiting =
      host->StartRoutine(AnimatorUtils::PlayAndWaitAnimationEnd(animator, "Idle"));
  EXPECT_EQ(Playing(), idle);  // played at once
  // Idle was played at time 0 and lasts 1 s: at 0.9 the wait still runs, at 1.05 it must be over.
  StepUntil(0.9);
  EXPECT_TRUE(waiting.IsRunning());
  StepUntil(1.05);
  EXPECT_FALSE(waiting.IsRunning());  // the looped clip's first pass is over

  // This pass starts just after 1.05 and would last until after 2, so the end seen below can come
  // only from leaving the state.
  waiting = host->StartRoutine(AnimatorUtils::PlayAndWaitAnimationEnd(animator, "Idle"));
  StepUntil(1.3);
  EXPECT_TRUE(waiting.IsRunning());
  animator->Play("Empty");
  engine.StepFrames(1);
  EXPECT_FALSE(waiting.IsRunning());
}

TEST_F(AnimatorHelpersTest, ClipFinishedRunsAfterTheCurrentClipsLengthInGameTime) {
  std::vector<double> calls;
  Extensions::OnClipFinished(*animator, [&] { calls.push_back(Now()); });
  StepUntil(0.45);
  EXPECT_TRUE(calls.empty());
  StepUntil(0.6);
  ASSERT_EQ(calls.size(), 1u);
  // The callback runs on a frame, not at the exact moment: one and a half frames, 0.025 s, are
  // allowed.
  EXPECT_NEAR(calls[0], 0.5, 1.5 / 60);
  // Idle's first pass ends at 1.5 in this span, so a callback that ran for each clip would show up
  // here.
  StepUntil(2);
  EXPECT_EQ(calls.size(), 1u);

  animator->Play("Empty");
  Extensions::OnClipFinished(*animator, 0, [&] { calls.push_back(Now()); });
  StepUntil(3);
  EXPECT_EQ(calls.size(), 1u);  // a state with no clip gives nothing to wait for
  EXPECT_THROW(Extensions::OnClipFinished(*animator, {}), ArgumentNullError);
}

TEST_F(AnimatorHelpersTest, NextClipFinishedWaitsForTheNextClipToEnd) {
  std::vector<double> calls;
  Extensions::OnNextClipFinished(*animator, [&] { calls.push_back(Now()); });
  StepUntil(1.4);
  EXPECT_TRUE(calls.empty());  // intro ends at 0.5, then idle plays for 1 s
  StepUntil(1.7);
  ASSERT_EQ(calls.size(), 1u);
  // Two clips follow each other here, so the margin is three frames, 0.05 s.
  EXPECT_NEAR(calls[0], 1.5, 3.0 / 60);
}

TEST_F(AnimatorHelpersTest, NextClipFinishedOnALayerWithNoClipNeverCalls) {
  animator->Play("Empty");
  int calls = 0;
  // The order matters: the watch must be set while Empty is current, before Idle plays.
  Extensions::OnNextClipFinished(*animator, [&] { ++calls; });
  animator->Play("Idle");  // the watch ended already: there was no clip to follow
  StepUntil(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(AnimatorHelpersTest, OverrideSetsReplaceClipsByName) {
  Ref<AnimationClip> popup = Clip("popup", 0.25f);
  Ref<AnimationClip> still = Clip("still", 2);
  Ref<AnimatorOverrideController> overrides = Extensions::GetOverrideController(controller);
  ASSERT_TRUE(overrides);
  EXPECT_EQ(overrides->controller, controller);
  // A clip with no replacement stands for itself.
  EXPECT_EQ(overrides->ClipFor(intro), intro);

  Extensions::ReplaceAnimationBy(*overrides, "intro", popup);
  EXPECT_EQ(overrides->ClipFor(intro), popup);
  EXPECT_EQ(overrides->ClipFor(idle), idle);
  animator->SetController(overrides);
  // No frame is stepped in between: the new controller shows the replaced clip at once.
  EXPECT_EQ(Playing(), popup);

  // The name that matches no clip is passed over without an error, while the other pair still
  // applies.
  Extensions::ReplaceAllAnimationsBy(*overrides, {{"nothing", popup}, {"idle", still}});
  EXPECT_EQ(overrides->ClipFor(idle), still);
  EXPECT_EQ(overrides->ClipFor(intro), popup);  // kept

  // A set over a set starts from the same replacements.
  Ref<AnimatorOverrideController> copy = Extensions::GetOverrideController(overrides);
  // The copy points at the base controller, not at the set it was made from.
  EXPECT_EQ(copy->controller, controller);
  EXPECT_EQ(copy->ClipFor(idle), still);
  Extensions::ReplaceAllAnimationsBy(*copy, popup);
  EXPECT_EQ(copy->ClipFor(idle), popup);
  // Changes to the copy leave its source alone.
  EXPECT_EQ(overrides->ClipFor(idle), still);
  EXPECT_FALSE(Extensions::GetOverrideController(nullptr));
}

TEST_F(AnimatorHelpersTest, ClipOverridesAreLookedUpByTheBaseClipsName) {
  Ref<AnimationClip> popup = Clip("popup", 0.25f);
  Ref<AnimatorOverrideController> overrides = Extensions::GetOverrideController(controller);
  Extensions::AnimationClipOverrides pairs(overrides->OverridesCount());
  // The constructor's count only reserves room, one place each for intro and idle; the pairs come
  // with the next line.
  EXPECT_GE(pairs.pairs.capacity(), 2u);
  pairs.pairs = overrides->GetOverrides();
  // A known clip without a replacement gives null, and so does an unknown name below, so null does
  // not tell them apart.
  EXPECT_FALSE(pairs["intro"]);
  pairs.Set("intro", popup);
  pairs.Set("nothing", popup);  // no such base clip: nothing changes
  EXPECT_EQ(pairs["intro"], popup);
  EXPECT_FALSE(pairs["nothing"]);
  // Setting the unknown name added no pair.
  EXPECT_EQ(pairs.pairs.size(), 2u);
}

}  // namespace
}  // namespace cf
