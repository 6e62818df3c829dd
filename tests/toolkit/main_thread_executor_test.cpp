/*
 * Drives MainThreadExecutor through a real Engine and checks when queued work runs, and what
 * happens when it throws or is empty. The tests queue callbacks through static calls, step frames
 * or change the focus, then compare a journal written by the callbacks with the expected order.
 * The static calls name no engine, so the fixture's engine has to be alive before anything is
 * queued. Error log entries are gathered as well, which is how a test sees an exception that did
 * not reach it.
 */
#include "toolkit/main_thread_executor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/argument_null_error.h"

namespace cf {
namespace {

struct ExecutorTest : ::testing::Test {
  ExecutorTest() {
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
  }

  // Both lists are declared before the engine and so destroyed after it: an entry logged during
  // the engine's shutdown still has a list to go to.
  std::vector<std::string> journal;
  std::vector<std::string> errors;
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  // The text is copied into the closure because the callback runs in a later frame, long after the
  // argument is gone.
  std::function<void()> Note(std::string line) {
    return [this, line] { journal.push_back(line); };
  }
};

TEST_F(ExecutorTest, EachQueueRunsAtItsPointOfTheFrameAndOnlyOnce) {
  MainThreadExecutor::ExecuteInLateUpdate(Note("late"));
  MainThreadExecutor::ExecuteInUpdate(Note("update"));
  MainThreadExecutor::ExecuteInFixedUpdate(Note("fixed"));
  EXPECT_TRUE(journal.empty());
  engine.Step(0.05);  // owes two fixed steps of 0.02 s
  // A step of 0.05 s holds two fixed steps (2 x 0.02 = 0.04), yet "fixed" appears once: the second
  // step finds the queue already emptied. The order is that of the frame, the reverse of nothing
  // but the queueing of "late" and "fixed" above.
  EXPECT_EQ(journal, (std::vector<std::string>{"fixed", "update", "late"}));
  engine.StepFrames(3);
  EXPECT_EQ(journal.size(), 3u);
}

TEST_F(ExecutorTest, WorkQueuedByACallbackWaitsForTheNextDrain) {
  MainThreadExecutor::ExecuteInUpdate([this] {
    journal.push_back("first");
    // Queued while the update queue is being drained. It has to land in the following batch, or a
    // callback that requeues itself would keep the frame from ending.
    MainThreadExecutor::ExecuteInUpdate(Note("second"));
  });
  engine.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
  engine.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ExecutorTest, AOneShotFocusCallbackRunsOnceAndAnEveryFocusOneAtEveryChange) {
  auto record = [this](std::string name) {
    return [this, name](bool hasFocus) { journal.push_back(name + (hasFocus ? ":in" : ":out")); };
  };
  // Registered first but expected second below: the one-shot callback runs ahead of the lasting
  // one although it was added later.
  MainThreadExecutor::ExecuteOnEachApplicationFocus(record("each"));
  MainThreadExecutor::ExecuteOnApplicationFocus(record("once"));
  engine.StepFrames(1);
  EXPECT_TRUE(journal.empty());
  world.SetFocus(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"once:out", "each:out"}));
  world.SetFocus(true);
  world.SetFocus(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"once:out", "each:out", "each:in", "each:out"}));
}

TEST_F(ExecutorTest, EmptyCallbacksAreRefusedExceptForTheFixedStep) {
  const std::vector<std::function<void()>> refused = {
      [] { MainThreadExecutor::ExecuteInUpdate(nullptr); },
      [] { MainThreadExecutor::ExecuteInLateUpdate(nullptr); },
      [] { MainThreadExecutor::ExecuteOnApplicationFocus(nullptr); },
      [] { MainThreadExecutor::ExecuteOnEachApplicationFocus(nullptr); },
  };
  for (const auto& call : refused) {
    try {
      call();
      ADD_FAILURE() << "an empty callback was taken";
    } catch (const ArgumentNullError& error) {
      EXPECT_EQ(error.parameter, "action");
    }
  }
  // The fixed-step queue accepts an empty callback. The step that follows is long enough to drain
  // that queue and has to pass over the entry without logging an error.
  EXPECT_NO_THROW(MainThreadExecutor::ExecuteInFixedUpdate(nullptr));
  engine.Step(0.05);
  world.SetFocus(false);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ExecutorTest, AThrowingCallbackIsLoggedAndTheRestOfItsBatchRuns) {
  MainThreadExecutor::ExecuteInUpdate(Note("before"));
  MainThreadExecutor::ExecuteInUpdate([] { throw std::runtime_error("boom"); });
  MainThreadExecutor::ExecuteInUpdate(Note("after"));
  MainThreadExecutor::ExecuteOnApplicationFocus([](bool) { throw std::runtime_error("bang"); });
  MainThreadExecutor::ExecuteOnApplicationFocus([this](bool) { journal.push_back("focus"); });
  engine.StepFrames(1);
  world.SetFocus(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"before", "after", "focus"}));
  // Two throws give two entries in the order they happened: the update batch inside StepFrames,
  // then the focus change.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_NE(errors[1].find("bang"), std::string::npos);
}

TEST_F(ExecutorTest, ANewExecutorObjectIsMadeAfterTheOldOneIsDestroyed) {
  EXPECT_FALSE(MainThreadExecutor::Instance());  // reading it never makes one
  MainThreadExecutor::ExecuteInUpdate(Note("first"));
  Ref<MainThreadExecutor> first = MainThreadExecutor::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Owner().Name(), "MainThreadExecuter");
  EXPECT_EQ(world.GetScene(first->Owner().Scene())->buildIndex, -1);  // kept across loads
  engine.StepFrames(1);

  // Destruction completes at the end of a frame, so a step is needed before the reference reads as
  // empty.
  world.Destroy(first->Owner());
  engine.StepFrames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(MainThreadExecutor::Instance());

  MainThreadExecutor::ExecuteInUpdate(Note("second"));
  Ref<MainThreadExecutor> second = MainThreadExecutor::Instance();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Owner().Name(), "MainThreadExecuter");
  engine.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

// Counts the updates it lives through: it adds one, then suspends until the next frame, without
// end. It keeps a bare pointer, so the counter must outlive the routine.
Routine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await NextFrame();
  }
}

TEST_F(ExecutorTest, ARoutineStartsAtTheNextUpdateOnTheExecutorAndStopsWithIt) {
  int frames = 0;
  MainThreadExecutor::ExecuteCoroutine([&frames] { return CountFrames(&frames); });
  EXPECT_EQ(frames, 0);
  engine.StepFrames(1);
  EXPECT_EQ(frames, 1);
  engine.StepFrames(2);
  EXPECT_EQ(frames, 3);
  MainThreadExecutor::StopAllCoroutine();
  engine.StepFrames(2);
  EXPECT_EQ(frames, 3);
  EXPECT_THROW(MainThreadExecutor::ExecuteCoroutine(std::function<Routine()>()), ArgumentNullError);
}

}  // namespace
}  // namespace cf
