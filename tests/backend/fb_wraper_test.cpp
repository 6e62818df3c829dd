/*
 * Checks the social login wrapper against a scripted network that records what it is asked and
 * answers inside the call. The fixture installs the script in the engine's slot and keeps a plain
 * pointer to set answers and read the records. A login asks for permissions first and for the
 * profile only if they were granted, then settles one promise. The last test installs nothing and
 * so meets the engine's own network.
 */
#include "backend/fb_wraper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/social_network.h"
#include "engine/scene/world.h"

namespace cf {
namespace {

/// A social network that answers at once with what the test set.
class ScriptedNetwork final : public SocialNetwork {
 public:
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override {
    // Stored before the completion callback runs, so the test can later play the network covering
    // the game.
    hide = std::move(onHide);
    onInitComplete();
  }
  bool IsInitialized() const override { return true; }
  void ActivateApp() override { ++activations; }
  void LogInWithReadPermissions(const std::vector<std::string>& asked,
                                std::function<void(const SocialLoginResult&)> done) override {
    permissions = asked;
    // The state is set before the callback, so code run from it already sees the right login
    // state.
    loggedIn = acceptLogin;
    done({.cancelled = !acceptLogin, .accessToken = acceptLogin ? "tok-1" : ""});
  }
  bool IsLoggedIn() const override { return loggedIn; }
  void LogOut() override { loggedIn = false; }
  void GraphGet(const std::string& path, const std::map<std::string, std::string>&,
                std::function<void(const SocialGraphResult&)> done) override {
    // Every path gets the same answer, so tests tell requests apart by this list.
    paths.push_back(path);
    done(answer);
  }

  bool acceptLogin = true;
  bool loggedIn = false;
  int activations = 0;
  SocialGraphResult answer;
  std::vector<std::string> permissions;
  std::vector<std::string> paths;
  std::function<void(bool)> hide;
};

struct SocialLoginTest : ::testing::Test {
  SocialLoginTest() {
    auto made = std::make_unique<ScriptedNetwork>();
    // The pointer is taken before ownership moves to the engine, and is good only while the engine
    // keeps the network.
    network = made.get();
    SocialNetworkSlot::Install(engine, std::move(made));
  }

  /// Logs in and steps frames until the login settles: the profile's text or the error's.
  std::string LogIn(int* settled) {
    // The handlers write to this local through a reference, so the login has to settle within the
    // three frames below. If it does not, the result is empty and the count stays 0.
    std::string outcome;
    FbWraper::Instance()
        .LogIn()
        .Then([&](const std::shared_ptr<JSONObject>& me) {
          outcome = me->ToString();
          // Both handlers raise the same count, so a count of 1 also rules out a promise that
          // resolves and rejects.
          ++*settled;
        })
        .Catch([&](std::exception_ptr error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& caught) {
            outcome = caught.what();
          }
          ++*settled;
        });
    engine.StepFrames(3);
    return outcome;
  }

  Engine engine{{.echoLog = false}};
  // Needs the engine, so it has to be declared after it.
  World& world = World::Of(engine);
  ScriptedNetwork* network = nullptr;
};

TEST_F(SocialLoginTest, ResolvesWithTheProfileAndTheAccessToken) {
  FbWraper::Init();
  EXPECT_EQ(network->activations, 1);
  // The dictionary lacks the first name, yet the expected text has it: the profile is parsed from
  // the raw result, and the access token is added at its end.
  network->answer = {.resultDictionary = {{"id", "7"}},
                     .rawResult = R"({"id": "7", "first_name": "Ada"})"};
  int settled = 0;
  EXPECT_EQ(LogIn(&settled), R"({"id":"7","first_name":"Ada","access_token":"tok-1"})");
  EXPECT_EQ(settled, 1);
  EXPECT_EQ(network->permissions,
            (std::vector<std::string>{"public_profile", "email", "user_friends", "user_birthday",
                                      "user_location", "user_gender"}));
  EXPECT_EQ(network->paths,
            (std::vector<std::string>{
                "me?fields=id, first_name, last_name, gender, email, birthday, location"}));
}

TEST_F(SocialLoginTest, ACancelledLoginRejectsOnceAndAsksNothingMore) {
  // Init() is not called in this test, so logging in has to work without it.
  network->acceptLogin = false;
  int settled = 0;
  EXPECT_EQ(LogIn(&settled), "User cancelled login");
  EXPECT_EQ(settled, 1);
  EXPECT_TRUE(network->paths.empty());
}

TEST_F(SocialLoginTest, AFailedProfileCallRejectsWithTheRouteAndTheAnswer) {
  // The login itself is accepted; only the profile request fails, and the message joins the route,
  // the error and the raw result.
  network->answer = {.error = "boom", .rawResult = "{}"};
  int settled = 0;
  EXPECT_EQ(LogIn(&settled),
            "Route : " + std::string(FbWraper::kProfileRoute) + " Error: boom result : {}");
  EXPECT_EQ(settled, 1);
}

TEST_F(SocialLoginTest, StopsTheGamesTimeWhileTheNetworkCoversIt) {
  FbWraper::Init();
  engine.Time().SetTimeScale(0.5f);
  network->hide(false);
  EXPECT_EQ(engine.Time().TimeScale(), 0);
  // Uncovering the game sets the scale to 1 and does not bring back the 0.5 from before.
  network->hide(true);
  EXPECT_EQ(engine.Time().TimeScale(), 1);
}

TEST(OfflineSocialLogin, IsCancelledAndSendsNothing) {
  Engine engine({.echoLog = false});
  // Only the world is made and no network installed, so the engine's default one reports the login
  // as cancelled.
  World::Of(engine);
  std::optional<std::string> error;
  FbWraper::Instance().LogIn().Catch([&](std::exception_ptr thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& caught) {
      error = caught.what();
    }
  });
  engine.StepFrames(2);
  EXPECT_EQ(error, "User cancelled login");
  EXPECT_FALSE(SocialNetworkSlot::Of(engine).IsLoggedIn());
}

}  // namespace
}  // namespace cf
