/*
 * Lays tweens, pauses and callbacks out on sequences, steps the engine at 60 frames a second and
 * checks both the dials' values and the order of the callbacks. Tweens from the fixture write to a
 * dial, and the labelled callbacks append to the shared `events`, so one list shows the order
 * across nested tweens and the sequence itself. Sequences are built completely before the first
 * step, since one that has started takes nothing more. Expected values follow from frames / 60,
 * the easing and the place of each tween on the time line.
 */
#include "tween_fixture.h"

namespace cf::test {
namespace {

class Sequences : public TweenTest {
 protected:
  /// `tween`, telling `events` when it starts and ends.
  TweenHandle Logged(TweenHandle tween, const std::string& name) {
    // The name is captured by value, because the callbacks run during later frames, long after
    // this call has returned.
    tween.OnStart([this, name] { events.push_back(name + " starts"); }).OnComplete([this, name] {
      events.push_back(name + " ends");
    });
    return tween;
  }
  std::function<void()> Say(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

TEST_F(Sequences, PlayWhatTheyHoldInTheOrderOfTheirTimeLine) {
  Dial &a = MakeDial(), &b = MakeDial(), &c = MakeDial(), &d = MakeDial();
  SequenceHandle sequence = tweens.Sequence()
                                .Append(Logged(Move(a, 1, 0.5f), "a"))        // 0 to 0.5
                                .Join(Logged(Move(b, 1, 0.25f), "b"))         // 0 to 0.25
                                .AppendInterval(0.25f)                        // 0.5 to 0.75
                                .AppendCallback(Say("halfway"))               // 0.75
                                .Append(Logged(Move(c, 1, 0.5f), "c"))        // 0.75 to 1.25
                                .Insert(0.1f, Logged(Move(d, 1, 0.1f), "d"))  // 0.1 to 0.2
                                .InsertCallback(0.3f, Say("early"))           // 0.3
                                .OnComplete(Say("sequence ends"));
  // Joined and inserted items that end before the last appended one do not lengthen the sequence,
  // so it ends with "c" at 0.75 + 0.5.
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);
  // 40 frames are 0.67 s, just short of the 0.75 s at which "c" begins; the 35 below bring the
  // total to exactly 1.25 s.
  engine.StepFrames(40);
  EXPECT_EQ(c.writes, 0);  // a nested tween waits for its place
  engine.StepFrames(35);
  EXPECT_EQ(events, (std::vector<std::string>{"a starts", "b starts", "d starts", "d ends",
                                              "b ends", "early", "a ends", "halfway", "c starts",
                                              "c ends", "sequence ends"}));
  for (Dial* dial : {&a, &b, &c, &d}) EXPECT_EQ(dial->value, 1);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, PrependMovesEverythingLaterAndNestedSequencesPlayInPlace) {
  Dial& dial = MakeDial();
  SequenceHandle inner = tweens.Sequence()
                             .Append(Logged(Move(dial, 1, 0.25f), "x"))
                             .Append(Logged(Move(dial, 2, 0.25f), "y"));
  SequenceHandle outer = tweens.Sequence()
                             .Append(inner)
                             .Prepend(Logged(Move(dial, 5, 0.25f), "first"))
                             .AppendCallback(Say("done"));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
  // The time line is 45 frames long; the extra frame takes it past its end.
  engine.StepFrames(46);
  EXPECT_EQ(events, (std::vector<std::string>{"first starts", "first ends", "x starts", "x ends",
                                              "y starts", "y ends", "done"}));
  EXPECT_EQ(dial.value, 2);
}

TEST_F(Sequences, LoopAndCallBackOnEveryPass) {
  Dial& dial = MakeDial();
  int calls = 0, completed = 0;
  tweens.Sequence()
      .Append(Move(dial, 1, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(3)
      .OnComplete([&] { ++completed; });
  // A pass is 30 frames, so 45 are one and a half: the callback at the end of the first pass has
  // run once, and the linear tween is halfway through its second pass. After 90 frames all three
  // passes are over and OnComplete has run once, not once a pass.
  engine.StepFrames(45);
  EXPECT_NEAR(dial.value, 0.5f, 1e-3f);  // the second pass starts over
  EXPECT_EQ(calls, 1);
  engine.StepFrames(45);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(dial.value, 1);
}

TEST_F(Sequences, GoBackwardThroughTheirTweensOnAYoyoPass) {
  Dial& dial = MakeDial();
  tweens.Sequence()
      .Append(Move(dial, 1, 0.5f).SetEase(Ease::Linear))
      .Append(Move(dial, 3, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  const struct {
    int frames;
    // The first pass goes 0 to 1 to 3 in one second and the second goes back. At 1.25 s the time
    // line is read at 0.75 s, halfway between 1 and 3, hence 2; at 1.5 s it is back where the two
    // tweens meet, hence 1.
    float value;
  } steps[] = {{15, 0.5f}, {60, 2}, {15, 1}, {15, 0.5f}, {15, 0}};  // 0.25 s, 1.25 s, ...
  for (auto [frames, value] : steps) {
    engine.StepFrames(frames);
    EXPECT_NEAR(dial.value, value, 1e-3f) << engine.Time().FrameCount();
  }
  EXPECT_EQ(dial.value, 0);
}

TEST_F(Sequences, EaseTheirWholeTimeLine) {
  Dial& dial = MakeDial();
  // The nested tween is linear, so the curve seen is the sequence's alone: half the time gives 0.5
  // * 0.5 = 0.25 of the way.
  tweens.Sequence().Append(Move(dial, 1, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
  engine.StepFrames(30);
  EXPECT_NEAR(dial.value, 0.25f, 1e-3f);
}

TEST_F(Sequences, OwnTheirTweensWhichEndWithThem) {
  Dial &a = MakeDial(), &b = MakeDial();
  TweenHandle first = Move(a, 1, 1).SetEase(Ease::Linear);
  TweenHandle second = Move(b, 1, 1);
  SequenceHandle sequence = tweens.Sequence().Append(first).Append(second);
  engine.StepFrames(30);
  first.Kill();  // a nested tween takes orders from its sequence only
  first.Pause();
  engine.StepFrames(15);
  // 30 + 15 frames at a linear pace make 0.75, so neither Kill nor Pause on the nested handle had
  // an effect.
  EXPECT_NEAR(a.value, 0.75f, 1e-3f);
  EXPECT_EQ(b.writes, 0);
  sequence.Kill();
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  // Without the Kill these frames would have finished `first` and started `second`. Killing leaves
  // the values where they are; it does not jump to the end.
  engine.StepFrames(60);
  EXPECT_NEAR(a.value, 0.75f, 1e-3f);
  EXPECT_EQ(b.writes, 0);
}

TEST_F(Sequences, CompleteAtOnceCallingEverythingOnTheWay) {
  Dial& dial = MakeDial();
  SequenceHandle sequence = tweens.Sequence()
                                .Append(Logged(Move(dial, 1, 1), "a"))
                                .AppendCallback(Say("between"))
                                .Append(Logged(Move(dial, 2, 1), "b"))
                                .OnKill(Say("gone"));
  engine.Step(1.0 / 60);
  // Everything left runs inside this call, in time line order and with no frame in between, and
  // OnKill comes last.
  sequence.Complete();
  EXPECT_EQ(dial.value, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"a starts", "a ends", "between", "b starts", "b ends",
                                              "gone"}));
}

TEST_F(Sequences, GoOnWhenANestedTweensTargetGoes) {
  Dial& doomed = MakeDial();
  Dial& other = MakeDial();
  int completed = 0;
  tweens.Sequence()
      .Append(Move(doomed, 1, 0.5f))
      .Join(Move(other, 1, 0.5f))
      .Append(Move(other, 2, 0.5f))
      .OnComplete([&] { ++completed; });
  engine.StepFrames(10);
  // Only the first tween loses its target. The one joined to it and the one after it must still
  // run, and the sequence must still complete.
  engine.Objects().Remove(doomed.Id());
  engine.StepFrames(60);
  EXPECT_EQ(other.value, 2);
  EXPECT_EQ(completed, 1);
}

TEST_F(Sequences, EndWithTheirTarget) {
  Dial& owner = MakeDial();
  Dial& dial = MakeDial();
  // The sequence is tied to `owner`, while its tween moves another dial that stays alive; the
  // owner's going alone has to end both.
  SequenceHandle sequence = tweens.Sequence(owner.Id()).Append(Move(dial, 1, 1));
  engine.StepFrames(10);
  engine.Objects().Remove(owner.Id());
  engine.Step(1.0 / 60);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, RefuseWhatTheyCannotTakeWithAWarning) {
  Dial& dial = MakeDial();
  SequenceHandle started = tweens.Sequence().Append(Move(dial, 1, 1));
  SequenceHandle other = tweens.Sequence();
  TweenHandle shared = Move(dial, 2, 1);
  other.Append(shared);
  TweenHandle running = Move(dial, 3, 1);
  // This frame starts `started` and `running`, which is what makes the calls below unacceptable.
  engine.Step(1.0 / 60);
  // Compared as a difference, so warnings from before the refused calls do not count.
  const int64_t before = engine.Logger().WarningCount();
  started.Append(Move(dial, 4, 1));   // started already
  // Each of these goes into a new, empty sequence, so the refusal is due to the tween and not to
  // the sequence.
  tweens.Sequence().Append(shared);   // in a sequence already
  tweens.Sequence().Append(running);  // started already
  other.Append(other);
  EXPECT_EQ(engine.Logger().WarningCount() - before, 4);
  // A refused Append leaves the time line as it was: both sequences still hold their one tween of
  // a second.
  EXPECT_FLOAT_EQ(started.Duration(), 1);
  EXPECT_FLOAT_EQ(other.Duration(), 1);
  TweenHandle().Kill();
  SequenceHandle().Append(running).AppendInterval(1);  // an empty handle does nothing
}

}  // namespace
}  // namespace cf::test
