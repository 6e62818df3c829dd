/*
 * Exercises the engine core: references that outlive their objects, event subscriptions, statics
 * tied to an engine, frame timing and seeded random numbers. Lamp is the engine object used by the
 * Ref and Event tests; MakeLamp builds it from its registered type and hands it to the engine's
 * object store. Counter is a plain struct, so its subscriptions end by explicit removal, while a
 * Lamp's end with the object. Tests that need an engine hold it as a local, because a second one
 * cannot be constructed while the first is in use.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"

namespace cf {
namespace {

struct Lamp : Object {
  static void Describe(TypeBuilder<Lamp>& type) { type.Named("Test.Lamp").Base<Object>(); }
  void Switch(int times) { switched += times; }
  int switched = 0;
};

Ref<Lamp> MakeLamp(Engine& engine) {
  const TypeInfo& type = engine.Types().Get<Lamp>();
  // The downcast holds because the object was created from Lamp's own TypeInfo.
  return Ref<Lamp>(static_cast<Lamp*>(&engine.Objects().Adopt(type.NewObject(), type)));
}

TEST(Ref, TestsFalseOnceItsObjectIsGoneAndThrowsOnUse) {
  Engine engine({});
  Ref<Lamp> lamp = MakeLamp(engine);
  ASSERT_TRUE(lamp);
  Ref<Object> same = lamp;
  EXPECT_EQ(same, lamp);
  engine.Objects().Remove(lamp.Id());
  EXPECT_FALSE(lamp);
  EXPECT_FALSE(same);
  EXPECT_THROW(lamp->Switch(1), DestroyedObjectError);
  // The slot is reused by the next object, which the old Ref must not reach.
  Ref<Lamp> next = MakeLamp(engine);
  // Both references name the same slot, so the slot number alone cannot tell the old object from
  // the new one.
  EXPECT_EQ(next.Id().slot, lamp.Id().slot);
  EXPECT_FALSE(lamp);
}

TEST(Ref, FromAnEarlierEngineNeverReachesTheNextOne) {
  // Declared outside the block so that it outlives the engine its object belonged to.
  Ref<Lamp> old;
  {
    Engine first({});
    old = MakeLamp(first);
  }
  Engine second({});
  Ref<Lamp> fresh = MakeLamp(second);
  EXPECT_EQ(fresh.Id().slot, old.Id().slot);
  EXPECT_FALSE(old);
}

struct Counter {
  void Count(int value) { total += value; }
  void Other(int value) { total += 100 * value; }
  int total = 0;
};

TEST(Event, CallsInOrderAndRemovesByOwnerAndMethod) {
  Event<int> changed;
  Counter a, b;
  std::vector<int> order;
  changed.Add(&a, &Counter::Count);
  changed.Add(&b, [&](int) { order.push_back(2); });
  changed.Add(&a, &Counter::Count);  // twice runs twice
  changed.Raise(1);
  EXPECT_EQ(a.total, 2);
  changed.Remove(&a, &Counter::Other);  // not subscribed: nothing happens
  changed.Remove(&a, &Counter::Count);
  changed.Raise(1);
  // Remove took away one of the two equal subscriptions: 2 from the first raise, then 1 more.
  EXPECT_EQ(a.total, 3);
  changed.RemoveAll(&b);
  changed.Raise(1);
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(a.total, 4);
}

TEST(Event, AddingAndRemovingDuringARaiseIsSafe) {
  Event<> fired;
  Counter owner;
  int late = 0, removedCalls = 0;
  Counter removed;
  fired.Add(&owner, [&] {
    fired.Add(&owner, [&] { ++late; });  // waits for the next raise
    fired.RemoveAll(&removed);
  });
  fired.Add(&removed, [&] { ++removedCalls; });
  fired.Raise();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(removedCalls, 0);
  fired.Raise();
  // The second raise runs the handler added during the first and adds another that waits in turn,
  // so the count is 1, not 2.
  EXPECT_EQ(late, 1);
}

TEST(Event, EndsWithAnOwnerThatIsAnEngineObject) {
  Engine engine({});
  Ref<Lamp> lamp = MakeLamp(engine);
  Event<int> pressed;
  pressed.Add(lamp.Get(), &Lamp::Switch);
  pressed.Raise(2);
  EXPECT_EQ(lamp->switched, 2);
  engine.Objects().Remove(lamp.Id());
  pressed.Raise(2);  // must not touch the freed lamp
  EXPECT_FALSE(pressed.HasSubscribers());
}

struct Tally {
  explicit Tally(Engine& engine) : log(&engine.Logger()) {}
  // Uses the log while being destroyed, so the engine must end its statics before its log.
  ~Tally() { log->Info("tally gone"); }
  Log* log;
  int value = 0;
};

TEST(Engine, StaticsAreOnePerEngineAndGoWithIt) {
  {
    Engine engine({.echoLog = false});
    engine.Static<Tally>().value = 5;
    EXPECT_EQ(engine.Static<Tally>().value, 5);
  }
  Engine next({.echoLog = false});
  EXPECT_EQ(next.Static<Tally>().value, 0);
}

TEST(Engine, OnlyOneIsInUseAtATime) {
  Engine engine({});
  EXPECT_THROW(Engine({}), std::logic_error);
  EXPECT_EQ(&Engine::Current(), &engine);
}

TEST(Clock, ALongStallCountsAsOneShortFrameAndAZeroFixedStepRunsNone) {
  Engine engine({});
  int steps = 0;
  engine.AddPhase(FramePhase::FixedStep, 0, [&] { ++steps; });
  engine.Step(0.1);
  EXPECT_EQ(steps, 5);
  engine.Step(30.0);
  EXPECT_FLOAT_EQ(engine.Time().DeltaTime(), engine.Time().MaximumDeltaTime());
  // Real time is not capped: 0.1 + 30.0 seconds, although the frame's delta time was held at the
  // maximum.
  EXPECT_DOUBLE_EQ(engine.Time().RealtimeSinceStartup(), 30.1);
  steps = 0;
  engine.Time().SetFixedDeltaTime(0);
  engine.Step(0.1);
  EXPECT_EQ(steps, 0);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    const int value = a.Range(0, 3);
    EXPECT_EQ(value, b.Range(0, 3));
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 3);
    const float unit = a.Range(0.0f, 1.0f);
    // Drawn and discarded to keep both generators at the same point; without it the next integer
    // comparison would drift.
    b.Range(0.0f, 1.0f);
    EXPECT_GE(unit, 0.0f);
    EXPECT_LE(unit, 1.0f);
  }
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace cf
