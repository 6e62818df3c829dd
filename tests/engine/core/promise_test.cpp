/*
 * Pins down how a promise settles and how its outcome travels along a chain of Then, Catch and
 * Finally. Handlers attached to a pending promise run inside the Resolve or Reject call that
 * settles it, and those attached later run at once, so most tests can check results without
 * waiting. Copies of a promise share one state, which is why a handler can capture one by value
 * and see it settled elsewhere. The last test settles from a second thread to check where handlers
 * run and that none is lost or repeated.
 */
#include "engine/core/promise.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cf {
namespace {

// Rethrows to recover the type behind the pointer. The logic_error clause has to come first,
// because std::exception would match it as well; the prefix then proves that the type survived.
// Classes derived from logic_error, such as out_of_range, get the prefix too.
std::string Message(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::logic_error& caught) {
    return "logic_error: " + std::string(caught.what());
  } catch (const std::exception& caught) {
    return caught.what();
  }
}

TEST(Promise, ChainsValuesThroughEachFormOfThen) {
  Promise<int> start;
  std::vector<std::string> seen;
  Promise<void> done = start.Then([](int value) { return value + 1; })
                           .Then([](int value) {
                             // A promise returned by a handler is unwrapped, so the next Then
                             // receives the string itself: 1 becomes 2, then "2!".
                             return Promise<std::string>::Resolved(std::to_string(value) + "!");
                           })
                           .Then([&](const std::string& text) { seen.push_back(text); });
  Promise<int> fromVoid = done.Then([] { return 7; });
  EXPECT_TRUE(done.IsPending());
  EXPECT_TRUE(start.Resolve(1));
  EXPECT_EQ(seen, std::vector<std::string>{"2!"});
  EXPECT_TRUE(done.IsResolved());
  // Attached to a settled promise, a handler runs at once.
  fromVoid.Then([&](int value) { seen.push_back(std::to_string(value)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"2!", "7"}));
}

TEST(Promise, WaitsForAPromiseThatAHandlerReturns) {
  Promise<int> inner;
  Promise<int> outer = Promise<void>::Resolved().Then([inner] { return inner; });
  EXPECT_TRUE(outer.IsPending());
  // Settles outer as well, since it has been waiting on the promise its handler returned.
  inner.Resolve(5);
  int got = 0;
  outer.Then([&](int value) { got = value; });
  EXPECT_EQ(got, 5);
}

TEST(Promise, SettlesOnceAndIgnoresLaterSettling) {
  Promise<int> promise;
  int calls = 0;
  int got = 0;
  promise.Then([&](int value) {
    ++calls;
    got = value;
  });
  // The result tells whether this call settled the promise, so later attempts return false and
  // change nothing.
  EXPECT_TRUE(promise.Resolve(1));
  EXPECT_FALSE(promise.Resolve(2));
  EXPECT_FALSE(promise.Reject("late"));
  EXPECT_TRUE(promise.IsResolved());
  EXPECT_FALSE(promise.IsRejected());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, 1);
}

TEST(Promise, RejectionSkipsThenAndReachesCatchWithItsType) {
  Promise<int> start;
  int thenCalls = 0;
  std::string caught;
  // Both handlers count themselves, so a total of 0 shows that the rejection passed over the two
  // of them.
  start.Then([&](int value) { return ++thenCalls + value; })
      .Then([&](int) { ++thenCalls; })
      .Catch([&](std::exception_ptr error) { caught = Message(error); });
  start.Reject(std::logic_error("broken"));
  EXPECT_EQ(thenCalls, 0);
  EXPECT_EQ(caught, "logic_error: broken");
}

TEST(Promise, AThrowingHandlerRejectsWhatThenReturned) {
  Promise<int> failed =
      Promise<int>::Resolved(1).Then([](int) -> int { throw std::out_of_range("too far"); });
  EXPECT_TRUE(failed.IsRejected());
  std::string caught;
  failed.Catch([&](std::exception_ptr error) { caught = Message(error); });
  EXPECT_EQ(caught, "logic_error: too far");
}

