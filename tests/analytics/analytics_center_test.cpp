/*
 * Runs the analytics centre in a small engine with a fixed wall clock and checks what reaches its
 * providers. The Center fixture installs the provider factories first, then a test calls Init and
 * sends events, properties or purchases, which the two recorders keep for comparison. Deliveries
 * that had to wait go out while the engine is stepped, so those tests alternate sending and
 * stepping. The remaining tests check name harmonising and the provider configuration directly,
 * and send through the GameAnalytics adapter to an SDK that writes its calls down as text.
 */
#include "analytics/analytics_center.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <regex>

#include "analytics/game_analytics_provider.h"
#include "engine/core/preferences.h"
#include "engine/platform/game_analytics.h"
#include "engine/scene/world.h"
#include "recording_provider.h"

namespace cf::test {
namespace {

struct Center : ::testing::Test {
  // The clock counts milliseconds, and the made-up ids start with its whole seconds:
  // 1'900'000'000'123 gives the prefix 1900000000 that the tests match.
  Engine engine{
      EngineOptions{.wallClock = [] { return int64_t{1'900'000'000'123}; }, .echoLog = false}};
  std::shared_ptr<Recorder> facebook = std::make_shared<Recorder>("Facebook");
  std::shared_ptr<Recorder> strelvox = std::make_shared<Recorder>("GoogleStrelvox");
  std::vector<std::string> warnings;
  // Declared after the engine, so it is constructed once the engine exists and destroyed before
  // the engine goes.
  AnalyticsCenter center;

  Center() {
    World::Of(engine);
    // The factories hand out the fixture's own recorders, so a test can set `ready` or `failStart`
    // before Init and read the same objects afterwards.
    AnalyticsProviderRegistry::Of(engine).factories = {[this] { return facebook; },
                                                       [this] { return strelvox; }};
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level != LogLevel::Info) warnings.push_back(entry.message);
    });
  }
  // Reads the stored count of an event. The name has to be in its normalised form, "startgame"
  // rather than "startGame", and the spelling "occurence" is part of the stored key.
  int Occurrences(const std::string& name) {
    return engine.Static<Preferences>().GetInt("event_occurence_" + name);
  }
  bool Warned(std::string_view text) {
    for (const std::string& line : warnings)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void Step(double seconds) {
    // Advances in frames of 0.05 s: Step(0.1) runs two frames, at t = 0 and t = 0.05.
    for (double t = 0; t < seconds; t += 0.05) engine.Step(0.05);
  }
};

TEST_F(Center, NormalisesNamesAndKeysAndAddsTheCountAndAnId) {
  center.Init();
  AnalyticsParameters parameters{{"level", 3}, {"biome", 1}, {"gone", {}}, {"Mode", "x"}};
  center.SendEvent("startGame", AnalyticsCenter::GetGamePlayProviders(), 0, parameters);

  ASSERT_EQ(facebook->events.size(), 1u);
  const auto& [name, value, received] = facebook->events[0];
  EXPECT_EQ(name, "startgame");
  // Four keys went in. "gone" has no value and is dropped, "level" and "Mode" become "custom
  // level" and "custom mode", and "biome" stays as it is; with the count and the id that makes
  // five. The renamed keys come after the untouched one, although "level" was given first.
  ASSERT_EQ(received.size(), 5u);
  EXPECT_EQ(received.Entries()[0], (AnalyticsParameters::Entry{"biome", 1}));
  EXPECT_EQ(received.Entries()[1], (AnalyticsParameters::Entry{"custom level", 3}));
  EXPECT_EQ(received.Entries()[2], (AnalyticsParameters::Entry{"custom mode", "x"}));
  EXPECT_EQ(received.Entries()[3], (AnalyticsParameters::Entry{"occurence", 1}));
  const auto* id = std::get_if<std::string>(received.Find("id"));
  ASSERT_NE(id, nullptr);
  EXPECT_TRUE(std::regex_match(*id, std::regex("1900000000_[0-9a-f]{32}"))) << *id;
  // The caller's map is the normalised one, and every provider got the same event.
  EXPECT_EQ(parameters, received);
  EXPECT_EQ(strelvox->events, facebook->events);
  EXPECT_EQ(Occurrences("startgame"), 1);

  // "Start_Game" and "start game" count together; a map with both spellings keeps one key.
  center.SendEvent("Start_Game", {"Facebook"}, 0, {{"level", 1}, {"custom level", 2}});
  center.SendEvent("start game", {"Facebook"}, 0);
  // Both spellings end as "start game". "startGame" has no underscore to turn into a space, so it
  // became "startgame" and has a count of its own.
  EXPECT_EQ(Occurrences("start game"), 2);
  const AnalyticsParameters& both = std::get<2>(facebook->events[1]);
  // "level" is renamed to "custom level" and meets the key already there; its value 1 replaces the
  // 2.
  EXPECT_EQ(*both.Find("custom level"), AnalyticsValue(1));
  EXPECT_EQ(std::get<0>(facebook->events[1]), "start game");
}

