/*
 * Runs the client's event preparation, batching, sessions and stored records, with publishing
 * replaced by lists. SendEvent only gathers; a batch arrives in SendFinalEvents some five seconds
 * later, or at once when focus is lost, while each user property produces a payload straight away.
 * The fixture advances the wall clock and the engine together in steps of a tenth of a second.
 * Restart builds a new engine and client on the same data folder, which shows what was saved.
 */
#include "analytics/strelvox_client.h"

#include <gtest/gtest.h>

#include <regex>

#include "analytics/analytics_center.h"
#include "engine/scene/world.h"
#include "persistence/data_cache.h"
#include "support/temp_dir.h"

namespace cf::test {
namespace {

/// A collector's provider that keeps what it would publish.
struct RecordingClient final : StrelvoxClient {
  // One call of SendFinalEvents, kept whole so that a test can see which events travelled together
  // and why they left.
  struct Batch {
    std::vector<StrelvoxEvent> events;
    bool flushing;
    std::string debug;
  };
  std::string Name() const override { return "GoogleStrelvox"; }
  std::string DATASTORE() const override { return "GoogleStrelvoxDataStore"; }
  bool IsReady() const override { return true; }
  void Init(const AnalyticsConfigTemplate* config) override {
    // The base takes the config first; the callbacks held back for the start are run last.
    // `config` is read here, so it must not be null.
    StrelvoxClient::Init(config);
    debugLogEvents = config->debugLogEvents;
    FlushInitCallBacks();
  }
  void SendFinalEvents(std::vector<StrelvoxEvent> events, bool flushing,
                       std::string debug) override {
    batches.push_back({std::move(events), flushing, std::move(debug)});
  }
  void SendAllUserProperties(AnalyticsParameters payload, std::string) override {
    payloads.push_back(std::move(payload));
  }
  std::vector<Batch> batches;
  std::vector<AnalyticsParameters> payloads;
};

// A missing key gives a marker of its own, so it cannot be mistaken for a key with empty text.
std::string Text(const AnalyticsParameters& parameters, std::string_view key) {
  const AnalyticsValue* value = parameters.Find(key);
  return value ? AnalyticsValueText(*value) : "<absent>";
}

struct Strelvox : ::testing::Test {
  static constexpr int64_t kStart = 1'900'000'000;
  TempDir data;
  int64_t now = kStart * 1000;
  std::unique_ptr<Engine> engine;
  std::shared_ptr<RecordingClient> client;
  AnalyticsConfigTemplate config{.name = "GoogleStrelvox", .debugLogEvents = true};

  Strelvox() { Restart(); }
  ~Strelvox() override {
    client.reset();
    engine.reset();
  }
  /// A new run of the game on the same data.
  void Restart() {
    // The client goes before the engine it was started under, here and in the destructor.
    client.reset();
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{
        .dataFolder = data.Path(), .wallClock = [this] { return now; }, .echoLog = false});
    World::Of(*engine);
    client = std::make_shared<RecordingClient>();
    client->Init(&config);
    Step(0.1);
  }
  void Step(double seconds) {
    // The small tolerance absorbs rounding: ten additions of 0.1 give 0.9999999999999999, and
    // without it Step(1) would take an eleventh step.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) {
      now += 100;
      engine->Step(0.1);
    }
  }
};

