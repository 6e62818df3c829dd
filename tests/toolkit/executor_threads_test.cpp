#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/main_thread_executor.h"

namespace cf {
namespace {

struct ExecutorThreadsTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
};

TEST_F(ExecutorThreadsTest, WorkFromTwoThreadsRunsInTheOrderItWasQueued) {
  // The first use of the executor in this run is on the workers.
  constexpr int kEach = 200;
  std::mutex ticketing;  // makes the ticket order the order in which the queue took the work
  int nextTicket = 0;
  std::vector<int> ran;  // main thread only
  auto produce = [&] {
    for (int i = 0; i < kEach; ++i) {
      std::lock_guard hold(ticketing);
      const int ticket = nextTicket++;
      MainThreadExecutor::ExecuteInUpdate([&ran, ticket] { ran.push_back(ticket); });
    }
  };
  std::thread a(produce), b(produce);
  a.join();
  b.join();
  // Queueing elsewhere never makes the executor object; the next frame does, on this thread.
  EXPECT_FALSE(MainThreadExecutor::Instance());
  EXPECT_FALSE(world.Find("MainThreadExecuter"));
  engine.StepFrames(1);
  std::vector<int> expected(2 * kEach);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(ran, expected);
  EXPECT_TRUE(MainThreadExecutor::Instance());
}

TEST_F(ExecutorThreadsTest, ProducersRacingTheDrainsLoseNothing) {
  MainThreadExecutor::InitEngineThread(true);
  constexpr int kEach = 2000;
  std::atomic<bool> go = false;
  int updates = 0, lateUpdates = 0, focusChanges = 0;  // main thread only
  auto produce = [&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kEach; ++i) {
      MainThreadExecutor::ExecuteInUpdate([&updates] { ++updates; });
      MainThreadExecutor::ExecuteInLateUpdate([&lateUpdates] { ++lateUpdates; });
      if (i % 100 == 0)
        MainThreadExecutor::ExecuteOnEachApplicationFocus(
            [&focusChanges](bool) { ++focusChanges; });
    }
  };
  std::thread a(produce), b(produce);
  go = true;
  bool focus = true;
  for (int frame = 0; frame < 100; ++frame) {
    engine.StepFrames(1);
    world.SetFocus(focus = !focus);
  }
  a.join();
  b.join();
  engine.StepFrames(1);
  EXPECT_EQ(updates, 2 * kEach);
  EXPECT_EQ(lateUpdates, 2 * kEach);
  focusChanges = 0;
  world.SetFocus(!focus);
  EXPECT_EQ(focusChanges, 2 * kEach / 100);  // every registration hears every later change
}

}  // namespace
}  // namespace cf
