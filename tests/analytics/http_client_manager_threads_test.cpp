/*
 * Drives the HTTP client against servers on the loopback interface and checks that requests leave
 * one at a time over a kept-alive connection. A test posts requests, then steps the engine until
 * their promises settle, while the server's handler records the overlap and the client ports.
 * Other tests cover a host that cannot be reached, the headers of a JSON post, posting from
 * several threads, and shutting the engine down with a request still unanswered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "analytics/http_client_manager.h"
#include "pubsub_fixture.h"

namespace cf::test {
namespace {

struct SerialClient : ::testing::Test {
  LoopbackServer server;
  // Guards `ports`, which the handler fills on the server's threads.
  std::mutex lock;
  std::vector<int> ports;  ///< The client's port of each request, in order of arrival.
  std::atomic<int> onWire = 0, mostOnWire = 0;
  Engine engine{{.echoLog = false}};
  HttpClientManager& client = HttpClientManager::Of(engine);

  SerialClient() {
    server.Routes().Post("/echo",
                         [this](const httplib::Request& request, httplib::Response& response) {
                           // Counted before the sleep, so a second request arriving during the 30
                           // ms would raise `onWire` to 2 and leave that in `mostOnWire`.
                           mostOnWire = std::max(mostOnWire.load(), ++onWire);
                           std::this_thread::sleep_for(std::chrono::milliseconds(30));
                           {
                             std::lock_guard hold(lock);
                             ports.push_back(request.remote_port);
                           }
                           --onWire;
                           // The body "refuse" selects an error status, but the answer still has a
                           // body, so the test can see that both reach the caller.
                           response.status = request.body == "refuse" ? 400 : 200;
                           response.set_content("answer to " + request.body, "text/plain");
                         });
    server.Start();
  }
};

TEST_F(SerialClient, SendsOneRequestAtATimeInOrderOnOneConnection) {
  std::vector<Promise<HttpResponse>> answers;
  for (const char* body : {"one", "two", "refuse", "four"})
    answers.push_back(client.PostAsync(server.Url("/echo"), {body, "text/plain"}));
  // Waiting for the last answer is enough because requests are answered in the order they were
  // posted.
  ASSERT_TRUE(StepUntil(engine, [&] { return !answers.back().IsPending(); }));

  const auto received = server.Requests();
  ASSERT_EQ(received.size(), 4u);
  const char* order[] = {"one", "two", "refuse", "four"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(received[i].body, order[i]);
    ASSERT_TRUE(answers[i].IsResolved()) << "an error status is an answer, not a failure";
    answers[i].Then([&, i](const HttpResponse& response) {
      EXPECT_EQ(response.body, std::string("answer to ") + order[i]);
    });
  }
  EXPECT_EQ(mostOnWire, 1);
  // A new connection would normally come from another client port, so a single distinct port means
  // the connection was reused, even after the 400.
  EXPECT_EQ(std::set<int>(ports.begin(), ports.end()).size(), 1u) << "one kept-alive connection";
}

TEST_F(SerialClient, AnUnreachableHostFailsOnlyItsOwnCaller) {
  // The temporary server is destroyed at the end of this statement, which leaves the address of a
  // port that nothing listens on any more.
  const std::string closed = std::make_unique<RawLoopbackServer>("")->Url("/echo");
  Promise<HttpResponse> lost = client.PostAsync(closed, {"lost", "text/plain"});
  Promise<HttpResponse> second = client.PostAsync(server.Url("/echo"), {"two", "text/plain"});
  Promise<HttpResponse> third = client.PostAsync(server.Url("/echo"), {"three", "text/plain"});
  ASSERT_TRUE(StepUntil(engine, [&] { return !third.IsPending(); }));
  EXPECT_TRUE(lost.IsRejected());
  std::string error;
  lost.Catch([&](std::exception_ptr failure) {
    // An exception_ptr cannot be read directly; rethrowing it is the way to its message.
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      error = e.what();
    }
  });
  EXPECT_EQ(error, "Cannot connect to destination host");
  EXPECT_TRUE(second.IsResolved());
  EXPECT_TRUE(third.IsResolved());
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(SerialClient, PostsJsonAsTextAcceptingJsonWithNoOtherHeaderOfItsOwn) {
  Promise<HttpResponse> answer = client.PostJsonAsync(server.Url("/echo"), R"({"a":1})");
  ASSERT_TRUE(StepUntil(engine, [&] { return !answer.IsPending(); }));
  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.body, R"({"a":1})");
  EXPECT_EQ(Header(request.headers, "Accept"), "application/json");
  EXPECT_EQ(Header(request.headers, "Content-Type"), "text/plain; charset=utf-8");
  EXPECT_FALSE(request.headers.count("Authorization"));
}

TEST_F(SerialClient, RequestsPostedFromOtherThreadsLeaveInTurn) {
  // Sized in advance, so each thread assigns its own element and the vector never reallocates
  // under them.
  std::vector<Promise<HttpResponse>> answers(4);
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i)
    posters.emplace_back([&, i] {
      answers[i] = client.PostAsync(server.Url("/echo"), {std::to_string(i), "text/plain"});
    });
  // The promises are read only after the joins, when the threads have finished writing. The
  // threads may post in any order, so the test checks the number of requests and not their
  // sequence.
  for (std::thread& poster : posters) poster.join();
  ASSERT_TRUE(StepUntil(engine, [&] {
    for (const auto& answer : answers)
      if (answer.IsPending()) return false;
    return true;
  }));
  EXPECT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(mostOnWire, 1);
}

TEST(SerialClientAtQuit, LeavesARequestThatStalledLongAgoBehind) {
  RawLoopbackServer stalled(std::nullopt);
  // Declared before the engine, so the counter outlives the phase that refers to it while the
  // engine is torn down.
  int frames = 0;
  auto engine = std::make_unique<Engine>(EngineOptions{.echoLog = false});
  engine->AddPhase(FramePhase::Update, 0, [&frames] { ++frames; });
  HttpClientManager::Of(*engine).PostAsync(stalled.Url(), {"x", "text/plain"});
  for (int i = 0; i < 6; ++i) engine->Step(0.5);  // three seconds on the engine's clock
  // The request has to be unanswered still, or the quit below would have nothing to wait for.
  ASSERT_EQ(HttpClientManager::Of(*engine).Pending(), 1u);
  const int before = frames;
  engine.reset();
  EXPECT_EQ(frames, before) << "the quit stepped the game while waiting for a stalled server";
}

}  // namespace
}  // namespace cf::test
