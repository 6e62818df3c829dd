/*
 * Sends batches through the publisher's static methods and compares what the loopback servers
 * received, down to paths, headers and whole bodies. Two clocks matter: `now` decides how old a
 * token is, while engine steps let retry delays pass, and neither moves the other. A test
 * therefore sets `now` to age a token and steps the engine to reach a retry. Waiting is done on a
 * condition, such as a request having arrived or an error having been logged, because replies come
 * from other threads.
 */
#include <gtest/gtest.h>

#include "analytics/http_client_manager.h"
#include "analytics/pubsub_wrapper.h"
#include "pubsub_fixture.h"

namespace cf::test {
namespace {

using Publisher = PubSubWrapper;
using Answer = PubSubFixture::Answer;

struct PubSub : PubSubFixture {
  // The base constructor has already made the key pair and the engine; the file only has to exist
  // before Start, and one test removes it again.
  PubSub() { keyPair.Write(keyFile, kPassword); }
};

TEST_F(PubSub, PublishesTheBatchWithATokenFromASignedAssertion) {
  Start();
  const std::vector<Publisher::Event> batch = {
      {"level_start",
       1,
       {{"level", int64_t{12}}, {"boosted", true}, {"city", std::string("Oslo")}}},
      {"coins", 2.5f, {{"ratio", 0.25}}}};
  // Both sends happen before a token exists, so they also show that waiting bodies leave in the
  // order they were sent.
  Publisher::SendEvents(batch, false, "2 events");
  Publisher::SetUserProperty({{"country", std::string("NO")}, {"payer", false}}, "");
  ASSERT_TRUE(StepUntilPublished(2));
  Settle();

  // One token request served both publishes.
  ASSERT_EQ(claims.size(), 1u);
  // The lifetime asked for is 3300 seconds: 1900000000 + 3300 = 1900003300. The text is compared
  // whole, so the order of the claims counts too.
  EXPECT_EQ(claims[0], R"({"iss":"events@analytics.example","scope":")" + std::string(kScope) +
                           R"(","aud":")" + tokens.Url("/oauth2/v4/token") +
                           R"(","iat":1900000000,"exp":1900003300})");
  EXPECT_TRUE(Publisher::IsReady());
  EXPECT_EQ(Publisher::Instance().TokenExpiry(), kStart + 3300);

  const auto published = Published();
  EXPECT_EQ(published[0].path, "/v1/projects/pellix-api/topics/user_event:publish");
  // Each value is sent as text: 12 as "12", true as "True" and 2.5f as "2.5". The name and value
  // of an event come ahead of its parameters.
  EXPECT_EQ(published[0].body,
            R"({"messages":[{"attributes":{"name":"level_start","value":"1","level":"12",)"
            R"("boosted":"True","city":"Oslo"}},{"attributes":{"name":"coins","value":"2.5",)"
            R"("ratio":"0.25"}}]})");
  EXPECT_EQ(published[1].path, "/v1/projects/pellix-api/topics/user_property:publish");
  EXPECT_EQ(published[1].body, R"({"messages":[{"attributes":{"country":"NO","payer":"False"}}]})");
  for (const auto& request : published) {
    EXPECT_EQ(Header(request.headers, "Authorization"), "Bearer tok-1");
    EXPECT_EQ(Header(request.headers, "Accept"), "application/json");
    EXPECT_EQ(Header(request.headers, "Content-Type"), "text/plain; charset=utf-8");
  }
  EXPECT_EQ(CountLines("PubSubWrapper: Sending 2 events"), 1u);
  EXPECT_EQ(CountLines("PubSubWrapper: Message containing 2 events was sent"), 1u);
  EXPECT_EQ(engine->Logger().ErrorCount(), 0);
}

TEST_F(PubSub, AFlushNeitherWaitsNorLogs) {
  Start();
  // The second argument marks a flush. The event still arrives, but neither the sending line nor
  // the sent line is logged.
  Publisher::SendEvents(OneEvent("quit"), true, "flushed");
  ASSERT_TRUE(StepUntilPublished(1));
  Settle();
  EXPECT_EQ(CountLines("PubSubWrapper:"), 0u);
}

