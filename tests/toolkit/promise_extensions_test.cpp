/*
 * Checks how promises continue on the main thread through Then, Catch and Finally helpers. A test
 * settles a source promise, looks at what has happened at once, then steps a frame and looks
 * again. The helpers differ in what they defer: the callback waits for a frame, while an outcome
 * that needs no callback is passed on immediately.
 */
#include "toolkit/promise_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace cf {
namespace {

using namespace PromiseExtensions;

struct PromiseExtensionsTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  std::vector<std::string> journal;

  /// The message of the error that `promise` was rejected with, or "" while it is not.
  template <class T>
  static std::string ErrorOf(const Promise<T>& promise) {
    std::string message;
    // Relies on Catch calling back before it returns when the promise is already rejected. An
    // exception_ptr cannot be read directly, so the error is rethrown to get at its text.
    promise.Catch([&message](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& caught) {
        message = caught.what();
      }
    });
    return message;
  }
};

TEST_F(PromiseExtensionsTest, ThenRunsItsCallbackAtTheNextUpdateAndSettlesAfterIt) {
  Promise<int> source;
  Promise<int> acted =
      ThenInMainThread(source, [this](int v) { journal.push_back("act " + std::to_string(v)); });
  // This callback returns a promise, so the result takes that inner promise's value, "#5". The one
  // above returns nothing, and its result repeats the source's 5.
  Promise<std::string> chained = ThenInMainThread(source, [this](int v) {
    journal.push_back("chain");
    return Promise<std::string>::Resolved("#" + std::to_string(v));
  });
  acted.Then([this](int v) { journal.push_back("acted " + std::to_string(v)); });
  chained.Then([this](const std::string& text) { journal.push_back(text); });
  source.Resolve(5);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(acted.IsPending());
  engine.StepFrames(1);
  // Each result settles right after its own callback, which is why "acted 5" comes before "chain"
  // instead of after both callbacks.
  EXPECT_EQ(journal, (std::vector<std::string>{"act 5", "acted 5", "chain", "#5"}));

  Promise<void> done;
  Promise<int> counted = ThenInMainThread(done, [] { return Promise<int>::Resolved(3); });
  done.Resolve();
  engine.StepFrames(1);
  EXPECT_TRUE(counted.IsResolved());
}

TEST_F(PromiseExtensionsTest, ARejectedSourceRejectsEveryThenAtOnceWithoutItsCallback) {
  Promise<int> source;
  Promise<void> none;
  int calls = 0;
  // Takes any arguments and returns nothing, which selects the form of Then whose result keeps the
  // source's type.
  auto count = [&calls](auto&&...) { ++calls; };
  const Promise<int> acted = ThenInMainThread(source, count);
  const Promise<int> chained = ThenInMainThread(source, [&calls](int) {
    ++calls;
    return Promise<int>::Resolved(1);
  });
  const Promise<int> fromVoid = ThenInMainThread(none, [&calls] {
    ++calls;
    return Promise<int>::Resolved(1);
  });
  source.Reject("no network");
  none.Reject("no network");
  // Read before a frame is stepped: a rejection has to reach all three results within Reject
  // itself.
  for (const Promise<int>& promise : {acted, chained, fromVoid})
    EXPECT_EQ(ErrorOf(promise), "no network");
  engine.StepFrames(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(PromiseExtensionsTest, CatchPassesValuesAtOnceAndHandlesErrorsAtTheLateUpdate) {
  int calls = 0;
  Promise<int> fine;
  const Promise<int> passed = CatchInMainThread(fine, [&calls](std::exception_ptr) { ++calls; });
  fine.Resolve(9);
  EXPECT_TRUE(passed.IsResolved());

  Promise<int> failing;
  // The handler reads `caught` by reference, which works because it runs in a later frame, when
  // the variable has been initialised.
  const Promise<int> caught = CatchInMainThread(failing, [&](std::exception_ptr) {
    ++calls;
    EXPECT_TRUE(caught.IsPending());  // settles after the handler
  });
  failing.Reject("bad reply");
  EXPECT_EQ(calls, 0);
  engine.StepFrames(1);
  EXPECT_EQ(calls, 1);
  // Handling the error does not turn it into a success; the result is rejected with the same
  // message.
  EXPECT_EQ(ErrorOf(caught), "bad reply");
}

TEST_F(PromiseExtensionsTest, FinallySettlesOnceItsActionIsQueued) {
  Promise<int> source;
  int calls = 0;
  // Unlike Then, the result does not wait for the action: it is resolved while the action is still
  // queued for the next frame.
  const Promise<int> finished = FinallyInMainThread(source, [&calls] { ++calls; });
  source.Resolve(1);
  EXPECT_TRUE(finished.IsResolved());
  EXPECT_EQ(calls, 0);
  engine.StepFrames(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace cf
