/*
 * Attaches behaviours to states, runs animators through them and checks what the behaviours were
 * told and what their actions did to the animator. One behaviour writes its callbacks to a journal
 * on the animator's object, and the other throws or changes the animator from within its entry
 * callback. Each animator runs its own copies of the behaviours held by the controller, so a
 * behaviour's counters belong to one animator. A last test reads and writes a behaviour as JSON
 * without any animator.
 */
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "animator_fixture.h"

namespace cf::test {
namespace {

/// Writes each callback it receives to the journal of the animator's object, with its label and
/// how many states it entered: the count shows whose copy ran.
class Tracer : public StateMachineBehaviour {
 public:
  static void Describe(TypeBuilder<Tracer>& type) {
    // Only `label` is described, so `entered` stays out of the JSON that a behaviour is read from
    // and written to.
    type.Named("Test.Tracer").Base<StateMachineBehaviour>().Field("label", &Tracer::label);
  }
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layer) override {
    // Counted before printing, so the first entry reads #1.
    Note(animator, fmt::format("enter {} #{} layer {}", label, ++entered, layer));
  }
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) override {
    Note(animator, fmt::format("update {} {:.3f}", label, state.normalizedTime));
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int) override {
    // The state passed in must be the one being left. If it were the next one, the line would end
    // in "(other state)" and no longer match what the tests expect.
    Note(animator, fmt::format("exit {}{}", label, state.IsName(label) ? "" : " (other state)"));
  }

  std::string label;
  int entered = 0;

 private:
  static void Note(Animator& animator, std::string line) {
    // The animator's object must carry a Journal, as the result is used without a check.
    animator.GetComponent<Journal>()->lines.push_back(std::move(line));
  }
};

/// Fails on entry, or does something drastic to its animator.
class Troublemaker : public StateMachineBehaviour {
 public:
  enum class Act { Throw, Destroy, Deactivate, Replay };
  static void Describe(TypeBuilder<Troublemaker>& type) {
    type.Named("Test.Troublemaker").Base<StateMachineBehaviour>().Field("act", &Troublemaker::act);
  }
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    switch (act) {
      case Act::Throw:
        throw std::runtime_error("the behaviour broke");
      case Act::Destroy:
        World::Current().Destroy(animator.Owner());
        break;
      case Act::Deactivate:
        animator.Owner().SetActive(false);
        break;
      case Act::Replay:
        animator.Play("B");
        break;
    }
  }
  Act act = Act::Throw;
};

using Behaviours = AnimatorTest;

TEST_F(Behaviours, AreToldOfEntryUpdatesAndExitInOrderEachAnimatorOnItsOwnCopy) {
  AnimatorController& controller = Controller({{"Idle", nullptr}, {"Intro", &Clip("intro", 0.5f)}});
  controller.AddParameter("Intro", AnimatorParameterType::Trigger);
  State(controller, "Idle").AddBehaviour<Tracer>(engine.Types()).label = "Idle";
  State(controller, "Intro").AddBehaviour<Tracer>(engine.Types()).label = "Intro";
  When(State(controller, "Idle"), "Intro", "Intro");
  // Left at the end of its clip, Intro returns to Idle, which gives the same copy its second
  // entry.
  State(controller, "Intro").transitions.push_back({.to = "Idle", .hasExitTime = true});

  Animator& first = Animated(controller);
  Animator& second = Animated(controller);
  engine.StepFrames(1);
  first.SetTrigger("Intro");
  engine.StepFrames(1);
  // The first frame enters Idle and updates it at once, at 1/60. In the second frame Idle is
  // updated before the trigger is tested, then left, and Intro is entered; Intro's own first
  // update waits for the third frame.
  EXPECT_EQ(Lines(first),
            (std::vector<std::string>{"enter Idle #1 layer 0", "update Idle 0.017",
                                      "update Idle 0.033", "exit Idle", "enter Intro #1 layer 0"}));
  Lines(first).clear();
  // Intro lasts 0.5 s, or 30 frames. The other two leave room for Idle's next update and for a
  // frame lost to rounding.
  engine.StepFrames(32);  // Intro ends and gives way to Idle, entered a second time by this copy
  const std::vector<std::string>& lines = Lines(first);
  ASSERT_FALSE(lines.empty());
  // One frame of a half-second clip is (1/60) / 0.5 = 0.033.
  EXPECT_EQ(lines.front(), "update Intro 0.033");
  auto exit = std::find(lines.begin(), lines.end(), "exit Intro");
  // Makes sure that the two lines after the exit exist before they are read. The line before it
  // exists as well, since the journal begins with an update.
  ASSERT_GE(std::distance(exit, lines.end()), 3) << "Intro never ended";
  // Compared by its beginning only, so an update slightly past the end, such as 1.033, would match
  // too.
  EXPECT_EQ(exit[-1].rfind("update Intro 1.0", 0), 0u) << exit[-1];
  EXPECT_EQ(*(exit + 1), "enter Idle #2 layer 0");
  EXPECT_EQ(*(exit + 2), "update Idle 0.017");
  EXPECT_EQ(Lines(second).front(), "enter Idle #1 layer 0");  // the other copy
  // The behaviour on the controller is the model for the copies and is never entered itself.
  EXPECT_EQ(static_cast<Tracer&>(*State(controller, "Idle").behaviours[0]).entered, 0);
}