TEST_F(Center, RefusesMoreThanSixtyFourKeysBeforeCountingAnything) {
  center.Init();
  AnalyticsParameters many;
  // The limit applies to the keys the caller gives: 64 pass, even though the centre still adds its
  // count and its id.
  for (int i = 0; i < 64; ++i) many.Set(fmt::format("k{}", i), i);
  center.SendEvent("wide", {"Facebook"}, 0, many);
  EXPECT_EQ(facebook->events.size(), 1u);
  AnalyticsParameters tooMany;
  for (int i = 0; i < 65; ++i) tooMany.Set(fmt::format("k{}", i), i);
  EXPECT_THROW(center.SendEvent("wide", {"Facebook"}, 0, tooMany), std::invalid_argument);
  // The refused call left the stored count at the 1 of the accepted event.
  EXPECT_EQ(Occurrences("wide"), 1);
  EXPECT_EQ(facebook->events.size(), 1u);
}

TEST_F(Center, DeliversWhatWaitedInOrderOnceTheCentreAndEachProviderAreReady) {
  strelvox->ready = false;
  center.SendEvent("first", {"Facebook", "GoogleStrelvox"}, 1);
  center.SetUserProperty("payer", std::optional<bool>(true), {"Facebook"});
  Step(0.5);
  EXPECT_TRUE(facebook->events.empty());  // the centre has not started

  center.Init();
  // What waited is delivered while frames run, not inside Init. Once that is done, "second"
  // reaches the ready provider within the SendEvent call, so no step is needed before the checks.
  Step(0.25);
  center.SendEvent("second", {"Facebook", "GoogleStrelvox"}, 2);
  ASSERT_EQ(facebook->events.size(), 2u);
  EXPECT_EQ(std::get<0>(facebook->events[0]), "first");
  EXPECT_EQ(std::get<0>(facebook->events[1]), "second");
  // The test sets "payer" alone. The other property is added without its asking, and the one that
  // waited comes before it.
  EXPECT_EQ(facebook->properties, (std::vector<std::string>{"payer=true", "is Pellixer=false"}));
  EXPECT_TRUE(strelvox->events.empty());

  strelvox->ready = true;
  Step(0.1);
  ASSERT_EQ(strelvox->events.size(), 2u);
  EXPECT_EQ(std::get<0>(strelvox->events[0]), "first");
  EXPECT_EQ(std::get<0>(strelvox->events[1]), "second");
  // The id belongs to the event, not to the delivery, so a provider that gets the event late sees
  // the same id.
  EXPECT_EQ(*std::get<2>(strelvox->events[0]).Find("id"),
            *std::get<2>(facebook->events[0]).Find("id"));
}

TEST_F(Center, AProviderThatFailsToStartIsLoggedAndLeftOut) {
  facebook->failStart = true;
  // One provider's failure does not fail the centre, which still reports success with the provider
  // that remains.
  EXPECT_EQ(center.Init(), ServiceStatus::SUCCESS);
  EXPECT_TRUE(Warned("The Facebook provider did not start and is left out: no SDK"));
  EXPECT_EQ(center.Provider("Facebook"), nullptr);
  // The gameplay list still names Facebook; a listed provider that was left out is passed over and
  // the others get the event.
  center.SendEvent("after", AnalyticsCenter::GetGamePlayProviders(), 0);
  EXPECT_TRUE(facebook->events.empty());
  EXPECT_EQ(strelvox->events.size(), 1u);
}

TEST_F(Center, WarnsOfEmptyListsAndUnknownProviders) {
  center.Init();
  center.SendEvent("lonely", {}, 0);
  EXPECT_TRUE(Warned("No providers defined for event with key 'lonely', not sending anything!"));
  EXPECT_TRUE(Warned("Event lonely couldn't be sent because no provider was given."));
  // An event without providers is still counted, unlike one refused for having too many keys.
  EXPECT_EQ(Occurrences("lonely"), 1);

  // No list is given here. A property then falls back to the gameplay providers, whereas an event
  // with an empty list goes nowhere.
  center.SetUserProperty("x", std::optional<int32_t>(1));
  EXPECT_TRUE(
      Warned("UserProperty x:1 was set to an empty list of providers. It has been sent "
             "to gameplay providers by default."));
  EXPECT_EQ(facebook->properties.back(), "x=1");

  center.RegisterProvidersInitCallBack("Adjust", [] {});
  EXPECT_TRUE(Warned("The provider 'Adjust' you registered a CallBack for can't be found"));
}

