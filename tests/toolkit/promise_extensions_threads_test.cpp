/*
 * Settles a promise on a worker thread and checks that its continuations run on the thread that
 * steps the engine, and not before a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scene/world.h"
#include "toolkit/promise_extensions.h"

namespace cf {
namespace {

TEST(PromiseExtensionsThreads, ASourceSettledElsewhereContinuesOnTheMainThread) {
  Engine engine{{.echoLog = false}};
  MainThreadExecutor::InitEngineThread(true);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> journal;  // main thread only

  Promise<int> source;
  Promise<int> next = PromiseExtensions::ThenInMainThread(source, [&](int value) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    journal.push_back("action " + std::to_string(value));
  });
  next.Then([&](int) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    journal.push_back("next");
  });
  // The worker resolves its own copy of the promise, and the copies share one state, so `next`
  // still follows.
  std::thread worker([source]() mutable { source.Resolve(4); });
  // Joining first means the source has surely settled before the step, and leaves the journal to
  // one thread without a lock.
  worker.join();
  EXPECT_TRUE(journal.empty());
  engine.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"action 4", "next"}));
}

}  // namespace
}  // namespace cf
