/*
 * Checks how an engine treats threads and the work registered for its frame phases. Work added
 * from elsewhere or during a frame is taken in when the next frame begins, then runs by phase and
 * by order within the phase.
 */
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace cf {
namespace {

TEST(Engine, KnowsItsMainThreadAsTheOneThatMadeIt) {
  Engine engine{{.echoLog = false}};
  // Starts as true so that the check can only pass if the thread really wrote its answer; the join
  // makes that write visible here.
  bool elsewhere = true;
  std::thread([&] { elsewhere = engine.IsMainThread(); }).join();
  EXPECT_TRUE(engine.IsMainThread());
  EXPECT_FALSE(elsewhere);
}

TEST(Engine, WorkRegisteredFromAnotherThreadJoinsAtTheNextFrame) {
  Engine engine{{.echoLog = false}};
  std::vector<std::string> ran;
  engine.AddPhase(FramePhase::Update, 0, [&ran] { ran.push_back("update"); });
  std::thread([&] {
    engine.AddPhase(FramePhase::Input, 0, [&ran] { ran.push_back("input"); });
  }).join();
  engine.StepFrames(1);
  // The phase decides the order, not the time of registration: input runs first though it was
  // added last.
  EXPECT_EQ(ran, (std::vector<std::string>{"input", "update"}));
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

TEST(Engine, WorkAddedDuringAFrameJoinsAtTheNextOneAndRunsOnce) {
  Engine engine({.echoLog = false});
  int runs = 0, early = 0;
  bool added = false;
  engine.AddPhase(FramePhase::Update, 10, [&] {
    ++runs;
    // Keeps the second frame from registering the early work again, so that its count can reach
    // only 1.
    if (added) return;
    added = true;
    engine.AddPhase(FramePhase::Update, 0, [&] { ++early; });  // sorts ahead of this work
  });
  engine.Step(1.0 / 60);
  EXPECT_EQ(runs, 1);
  // Inserting the new work at once would shift the running one to the next place in the list,
  // where the same frame could run it a second time.
  EXPECT_EQ(early, 0);
  engine.Step(1.0 / 60);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(early, 1);
}

}  // namespace
}  // namespace cf