TEST_F(Behaviours, ThatThrowAreLoggedAndTheAnimatorGoesOn) {
  AnimatorController& controller = Controller({{"A", nullptr}, {"B", nullptr}});
  State(controller, "A").AddBehaviour<Troublemaker>(engine.Types());
  // Added after the one that throws, so its entry line shows that the remaining behaviours of the
  // state are still called.
  State(controller, "A").AddBehaviour<Tracer>(engine.Types()).label = "A";
  State(controller, "A").transitions.push_back({.to = "B", .hasExitTime = true, .exitTime = 0.5f});
  Animator& animator = Animated(controller);
  // Half of a one-second state is 30 frames; one more allows for rounding.
  engine.StepFrames(31);
  EXPECT_TRUE(InState(animator, "B"));
  EXPECT_EQ(Lines(animator).front(), "enter A #1 layer 0");
  // The exception is thrown on entry and A is entered once, so there is exactly one message.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].level, LogLevel::Error);
  EXPECT_NE(logged[0].message.find("the behaviour broke"), std::string::npos);
  EXPECT_NE(logged[0].stackTrace.find("Panel"), std::string::npos);
}

TEST_F(Behaviours, ThatDestroyDeactivateOrReplayTheirAnimatorLeaveItSound) {
  const Troublemaker::Act acts[] = {Troublemaker::Act::Destroy, Troublemaker::Act::Deactivate,
                                    Troublemaker::Act::Replay};
  for (const Troublemaker::Act act : acts) {
    AnimationClip& clip = Clip("clip");
    clip.Bind("Icon", "position.x", AnimationCurve::Linear(0, 0, 1, 1));
    AnimatorController& controller = Controller({{"A", &clip}, {"B", &clip}});
    State(controller, "A").AddBehaviour<Troublemaker>(engine.Types()).act = act;
    Animator& animator = Animated(controller);
    // Taken before the first frame, because the animator may be gone afterwards; the Ref then
    // tells whether its object still exists.
    Ref<SceneObject> panel = animator.OwnerRef();
    engine.StepFrames(3);
    EXPECT_EQ(static_cast<bool>(panel), act != Troublemaker::Act::Destroy);
    if (act == Troublemaker::Act::Replay) {
      // Play was called while A was still being entered, and the state it asked for must win.
      EXPECT_TRUE(InState(animator, "B"));
    }
    if (act == Troublemaker::Act::Deactivate) {
      EXPECT_FALSE(panel->IsActiveSelf());
      // Had the clip been sampled for three frames, the icon would stand at 0.05.
      EXPECT_EQ(Icon(animator).LocalPosition().x, 0);  // never posed
    }
  }
  // Unlike a throw, none of the three acts counts as an error.
  EXPECT_TRUE(logged.empty());
}

TEST(BehaviourContent, ReadsItsTypeAndFields) {
  Engine engine{{.echoLog = false}};
  animation::RegisterTypes(engine.Types());
  // The type has to be registered before reading, since the "type" entry in the JSON is looked up
  // by its registered name to choose the class to create.
  engine.Types().Register<Tracer>();
  ReadContext context(engine.Types());
  std::shared_ptr<StateMachineBehaviour> read;
  const JSONPtr json = JSONNode::Parse(R"({"type": "Test.Tracer", "label": "Intro"})");
  ValueTypeOf<std::shared_ptr<StateMachineBehaviour>>().Read(&read, *json, context);
  ASSERT_TRUE(dynamic_cast<Tracer*>(read.get()));
  EXPECT_EQ(static_cast<Tracer&>(*read).label, "Intro");
  WriteContext writer;
  EXPECT_EQ(ValueTypeOf<std::shared_ptr<StateMachineBehaviour>>().Write(&read, writer)->ToString(),
            R"({"type":"Test.Tracer","label":"Intro"})");

  // In order: no type at all, a type nobody registered, a known type that is not a behaviour, and
  // a field the type does not have.
  const char* faults[] = {R"({"label": "x"})", R"({"type": "Test.Nothing"})",
                          R"({"type": "Engine.AnimationClip"})",
                          R"({"type": "Test.Tracer", "colour": 1})"};
  for (const char* text : faults)
    EXPECT_THROW(ValueTypeOf<std::shared_ptr<StateMachineBehaviour>>().Read(
                     &read, *JSONNode::Parse(text), context),
                 ContentError)
        << text;
}

}  // namespace
}  // namespace cf::test