TEST_F(PubSub, RenewsTheTokenOnceLessThanFiveOfItsMinutesRemain) {
  Start();
  Publisher::SendEvents(OneEvent("a"), false, "");
  ASSERT_TRUE(StepUntilPublished(1));
  // 3300 - 2999 leaves 301 seconds, so the first token is still used.
  now = (kStart + 2999) * 1000;
  Publisher::SendEvents(OneEvent("b"), false, "");
  ASSERT_TRUE(StepUntilPublished(2));
  // Exactly 300 seconds are left, which already counts as too few: the third publish waits for
  // "tok-2".
  now = (kStart + 3000) * 1000;
  Publisher::SendEvents(OneEvent("c"), false, "");
  ASSERT_TRUE(StepUntilPublished(3));
  Settle();

  EXPECT_EQ(tokensGiven, 2);
  const auto published = Published();
  EXPECT_EQ(Header(published[1].headers, "Authorization"), "Bearer tok-1");
  EXPECT_EQ(Header(published[2].headers, "Authorization"), "Bearer tok-2");
  // The new lifetime runs from the renewal, giving kStart + 6300.
  EXPECT_EQ(Publisher::Instance().TokenExpiry(), kStart + 3000 + 3300);
}

TEST_F(PubSub, ATokenReplyWithoutATokenIsAFailure) {
  const struct {
    Answer answer;
    const char* error;
  } cases[] = {{Answer::ErrorStatus, "GetAccessToken failed : HTTP/1.1 500 Internal Server Error"},
               {Answer::NoToken, "GetAccessToken failed : the reply holds no access_token"}};
  // Each case gets a new engine on the same servers. The two error texts differ, so a line left
  // from the first case cannot satisfy the wait in the second.
  for (auto [answer, error] : cases) {
    NewEngine();
    tokenAnswer = answer;
    Start();
    Publisher::SendEvents(OneEvent("lost"), false, "");
    // Waits for the log line, since the token server sees the request before the publisher has
    // handled the answer.
    ASSERT_TRUE(StepUntil(*engine, [&] { return CountLines(error) > 0; }));
    EXPECT_FALSE(Publisher::IsReady());
    EXPECT_EQ(Publisher::Instance().TokenExpiry(), 0);
    EXPECT_EQ(Publisher::Instance().Waiting(), 1u);  // kept for the next token
    EXPECT_TRUE(topics.Requests().empty());
  }
}

TEST_F(PubSub, APublishAnsweredWithAnErrorIsReportedNeverAsSentAndRenewsTheToken) {
  Start();
  // Only the topic fails here; the token is still granted, so the publish goes out and is refused.
  topicStatus = 500;
  Publisher::SendEvents(OneEvent("refused"), false, "refused");
  ASSERT_TRUE(StepUntilPublished(1));
  Settle();
  EXPECT_EQ(CountLines("PushMessage failed : HTTP/1.1 500 Internal Server Error"), 1u);
  EXPECT_EQ(CountLines("PubSubWrapper: Message containing"), 0u);
  // The refusal discards the token although its time is not up, so the next publish needs a new
  // one.
  EXPECT_FALSE(Publisher::IsReady());

  topicStatus = 200;
  Publisher::SendEvents(OneEvent("later"), false, "");
  engine->Step(Publisher::kFirstRetrySeconds);  // the renewal waits for its delay
  ASSERT_TRUE(StepUntilPublished(2));
  EXPECT_EQ(tokensGiven, 2);
  EXPECT_EQ(Header(Published()[1].headers, "Authorization"), "Bearer tok-2");
}

TEST_F(PubSub, AKeyFileThatAppearsLaterPublishesTheFirstBody) {
  // Undoes the constructor's write, so that the publisher starts without a key.
  std::filesystem::remove(keyFile);
  Start();
  Publisher::SendEvents(OneEvent("first"), false, "");
  ASSERT_TRUE(StepUntil(*engine, [&] { return CountLines(Publisher::kMissingKeyError) > 0; }));
  keyPair.Write(keyFile, kPassword);
  // Covers the retry delay; the file is looked for again only after that.
  engine->Step(Publisher::kFirstRetrySeconds);
  ASSERT_TRUE(StepUntilPublished(1));
  // The event sent while the key was missing was kept, and it is the first body to arrive.
  EXPECT_NE(Published()[0].body.find(R"("name":"first")"), std::string::npos);
  EXPECT_EQ(CountLines(Publisher::kMissingKeyError), 1u);
}

TEST_F(PubSub, AWrongPasswordIsAClearErrorAndAsksForNoToken) {
  // Scope and account are left out because the run ends at the key file, before an assertion is
  // built.
  Start({.pubSubUrl = topics.Url(),
         .tokenUrl = tokens.Url("/oauth2/v4/token"),
         .keyFile = keyFile,
         .keyFilePassword = "not-the-password"});
  ASSERT_TRUE(StepUntil(*engine, [&] { return engine->Logger().ErrorCount() > 0; }));
  // The message must name both the problem and the setting to change.
  EXPECT_NE(Log().back().find("password of the key file"), std::string::npos) << Log().back();
  EXPECT_NE(Log().back().find("keyFilePassword"), std::string::npos);
  EXPECT_TRUE(tokens.Requests().empty());
}

