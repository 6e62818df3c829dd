/*
 * Checks the Facebook provider against a social network that keeps its log in memory. The fixture
 * installs that network and a factory for the provider, then a test calls Init on the centre and
 * sends; the data goes from the centre through the provider into `logged`. While the network says
 * it is not initialised, deliveries wait in the centre and leave during later engine steps. One
 * test builds the provider by itself, to start it without a template.
 */
#include "analytics/facebook_analytics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/analytics_center.h"
#include "engine/platform/social_network.h"
#include "engine/scene/world.h"

namespace cf::test {
namespace {

/// A network that keeps what it is asked to log and becomes initialised when told.
struct LoggingNetwork final : SocialNetwork {
  struct Logged {
    std::string name;
    float value;
    std::string currency;
    SocialEventParameters parameters;
  };
  void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
    // Counts the start and reports completion at once but leaves `initialized` alone, so a test
    // decides when the network counts as ready.
    ++starts;
    // Calling an empty std::function throws, hence the check.
    if (onInitComplete) onInitComplete();
  }
  bool IsInitialized() const override { return initialized; }
  void ActivateApp() override {}
  void LogInWithReadPermissions(const std::vector<std::string>&,
                                std::function<void(const SocialLoginResult&)>) override {}
  bool IsLoggedIn() const override { return false; }
  void LogOut() override {}
  void GraphGet(const std::string&, const std::map<std::string, std::string>&,
                std::function<void(const SocialGraphResult&)>) override {}
  void LogAppEvent(const std::string& name, float valueToSum,
                   const SocialEventParameters& parameters) override {
    // App events and purchases share one list, which keeps their relative order; an app event has
    // an empty currency.
    logged.push_back({name, valueToSum, "", parameters});
  }
  void LogPurchase(float amount, const std::string& currency,
                   const SocialEventParameters& parameters) override {
    logged.push_back({"purchase", amount, currency, parameters});
  }

  bool initialized = true;
  int starts = 0;
  std::vector<Logged> logged;
};

struct Facebook : ::testing::Test {
  Engine engine{EngineOptions{.echoLog = false}};
  LoggingNetwork* network = nullptr;
  std::vector<std::string> warnings;
  AnalyticsCenter center;

  Facebook() {
    World::Of(engine);
    auto owned = std::make_unique<LoggingNetwork>();
    // The plain pointer is taken before ownership moves to the slot, since `owned` is null
    // afterwards. It is valid for as long as the slot keeps this network.
    network = owned.get();
    SocialNetworkSlot::Install(engine, std::move(owned));
    AnalyticsProviderRegistry::Of(engine).factories = {
        [] { return std::make_shared<FacebookAnalytics>(); }};
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level != LogLevel::Info) warnings.push_back(entry.message);
    });
  }
  void Step(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) engine.Step(0.05);
  }
};

TEST_F(Facebook, AppEventsCarryTheParametersTheCentreMadeAndPurchasesOneUnit) {
  center.Init();
  EXPECT_EQ(network->starts, 1);
  center.SendGamePlayEvent("startGame", 2, {{"biome", 1}, {"level", 3}});
  ASSERT_EQ(network->logged.size(), 1u);
  EXPECT_EQ(network->logged[0].name, "startgame");
  EXPECT_EQ(network->logged[0].value, 2);
  std::vector<std::string> keys;
  for (const auto& [key, value] : network->logged[0].parameters) keys.push_back(key);
  // "level" has already been renamed by the centre, and the count and the id follow the caller's
  // parameters, so the provider passes the map on in the centre's order.
  EXPECT_EQ(keys, (std::vector<std::string>{"biome", "custom level", "occurence", "id"}));
  EXPECT_EQ(network->logged[0].parameters[1].second, SocialEventValue(3));

  center.SendTransaction("magma", "EUR", 3, 4.5, "t-1", "r", "s", "o");
  ASSERT_EQ(network->logged.size(), 2u);
  const LoggingNetwork::Logged& purchase = network->logged[1];
  EXPECT_EQ(purchase.value, 4.5f);  // the quantity is not multiplied in
  EXPECT_EQ(purchase.currency, "EUR");
  EXPECT_EQ(purchase.parameters, (SocialEventParameters{{"productId", "magma"},
                                                        {"quantity", 3},
                                                        {"unitPrice", 4.5},
                                                        {"transactionId", "t-1"},
                                                        {"receipt", "r"},
                                                        {"signature", "s"},
                                                        {"otherInfos", "o"}}));
}

TEST_F(Facebook, WithoutATemplateItWarnsAndNeverStartsTheNetwork) {
  network->initialized = false;
  // Built without the centre, so that Init can be given no template.
  FacebookAnalytics provider;
  bool called = false;
  provider.RegisterInitializationCallBack([&] { called = true; });
  provider.Init(nullptr);
  EXPECT_EQ(network->starts, 0);
  // The callback was registered before Init, so it stays uncalled because the start was abandoned
  // and not because it came too late.
  EXPECT_FALSE(called);
  // Searches the whole list, so other warnings logged before or after do not matter.
  EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                         [](const std::string& line) {
                           return line.find(
                                      "No AnalyticsConfigTemplate attached to the "
                                      "Facebook provider.") != std::string::npos;
                         }),
            warnings.end());
}

TEST_F(Facebook, WhileTheNetworkIsNotReadyOnlyTheLatestDeliveriesWait) {
  network->initialized = false;
  center.Init();
  const int sent = static_cast<int>(AnalyticsCenter::kMaxWaitingPerProvider) + 36;
  // Each event carries its index as its value, which shows later which ones survived. With 36 more
  // than the limit, the values 0 to 35 are dropped and the first one kept is 36.
  for (int i = 0; i < sent; ++i) center.SendGamePlayEvent("tick", static_cast<float>(i));
  // A second of frames with the network not ready delivers nothing, and costs nothing either: the
  // full limit still arrives below.
  Step(1);
  EXPECT_TRUE(network->logged.empty());

  network->initialized = true;
  // Readiness is noticed while stepping, not when the flag changes; two frames are enough for the
  // whole queue.
  Step(0.1);
  ASSERT_EQ(network->logged.size(), AnalyticsCenter::kMaxWaitingPerProvider);
  EXPECT_EQ(network->logged.front().value, 36);  // the oldest were dropped, in order
  EXPECT_EQ(network->logged.back().value, sent - 1);
}

}  // namespace
}  // namespace cf::test