TEST_F(Strelvox, PreparesAnEventWithItsMandatoryFieldsAndNoEmptyValue) {
  // Spaces in a parameter's name become underscores, and a name that belongs to a mandatory field
  // gets the prefix "custom_", so a caller cannot overwrite the real user id. The event's own name
  // keeps its space.
  AnalyticsParameters parameters{{"custom name", "shop"},
                                 {"occurence", 4},
                                 {"id", "1_ab"},
                                 {"user_id", "mine"},
                                 {"empty", {}}};
  client->SendEvent("open menu", 1, parameters);
  Step(5.1);
  ASSERT_EQ(client->batches.size(), 1u);
  const StrelvoxEvent& event = client->batches[0].events.at(0);
  EXPECT_EQ(event.name, "open menu");
  const AnalyticsParameters& p = event.parameters;
  EXPECT_EQ(Text(p, "custom_name"), "shop");
  EXPECT_EQ(Text(p, "custom_user_id"), "mine");
  EXPECT_EQ(Text(p, "occurence"), "4");
  // The moment of sending, not of publishing, which would be some five seconds later.
  EXPECT_EQ(Text(p, "date"), "2030-03-17T17:46:40Z");
  EXPECT_EQ(Text(p, "platform"), "android");
  EXPECT_TRUE(std::regex_match(Text(p, "user_id"), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(Text(p, "session_id"), StrelvoxClient::SessionId());
  EXPECT_EQ(Text(p, "session_number"), "1");
  EXPECT_EQ(Text(p, "app_version"), "0.1.0");
  for (const char* absent : {"empty", "idfa", "pellix_device_id", "ab_test_name", "app_slug"})
    EXPECT_FALSE(p.Has(absent)) << absent;
  // The event's name and its "id" parameter, joined by an underscore.
  EXPECT_EQ(client->batches[0].debug, "event [open menu_1_ab]");
}

TEST_F(Strelvox, GathersEventsForFiveSecondsAndFlushesAtALossOfFocus) {
  client->SendEvent("a", 1, {});
  Step(2);
  client->SendEvent("b", 1, {});
  // The wait runs from the first event: 2 + 3.1 seconds after "a" but only 3.1 after "b", and both
  // leave together.
  Step(3.1);
  ASSERT_EQ(client->batches.size(), 1u);
  EXPECT_EQ(client->batches[0].events.size(), 2u);
  EXPECT_FALSE(client->batches[0].flushing);

  Step(1);
  client->SendEvent("c", 1, {});
  Step(1);
  // The flush happens inside this call; the batch is there without another step.
  World::Of(*engine).SetFocus(false);
  ASSERT_EQ(client->batches.size(), 2u);
  EXPECT_TRUE(client->batches[1].flushing);
  EXPECT_EQ(client->batches[1].events.at(0).name, "c");
  Step(6);
  EXPECT_EQ(client->batches.size(), 2u);  // the wait ended with nothing left
}

TEST_F(Strelvox, KeepsPurchaseKeysOnlyWhenAllSixAreThere) {
  const AnalyticsParameters complete{{"product id", "gems"}, {"currency code", "EUR"},
                                     {"quantity", 2},        {"unit price", 450.0},
                                     {"iap total", 900.0},   {"transaction id", "t"}};
  AnalyticsParameters partial = complete;
  // With five of the six keys left, the event is renamed and its purchase keys get the prefix, so
  // it cannot pass for a real purchase.
  partial.Remove("transaction id");
  client->SendEvent("purchase", 0, complete);
  client->SendEvent("purchase", 0, partial);
  // A purchase key on any other event is prefixed as well.
  client->SendEvent("other", 0, {{"quantity", 3}});
  Step(5.1);
  const auto& events = client->batches.at(0).events;
  EXPECT_EQ(events[0].name, "purchase");
  EXPECT_EQ(Text(events[0].parameters, "product_id"), "gems");
  EXPECT_EQ(events[1].name, "custom_purchase");
  EXPECT_EQ(Text(events[1].parameters, "custom_product_id"), "gems");
  EXPECT_FALSE(events[1].parameters.Has("product_id"));
  EXPECT_EQ(Text(events[2].parameters, "custom_quantity"), "3");
}

TEST_F(Strelvox, AnnouncesAnABTestOnlyByAThreeWordName) {
  client->SendEvent("ab color", 1, {});
  client->SendEvent("ab color blue x", 1, {});
  // Two words and four words are both ignored as announcements, though the events themselves are
  // still sent; that is why the real one is at index 2.
  EXPECT_FALSE(StrelvoxClient::CommonDataStore().abTestName);
  client->SendEvent("ab color blue", 1, {});
  client->SendEvent("later", 1, {});
  Step(5.1);
  const auto& events = client->batches.at(0).events;
  // The announcing event already carries the test it announces, and later events carry it too.
  EXPECT_EQ(Text(events[2].parameters, "ab_test_name"), "color");
  EXPECT_EQ(Text(events[3].parameters, "ab_group_name"), "blue");
}

TEST_F(Strelvox, RenewsTheSessionAfterTenMinutesAway) {
  World& world = World::Of(*engine);
  const std::string first = StrelvoxClient::SessionId();
  world.SetFocus(false);
  // One second short of ten minutes keeps the session; exactly ten minutes, below, renews it.
  now += 599'000;
  world.SetFocus(true);
  EXPECT_EQ(StrelvoxClient::SessionId(), first);
  world.SetFocus(false);
  now += 600'000;
  world.SetFocus(true);
  EXPECT_NE(StrelvoxClient::SessionId(), first);
  EXPECT_TRUE(std::regex_match(StrelvoxClient::SessionId(), std::regex("[0-9a-f]{32}")));
}

TEST_F(Strelvox, StoresUserPropertiesAndPublishesAllOfThem) {
  client->SetUserProperty("country", std::optional<std::string>("NO"));
  client->SetUserProperty("payer", std::optional<bool>(true));
  client->SetUserProperty("init", std::optional<std::string>());
  // One payload for each call, even the one without a value, and each holds all the properties
  // stored so far.
  ASSERT_EQ(client->payloads.size(), 3u);
  const AnalyticsParameters& last = client->payloads.back();
  // "country" is the name of a field of the common record and gets the prefix; "payer" is not and
  // stays as it is.
  EXPECT_EQ(Text(last, "custom_country"), "NO");
  EXPECT_EQ(Text(last, "payer"), "True");
  EXPECT_FALSE(last.Has("init"));
  EXPECT_FALSE(last.Has("country"));
  EXPECT_EQ(Text(last, "nb_sessions"), "1");
  // Whole seconds: 1900000000100 milliseconds give 1900000000.
  EXPECT_EQ(Text(last, "client_ts"), std::to_string(now / 1000));
  EXPECT_EQ(last.Entries().front().first, "user_id");
}

TEST_F(Strelvox, CountsRunsInTheCommonRecordAndKeepsItsOwn) {
  client->SetUserProperty("payer", std::optional<bool>(true));
  client->SendEvent("a", 1, {});
  Step(5.1);  // a published batch saves the records
  // A copy, so it can still be compared after Restart has ended the run it came from.
  const CommonStrelvoxDataStore first = StrelvoxClient::CommonDataStore();
  EXPECT_EQ(first.nb_sessions, 1);
  // In the first run the install, last and current session dates are all the same.
  EXPECT_EQ(first.installDate, first.currentSessionDate);
  EXPECT_EQ(first.lastSessionDate, first.currentSessionDate);
  now += 86'400'000;
  Restart();
  const CommonStrelvoxDataStore second = StrelvoxClient::CommonDataStore();
  EXPECT_EQ(second.nb_sessions, 2);
  EXPECT_EQ(second.userId, first.userId);
  EXPECT_EQ(second.lastSessionDate, first.currentSessionDate);
  // The first run took 0.1 + 5.1 seconds, so a day later the clock stands at 45.2 seconds past the
  // minute, cut to 45.
  EXPECT_EQ(second.currentSessionDate, "2030-03-18T17:46:45Z");
  EXPECT_FALSE(second.abTestName);  // stored as nothing, read as empty, made none again
  EXPECT_EQ(second.country, "");
  // Only the property that was set is stored, under its plain name and already as text.
  EXPECT_EQ(client->DataStore().userProperties,
            (std::vector<std::pair<std::string, std::string>>{{"payer", "True"}}));
  EXPECT_GT(client->DataStore().totalPlayTime, 0);
}

}  // namespace
}  // namespace cf::test