TEST_F(PubSub, OpensKeyFilesInTheOlderCiphers) {
  // Without the provider, Write could not make the file and would fail the test for a reason
  // outside the publisher.
  if (!ServiceAccountKeyPair::CanWriteLegacy())
    GTEST_SKIP() << "OpenSSL's legacy provider is not installed";
  keyPair.Write(keyFile, kPassword, true);
  Start();
  // Being ready takes a granted token, so the key was read from the file and used to sign.
  ASSERT_TRUE(StepUntil(*engine, [&] { return Publisher::IsReady(); }));
}

TEST_F(PubSub, WithAnAddressMissingDropsEverythingSilently) {
  PubSubSettings settings = Settings();
  settings.pubSubUrl.clear();
  Start(settings);
  Publisher::SendEvents(OneEvent("dropped"), false, "dropped");
  Publisher::SetUserProperty({{"a", std::string("b")}}, "dropped");
  // Nothing is expected to happen, so there is no condition to wait for; a fixed stretch gives a
  // stray request the time to show itself.
  StepFor(*engine, 0.2);
  EXPECT_FALSE(Publisher::IsReady());
  // Unlike with a missing key file, the events are not kept for later.
  EXPECT_EQ(Publisher::Instance().Waiting(), 0u);
  EXPECT_TRUE(tokens.Requests().empty());
  EXPECT_TRUE(Log().empty());
}

TEST_F(PubSub, AtQuitTheLastBatchStillLeaves) {
  Start();
  Publisher::SendEvents(OneEvent("last"), true, "");
  // Ends the engine without a single step after the send, so the token request and the publish
  // both have to finish during the shutdown. The count is read at once for the same reason.
  NewEngine();
  EXPECT_EQ(topics.Requests().size(), 1u);
}

/// Publishes once a minute of the engine's clock for an hour against a failing service.
TEST_F(PubSub, AFailingServiceKeepsTheLogShort) {
  RawLoopbackServer stalled(std::nullopt);
  // The server lives only until the end of this statement, so the address outlasts it and nothing
  // answers there.
  const std::string downUrl = std::make_unique<RawLoopbackServer>("")->Url("/oauth2/v4/token");
  const struct {
    const char* name;
    std::string tokenUrl;
    Answer tokenAnswer;
    int topicStatus;
  } cases[] = {
      {"token server down", downUrl, Answer::Good, 200},
      {"token server stalled", stalled.Url("/oauth2/v4/token"), Answer::Good, 200},
      {"token server answering 500", tokens.Url("/oauth2/v4/token"), Answer::ErrorStatus, 200},
      {"topic answering 500", tokens.Url("/oauth2/v4/token"), Answer::Good, 500},
      {"key file missing", tokens.Url("/oauth2/v4/token"), Answer::Good, 200}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    NewEngine();
    Engine& other = *engine;
    tokenAnswer = test.tokenAnswer;
    topicStatus = test.topicStatus;
    PubSubSettings settings = Settings();
    settings.tokenUrl = test.tokenUrl;
    if (std::string_view(test.name) == "key file missing") settings.keyFile = data / "none.p12";
    Start(settings);
    for (int minute = 0; minute < 60; ++minute) {
      Publisher::SendEvents(OneEvent("tick"), false, "tick");
      HttpClientManager& client = HttpClientManager::Of(other);
      // Goes on once the token request is either finished or on the wire.
      StepUntil(other, [&] {
        return !Publisher::Instance().TokenRequestUnderWay() || client.Pending() > 0;
      });
      // The result is ignored on purpose: against the stalled server the request stays pending.
      StepUntil(
          other, [&] { return client.Pending() == 0; }, 0.3);
      other.Step(60);  // a stalled request ends after its time-out
      // Stepping does not move the wall clock, so it is advanced by the same minute by hand.
      now += 60'000;
    }
    // Retries after 5, 10, 20 ... 300 seconds come to 17 in the hour; one a publish would be 60.
    EXPECT_LE(other.Logger().ErrorCount(), 18);
    // The lower bound keeps a service that fails without any report from passing.
    EXPECT_GE(other.Logger().ErrorCount(), 1);
  }
}

TEST(PubSubBase64, IsUrlSafeWithoutPadding) {
  // The bits 111110 111111 1111(00) are 62, 63 and 60, written "-", "_" and "8"; standard Base64
  // would give "+/8=".
  const uint8_t bytes[] = {0xFB, 0xFF};
  EXPECT_EQ(PubSubWrapper::Base64UrlEncode(bytes), "-_8");
}

}  // namespace
}  // namespace cf::test
