/*
 * Builds small controllers out of states, clips, parameters and transitions, puts an animator on
 * them, steps the engine by a known time and reads back the current state, the posed transform and
 * the parameter values. Each fixture test sets up its states, parameters and transitions first,
 * and then drives the animator through Play, the setters or elapsed frames. At 60 frames a second
 * the expected numbers follow from the frame count, so adding or removing a step shifts the checks
 * after it. Messages gather in `logged`, which the tests of refused calls count.
 */
#include <stdexcept>

#include "animator_fixture.h"

namespace cf::test {
namespace {

using Animators = AnimatorTest;

// Ids are the 32 bits of the checksum read as a signed int, so a name whose top bit is set gives a
// negative id: -1366459601 holds the same bits as 2928507695.
TEST(AnimatorHash, IsTheSignedCrc32OfTheName) {
  const struct {
    const char* name;
    int hash;
  } cases[] = {{"HasWon", -1366459601}, {"OnContinue", -1758594675}, {"", 0}};
  for (auto [name, hash] : cases) EXPECT_EQ(Animator::StringToHash(name), hash) << name;
}

TEST_F(Animators, PlayAStateThatSamplesItsClipAtItsTime) {
  // Both modes must agree while the clip is still in its first second; they part only once it has
  // run past its end.
  for (const bool loop : {false, true}) {
    AnimationClip& grow = Clip("grow", 1, loop);
    // An empty path binds the animator's own transform and "Icon" binds the child of that name.
    // Over one second scale.x runs from 0 to 2 and the child's y from 0 to 10, so at 0.5 s they
    // are 1 and 5.
    grow.Bind("", "scale.x", AnimationCurve::Linear(0, 0, 1, 2))
        .Bind("Icon", "position.y", AnimationCurve::Linear(0, 0, 1, 10));
    Animator& animator = Animated(Controller({{"Idle", nullptr}, {"Grow", &grow}}));
    animator.Play("Grow");
    engine.StepFrames(30);
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Grow"));
    EXPECT_TRUE(info.IsName("Base Layer.Grow"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(info.length, 1);
    EXPECT_NEAR(animator.GetTransform().LocalScale().x, 1, 1e-3f);
    EXPECT_NEAR(Icon(animator).LocalPosition().y, 5, 1e-2f);
    EXPECT_NEAR(Icon(animator).Position().y, 5, 1e-2f);  // the matrices follow

    engine.StepFrames(60);  // 1.5 s in: a clamped clip holds its end, a looped one starts over
    info = animator.GetCurrentAnimatorStateInfo(0);
    // Normalised time keeps counting past 1 whether or not the clip loops. Only the sampling
    // differs: at 1.5 s the clamped clip gives its end value 2, while the looped one samples 0.5 s
    // again and gives 1.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3f) << "loop " << loop;
    EXPECT_EQ(info.loop, loop);
    EXPECT_NEAR(animator.GetTransform().LocalScale().x, loop ? 1 : 2, 1e-2f) << "loop " << loop;
  }
}

TEST_F(Animators, TestConditionsOnParametersSetByNameOrById) {
  // None of these states has a clip, so nothing but the conditions below can decide where the
  // animator goes.
  AnimatorController& controller = Controller({{"Idle", nullptr},
                                               {"Intro", nullptr},
                                               {"Won", nullptr},
                                               {"Screen3", nullptr},
                                               {"Fast", nullptr}});
  controller.AddParameter("IsShining", AnimatorParameterType::Bool)
      .AddParameter("HasWon", AnimatorParameterType::Bool)
      .AddParameter("Screen", AnimatorParameterType::Int)
      .AddParameter("Speed", AnimatorParameterType::Float);
  AnimatorState& idle = State(controller, "Idle");
  When(idle, "Intro", "IsShining");
  When(idle, "Won", "HasWon");
  When(idle, "Screen3", "Screen", AnimatorConditionMode::Equals, 3);
  // Greater is strict: among the cases below 2.5 passes, while exactly 2 leaves the animator in
  // Idle.
  When(idle, "Fast", "Speed", AnimatorConditionMode::Greater, 2);

  const struct {
    void (*set)(Animator&);
    const char* state;
  } cases[] = {
      {[](Animator& a) { a.SetBool("IsShining", true); }, "Intro"},
      {[](Animator& a) { a.SetBool(Animator::StringToHash("HasWon"), true); }, "Won"},
      {[](Animator& a) { a.SetInteger("Screen", 3); }, "Screen3"},
      {[](Animator& a) { a.SetInteger("Screen", 2); }, "Idle"},
      {[](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
      {[](Animator& a) { a.SetFloat("Speed", 2); }, "Idle"},
  };
  // Every case gets a new animator on the same controller. Parameter values belong to the
  // animator, so what one case sets cannot satisfy a condition in the next.
  for (auto [set, state] : cases) {
    Animator& animator = Animated(controller);
    engine.StepFrames(2);
    EXPECT_TRUE(InState(animator, "Idle"));
    set(animator);
    // One frame is enough to test the conditions and enter the target, as these transitions are
    // given no duration.
    engine.StepFrames(1);
    EXPECT_TRUE(InState(animator, state)) << state;
  }
  Animator& animator = Animated(controller);
  // Written by id and read back by name, to show that both reach the same value.
  animator.SetInteger(Animator::StringToHash("Screen"), 7);
  EXPECT_EQ(animator.GetInteger("Screen"), 7);
  EXPECT_TRUE(logged.empty());
  // Two different faults in three calls: an unknown name, used twice but reported once, and a bool
  // written to an Int parameter. The second message has to mention the type.
  animator.SetBool("Missing", true);
  animator.SetBool("Missing", true);
  animator.SetBool("Screen", true);
  ASSERT_EQ(logged.size(), 2u);  // once for each fault
  EXPECT_NE(logged[0].message.find("Missing"), std::string::npos);
  EXPECT_NE(logged[1].message.find("Int"), std::string::npos);
}

TEST_F(Animators, ConsumeATriggerWithTheTransitionThatTestsIt) {
  AnimatorController& controller = Controller({{"A", nullptr}, {"B", nullptr}});
  controller.AddParameter("Go", AnimatorParameterType::Trigger);
  When(State(controller, "A"), "B", "Go");
  // The way back tests the same trigger. If taking A to B left "Go" set, the animator would swing
  // back to A on a later frame, which the five extra frames below would show.
  When(State(controller, "B"), "A", "Go");
  Animator& animator = Animated(controller);
  animator.SetTrigger("Go");
  // GetBool reads a trigger too: true from SetTrigger until a transition uses it up.
  EXPECT_TRUE(animator.GetBool("Go"));
  engine.StepFrames(1);
  EXPECT_TRUE(InState(animator, "B"));
  EXPECT_FALSE(animator.GetBool("Go"));
  engine.StepFrames(5);
  EXPECT_TRUE(InState(animator, "B"));

  animator.SetTrigger("Go");
  // Withdrawn before any frame has tested it, the trigger must not move the animator.
  animator.ResetTrigger("Go");
  engine.StepFrames(1);
  EXPECT_TRUE(InState(animator, "B"));
}

TEST_F(Animators, LeaveAStateByExitTimeWhenItsNormalisedTimeReachesIt) {
  AnimatorController& controller =
      Controller({{"Outro", &Clip("outro", 0.5f)}, {"Hidden", nullptr}});
  // With no exitTime given, the state is left when its normalised time reaches 1: it still plays
  // at 0.875 and is gone one step later.
  State(controller, "Outro").transitions.push_back({.to = "Hidden", .hasExitTime = true});
  Animator& animator = Animated(controller);
  // A sixteenth of a second and a half-second clip are both powers of two, so the time adds up
  // without rounding. That is why the check below can ask for exactly 0.875 and the eighth step
  // lands exactly on 1.
  for (int frame = 0; frame < 7; ++frame) engine.Step(1.0 / 16);  // 0.125 of the clip each
  EXPECT_TRUE(InState(animator, "Outro"));
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.875f);
  engine.Step(1.0 / 16);
  EXPECT_TRUE(InState(animator, "Hidden"));
}

TEST_F(Animators, TestStateTransitionsBeforeAnyStateOnesWhichSpareTheirTargetUnlessAllowed) {
  AnimatorController& controller =
      Controller({{"Idle", nullptr}, {"Intro", nullptr}, {"Outro", nullptr}});
  controller.AddParameter("Outro", AnimatorParameterType::Trigger)
      .AddParameter("Skip", AnimatorParameterType::Bool);
  When(State(controller, "Idle"), "Intro", "Skip");
  AnimatorControllerLayer& layer = controller.layers.front();
  layer.anyStateTransitions.push_back({.to = "Outro", .conditions = {{"Outro"}}});
  // Holds on the same frame as Idle's own transition to Intro, so the state reached tells which
  // list is tested first.
  layer.anyStateTransitions.push_back({.to = "Outro", .conditions = {{"Skip"}}});
  Animator& animator = Animated(controller);

  animator.SetBool("Skip", true);  // both Idle's own and an any-state transition hold
  engine.StepFrames(1);
  EXPECT_TRUE(InState(animator, "Intro"));
  // Cleared before the next frame, because the any-state transition on "Skip" would otherwise lead
  // to Outro by itself and hide whether the trigger did it.
  animator.SetBool("Skip", false);
  animator.SetTrigger("Outro");
  engine.StepFrames(1);
  EXPECT_TRUE(InState(animator, "Outro"));
  engine.StepFrames(30);
  animator.SetTrigger("Outro");  // Outro is playing: it does not restart
  engine.StepFrames(1);
  // A state without a clip counts time as if it were one second long. Outro was entered at 0 and
  // has since run 30 + 1 frames, hence 31/60; a restart would have put it back to 0.
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 31.0f / 60, 1e-4f);
  // No transition was taken, so the trigger has not been used up and stays set.
  EXPECT_TRUE(animator.GetBool("Outro"));

  layer.anyStateTransitions.front().canTransitionToSelf = true;
  animator.Rebind();
  // Starting halfway makes the restart visible: the time can be 0 after the next frame only if
  // Outro was entered anew. The frame that enters a state does not advance it.
  animator.Play("Outro", 0, 0.5f);
  animator.SetTrigger("Outro");
  engine.StepFrames(1);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  EXPECT_FALSE(animator.GetBool("Outro"));
}

TEST_F(Animators, PlayJumpsToAStateByNameOrHashAndRefusesUnknownOnes) {
  AnimationClip& spin = Clip("spin", 2);
  spin.Bind("", "rotation.z", AnimationCurve::Linear(0, 0, 2, 90));
  AnimatorController& controller = Controller({{"Idle", nullptr}, {"Spin", &spin}});
  // The second layer is added before any animator uses the controller. It shares no state name
  // with the first, so a lookup by name can tell the layers apart.
  AnimatorControllerLayer& top = controller.layers.emplace_back();
  top.name = "Top";
  top.states.push_back({.name = "Blink"});
  Animator& animator = Animated(controller);
  EXPECT_EQ(animator.LayerCount(), 2);
  EXPECT_TRUE(animator.HasState(1, Animator::StringToHash("Blink")));
  // A state answers to its bare name and to the name with its layer in front, both as hashes.
  EXPECT_TRUE(animator.HasState(1, Animator::StringToHash("Top.Blink")));
  EXPECT_FALSE(animator.HasState(0, Animator::StringToHash("Blink")));

  animator.Play("Spin", -1, 0.5f);
  // Play takes effect at once: the info already shows the new state before a frame has run.
  AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Spin"));
  EXPECT_EQ(info.normalizedTime, 0.5f);
  EXPECT_EQ(info.length, 2);
  engine.StepFrames(1);
  // Normalised 0.5 of a two-second clip is 1 s, or 45 degrees. One more frame at 45 degrees a
  // second adds 0.75.
  EXPECT_NEAR(animator.GetTransform().LocalEulerAngles().z, 45.75f, 1e-2f);
  ASSERT_EQ(animator.GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator.GetCurrentAnimatorClipInfo(0)[0].clip, Ref<AnimationClip>(&spin));
  EXPECT_EQ(animator.GetCurrentAnimatorClipInfo(0)[0].weight, 1);

  animator.Play(Animator::StringToHash("Idle"));
  EXPECT_TRUE(InState(animator, "Idle"));
  EXPECT_TRUE(animator.GetCurrentAnimatorClipInfo(0).empty());
  animator.Play("Blink");  // the first layer that has it
  EXPECT_TRUE(InState(animator, "Blink", 1));
  EXPECT_TRUE(InState(animator, "Idle", 0));

  // Both calls fail, the first because no layer has the state and the second because layer 0 does
  // not. Each logs one message and leaves the current state alone.
  animator.Play("Nowhere");
  animator.Play("Blink", 0);
  EXPECT_EQ(logged.size(), 2u);
  EXPECT_TRUE(InState(animator, "Idle", 0));
  EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(5).IsName("Idle"));  // no such layer
}

TEST_F(Animators, CrossFadeByBlendingTheValuesOfBothStates) {
  AnimationClip& low = Clip("low");
  low.Bind("", "position.x", AnimationCurve::Constant(0, 1, 0));
  AnimationClip& high = Clip("high");
  // Only this clip drives y. During the fade the other side of the blend is therefore the value y
  // had at rest, not a sample from `low`.
  high.Bind("", "position.x", AnimationCurve::Constant(0, 1, 10))
      .Bind("", "position.y", AnimationCurve::Constant(0, 1, 4));  // rests at 0 in `low`
  AnimatorController& controller = Controller({{"Low", &low}, {"High", &high}});
  controller.AddParameter("Up", AnimatorParameterType::Trigger);
  When(State(controller, "Low"), "High", "Up").duration = 0.5f;
  Animator& animator = Animated(controller);
  engine.StepFrames(1);
  animator.SetTrigger("Up");
  // The frame that takes the transition starts the fade without adding time to it, so the next 15
  // frames are exactly half of it and 30 complete it.
  engine.StepFrames(1);
  EXPECT_TRUE(animator.IsInTransition(0));
  engine.StepFrames(15);  // 0.25 s of the 0.5 s fade
  // The state being left stays the current one until the fade is over.
  EXPECT_TRUE(InState(animator, "Low"));
  // Halfway, each side weighs 0.5: x is 0 * 0.5 + 10 * 0.5 = 5, and y is 0 * 0.5 + 4 * 0.5 = 2.
  EXPECT_NEAR(animator.GetTransform().LocalPosition().x, 5, 1e-3f);
  EXPECT_NEAR(animator.GetTransform().LocalPosition().y, 2, 1e-3f);
  EXPECT_NEAR(animator.GetCurrentAnimatorClipInfo(0)[0].weight, 0.5f, 1e-4f);
  engine.StepFrames(15);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_TRUE(InState(animator, "High"));
  EXPECT_TRUE(Near(animator.GetTransform().LocalPosition(), glm::vec3(10, 4, 0)));
}

TEST_F(Animators, FollowRealTimeInUnscaledModeAndGameTimeOtherwise) {
  AnimatorController& controller = Controller({{"Play", &Clip("clip")}});
  Animator& scaled = Animated(controller);
  Animator& real = Animated(controller);
  real.updateMode = AnimatorUpdateMode::UnscaledTime;
  // With game time stopped, only the animator on unscaled time moves. The other is still at 0
  // afterwards, so the second run measures it from the beginning.
  engine.Time().SetTimeScale(0);
  engine.StepFrames(30);
  EXPECT_EQ(scaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  EXPECT_NEAR(real.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  engine.Time().SetTimeScale(2);
  scaled.speed = 0.5f;
  engine.StepFrames(30);
  // Time scale and the animator's speed multiply: 0.5 s * 2 * 0.5 moves the one-second clip by
  // 0.5.
  EXPECT_NEAR(scaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(Animators, PlayTheReplacementsOfAnOverrideSetByClipName) {
  AnimationClip& intro = Clip("animations/panel_intro");
  intro.Bind("", "scale.x", AnimationCurve::Constant(0, 1, 2));
  AnimationClip& idle = Clip("animations/panel_idle");
  AnimationClip& popup = Clip("animations/popup_intro");
  popup.Bind("", "scale.x", AnimationCurve::Constant(0, 1, 3));
  AnimatorController& base = Controller({{"Intro", &intro}, {"Idle", &idle}, {"Again", &intro}});
  Ref<AnimatorOverrideController> overrides = assets.Create<AnimatorOverrideController>();
  overrides->controller = &base;
  // Three states but two different clips: `intro` is used twice and counts once.
  EXPECT_EQ(overrides->OverridesCount(), 2);
  EXPECT_FALSE((*overrides)["panel_intro"]);

  std::vector<AnimationClipOverride> pairs = overrides->GetOverrides();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], (AnimationClipOverride{&intro, nullptr}));
  EXPECT_EQ(pairs[1], (AnimationClipOverride{&idle, nullptr}));
  // The pairs are a copy, so the change reaches the controller only through ApplyOverrides.
  pairs[0].replacement = &popup;
  overrides->ApplyOverrides(pairs);
  EXPECT_EQ((*overrides)["panel_intro"], Ref<AnimationClip>(&popup));
  // A clip is found by its full name or by the part after the last slash.
  EXPECT_EQ((*overrides)["animations/panel_intro"], Ref<AnimationClip>(&popup));
  EXPECT_FALSE((*overrides)["panel_idle"]);

  Animator& animator = Animated(*overrides);
  engine.StepFrames(1);
  EXPECT_NEAR(animator.GetTransform().LocalScale().x, 3, 1e-4f);
  EXPECT_EQ(animator.GetCurrentAnimatorClipInfo(0)[0].clip, Ref<AnimationClip>(&popup));

  // The animator is already running on the overrides and is not rebound. It must notice the change
  // itself, going from the replacement's scale 3 back to the base clip's 2.
  overrides->Set("panel_intro", nullptr);  // back to the base clip on the next frame
  overrides->Set("no_such_clip", &popup);
  engine.StepFrames(1);
  EXPECT_NEAR(animator.GetTransform().LocalScale().x, 2, 1e-4f);
  // Setting null removes the entry instead of storing an empty one, and a name that matches no
  // clip of the base controller adds none.
  EXPECT_TRUE(overrides->overrides.empty());
}

}  // namespace
}  // namespace cf::test