TEST_F(Center, GivesEveryProviderOfAPurchaseTheSameMadeUpTransactionId) {
  center.Init();
  // The fifth argument, the transaction id, is empty, so the centre makes one up in the same form
  // as an event id. It is made once for the purchase, which lets the records of different
  // providers be matched.
  center.SendTransaction("coins", "EUR", 2, 4.5, "", "", "", "");
  ASSERT_EQ(facebook->transactions.size(), 1u);
  EXPECT_TRUE(std::regex_match(facebook->transactions[0], std::regex("1900000000_[0-9a-f]{32}")));
  EXPECT_EQ(strelvox->transactions, facebook->transactions);
}

TEST(Harmonize, ReplacesUnderscoresAndLowersOnlyWhenThereIsAReason) {
  // An empty optional means the text needs no change. An underscore or an ASCII capital is what
  // triggers the work; once triggered, lowering covers other alphabets too, so the underscores in
  // the last case also turn É, Ω and Д into small letters, while "Évènement" alone stays as it is.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"startGame", "startgame"},
      {"start game", std::nullopt},
      {"session_start", "session start"},
      {"Évènement", std::nullopt},  // its only capital is not ASCII
      {"Évènement_Ωμέγα_Дом", "évènement ωμέγα дом"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(AnalyticsCenter::HarmonizeString(text), expected) << text;
}

TEST(ProviderConfig, CompletesTheListedTemplatesAndSortsThemByName) {
  Engine engine{EngineOptions{.echoLog = false}};
  EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders(),
            (std::vector<std::string>{"Facebook", "GameAnalytics", "GoogleStrelvox"}));
  EXPECT_EQ(AnalyticsCenter::GetUAProviders(), (std::vector<std::string>{"GoogleStrelvox"}));
  EXPECT_EQ(AnalyticsCenter::GetAllProviders().size(), 8u);

  const auto listed = AnalyticsProviderConfig::SetupConfiguration(
      {{.name = "Tenjin", .useForUA = true}, {.name = "Tenjin"}, {.name = "Unknown"}});
  // Two entries for Tenjin and one unknown name still give eight, the number of known providers:
  // the missing ones are filled in, and neither the duplicate nor the unknown name adds an entry.
  ASSERT_EQ(listed.size(), 8u);
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));
  for (const auto& config : listed) {
    if (config.name == "Tenjin") {
      // The flag of the first Tenjin entry survives the second, which does not set it.
      EXPECT_TRUE(config.useForUA);
    }
  }
}

/// The SDK's calls, as text.
struct RecordingSdk final : GameAnalytics {
  explicit RecordingSdk(std::vector<std::string>& calls) : calls(calls) {}
  void Initialize() override { calls.push_back("init"); }
  bool IsInitialized() const override { return true; }
  void NewDesignEvent(const std::string& name, float value) override {
    calls.push_back(fmt::format("design {} {}", name, value));
  }
  void NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                  const std::string& itemType, const std::string& itemId,
                                  const std::string& cartType, const std::string& receipt,
                                  const std::string& signature) override {
    calls.push_back(fmt::format("business {} {} {} {} '{}' {} {}", currency, amount, itemType,
                                itemId, cartType, receipt, signature));
  }
  // Refers to the test's own vector, so the calls can be read after the slot has taken ownership
  // of the SDK.
  std::vector<std::string>& calls;
};

TEST(GameAnalyticsAdapter, PassesNameAndValueAndPricesInHundredths) {
  Engine engine{EngineOptions{.echoLog = false}};
  World::Of(engine);
  std::vector<std::string> calls;
  GameAnalyticsSlot::Install(engine, std::make_unique<RecordingSdk>(calls));
  AnalyticsProviderRegistry::Of(engine).factories = {
      [] { return std::make_shared<GameAnalyticsProvider>(); }};
  AnalyticsCenter center;
  center.Init();
  center.SendEvent("startGame", {"GameAnalytics"}, 2.5f, {{"level", 3}});
  center.SendTransaction("gems", "EUR", 3, 4.5, "t1", "receipt", "signature", "");
  // The price 4.5 becomes 450 hundredths and is not multiplied by the quantity 3, which would give
  // 1350. The event's parameters and the transaction id do not appear in the SDK calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "design startgame 2.5",
                                             "business EUR 450 IAP gems '' receipt signature"}));
}

}  // namespace
}  // namespace cf::test