TEST(Promise, CatchRecoversWithAValueAndOnlyObservesWithVoid) {
  const auto rejected = Promise<int>::Rejected(std::runtime_error("lost"));
  int recovered = 0;
  // A Catch handler that returns a value turns the rejection into a resolved promise.
  rejected.Catch([](std::exception_ptr) { return 7; }).Then([&](int value) { recovered = value; });
  EXPECT_EQ(recovered, 7);

  int observed = 0;
  // With a void handler there is no value to recover with, so the same rejection goes on to the
  // next promise.
  Promise<int> passedOn = rejected.Catch([&](std::exception_ptr) { ++observed; });
  EXPECT_EQ(observed, 1);
  EXPECT_TRUE(passedOn.IsRejected());

  int value = 0;
  // With nothing to catch, the handler is skipped and 3 passes through; observed stays at 1.
  Promise<int>::Resolved(3).Catch([&](std::exception_ptr) { ++observed; }).Then([&](int got) {
    value = got;
  });
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(value, 3);
}

TEST(Promise, FinallyRunsEitherWayAndPassesTheOutcomeOn) {
  int ran = 0;
  Promise<std::string> resolved;
  Promise<std::string> afterResolved = resolved.Finally([&] { ++ran; });
  Promise<std::string> rejected;
  Promise<std::string> afterRejected = rejected.Finally([&] { ++ran; });
  resolved.Resolve("fine");
  rejected.Reject("bad");
  EXPECT_EQ(ran, 2);
  std::string value;
  afterResolved.Then([&](const std::string& got) { value = got; });
  EXPECT_EQ(value, "fine");
  EXPECT_TRUE(afterRejected.IsRejected());

  // An exception from the Finally handler replaces the resolved outcome with a rejection.
  Promise<void> throwing = Promise<void>::Resolved().Finally([] { throw std::runtime_error("x"); });
  EXPECT_TRUE(throwing.IsRejected());
}

TEST(Promise, AllGathersValuesInOrderAndRejectsOnce) {
  std::vector<Promise<int>> parts(3);
  std::vector<int> values;
  Promise<int>::All(parts).Then([&](const std::vector<int>& got) { values = got; });
  // Settled in the order 2, 0, 1, yet the result follows the positions in the list: 10, 20, 30.
  parts[2].Resolve(30);
  parts[0].Resolve(10);
  EXPECT_TRUE(values.empty());
  parts[1].Resolve(20);
  EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));

  std::vector<Promise<void>> steps(3);
  int rejections = 0;
  std::string caught;
  Promise<void>::All(steps).Catch([&](std::exception_ptr error) {
    ++rejections;
    caught = Message(error);
  });
  steps[1].Reject("first");
  steps[0].Resolve();
  // All was already rejected by steps[1], so this second rejection is ignored and "first" remains
  // the reported error.
  steps[2].Reject("second");
  EXPECT_EQ(rejections, 1);
  EXPECT_EQ(caught, "first");

  // An empty list has nothing to wait for, so it resolves at once instead of staying pending.
  EXPECT_TRUE(Promise<int>::All({}).IsResolved());
}

TEST(Promise, SettledOnAnotherThreadRunsHandlersThere) {
  // Repeated because the timing between the two threads varies from round to round.
  for (int round = 0; round < 50; ++round) {
    Promise<int> promise;
    std::atomic<int> before = 0;
    std::atomic<int> after = 0;
    std::thread::id ranOn;
    // Attached before the thread starts, so it can run on that thread alone. ranOn needs no lock,
    // as it is read after the join.
    promise.Then([&](int value) {
      ranOn = std::this_thread::get_id();
      before += value;
    });
    std::thread settler([&] { promise.Resolve(1); });
    // Read before the join, because a joined std::thread no longer reports the id of its thread.
    const std::thread::id settlerId = settler.get_id();
    // Attached while the other thread may be settling: runs exactly once, here or there.
    promise.Then([&](int value) { after += value; });
    settler.join();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(ranOn, settlerId);
    EXPECT_EQ(after, 1);
  }
}

}  // namespace
}  // namespace cf
