/*
 * Drives the client against the loopback back-end and checks both ends of each exchange: how the
 * promise settled and which fields were posted. The login's reply hands out a token that later
 * member calls must carry, and selecting an application changes the slugs in their paths. Several
 * tests also search the data folder and the log for secrets after stepping frames. Others restart
 * the engine to show what outlives a run, such as queued requests and recorded logs.
 */
#include <gtest/gtest.h>

#include "backend/application_controller.h"
#include "backend/data_loader.h"
#include "backend/data_save.h"
#include "backend/dravo_controller.h"
#include "backend/localized_translate.h"
#include "backend/member_controller.h"
#include "backend/online_logger.h"
#include "backend/request_handler.h"

namespace cf {
// Named before the loopback server's headers, whose resolver header defines STATUS.
using DravoStatus = Dravo::STATUS;
}  // namespace cf

#include "backend/client_fixture.h"  // NOLINT(build/include_order)

namespace cf {
namespace {

using test::Field;
using test::Settled;

// Distinctive texts, so that finding one in a file or a log line can only mean that the client put
// it there.
constexpr const char* kToken = "tok-7f3a9c";
constexpr const char* kPassword = "pw-member-91";

struct ClientTest : test::ClientOnDisk {
  // The base class has already started the server and the engine; this reply is in place before a
  // test body runs.
  ClientTest() {
    Reply("/api/public/member/login",
          std::string(R"({"status": 1, "data": {"token": ")") + kToken + R"("}})");
  }
  void LogIn() {
    Settled login(MemberController::Login("ann@cinderfall.test", kPassword));
    Await(login);
    ASSERT_TRUE(login.value) << login.error.value_or("");
  }
  // The application is cached first because it is selected by its slug. From then on application
  // routes begin with "/org.fire" and player calls report version 1.2.3. The key store password is
  // there for a test to look for on disk.
  void SelectFire() {
    ApplicationController::CacheApp(
        std::static_pointer_cast<JSONObject>(JSONNode::Parse(
            R"({"slug": "fire", "OrganizationSlug": "org", "versionNumber": "1.2.3",
                "storeConfig": {"androidKeystorePassword": "ks-pass-55"}})")),
        false, false);
    ASSERT_TRUE(ApplicationController::SelectApplication("fire"));
  }
};

TEST_F(ClientTest, LogsInAndFetchesTheProfileWithTheMembersFields) {
  // Two applications come back, and only "a" may end up in the settings, since "b" is marked
  // archived.
  Reply("/api/admin/member/get", R"({"status": 1, "data": {"profile": {"Organizations": [
      {"slug": "org", "Applications": [{"slug": "a", "OrganizationSlug": "org"},
                                       {"slug": "b", "isArchived": true}]}]}}})");
  LogIn();
  ASSERT_TRUE(MemberController::IsSessionOpen());
  const auto login = Posted("/api/public/member/login");
  ASSERT_EQ(login.size(), 1u);
  // The login goes out with the player's fields, device "android" included. The profile call below
  // uses the member's own: device "editor" and the device id prefixed with "ADMIN_".
  EXPECT_EQ(Field(login[0], "mail"), "ann@cinderfall.test");
  EXPECT_EQ(Field(login[0], "language"), "en");
  EXPECT_EQ(Field(login[0], "device"), "android");
  EXPECT_EQ(Field(login[0], "app_version"), "<none>");  // no application selected

  Settled again(MemberController::Login("ann@cinderfall.test", kPassword));
  EXPECT_TRUE(again.Done());  // open already: nothing sent

  SelectFire();  // the profile's route takes no slugs all the same
  Settled profile(MemberController::GetProfileAndAddInCache());
  Await(profile);
  ASSERT_TRUE(profile.value && *profile.value) << profile.error.value_or("");
  const auto get = Posted("/api/admin/member/get");
  ASSERT_EQ(get.size(), 1u);
  EXPECT_EQ(Field(get[0], "withOrganizations"), "true");
  EXPECT_EQ(Field(get[0], "withApplications"), "true");
  EXPECT_EQ(Field(get[0], "device"), "editor");
  EXPECT_EQ(Field(get[0], "deviceId"), "ADMIN_DEV42");
  EXPECT_EQ(Field(get[0], "token"), kToken);
  EXPECT_TRUE(ApplicationSettings::Get().hasKey("a"));
  EXPECT_FALSE(ApplicationSettings::Get().hasKey("b"));
  // One login and one profile call in all, which confirms that the repeated login sent nothing.
  EXPECT_EQ(server.Requests().size(), 2u);
  // The frames give pending writes a chance to reach the folder; without them a missing token
  // would prove little.
  engine->StepFrames(2);
  EXPECT_EQ(Everything().find(kToken), std::string::npos);
  EXPECT_EQ(Everything().find(kPassword), std::string::npos);
}

TEST_F(ClientTest, UpdatesTheSelectedApplicationWithItsFile) {
  Settled refused(ApplicationController::UpdateApplication(MakeJSONObject()));
  EXPECT_TRUE(refused.error);  // nothing selected
  LogIn();
  SelectFire();
  auto data = MakeJSONObject();
  data->Add("buildNumber", 7);
  // The file's three bytes are no real image, so the type "image/png" expected below has to come
  // from the name's extension.
  Settled updated(ApplicationController::UpdateApplication(data, FormFile({1, 2, 3}, "icon.png")));
  Await(updated);
  ASSERT_TRUE(updated.value) << updated.error.value_or("");
  const auto sent = Posted("/org.fire/app-admin/application/update");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Field(sent[0], "buildNumber"), "7");
  // The caller gave only the build number; the slug, the token and the store settings are added
  // from the selected application and the session.
  EXPECT_EQ(Field(sent[0], "slug"), "fire");
  EXPECT_EQ(Field(sent[0], "token"), kToken);
  EXPECT_NE(Field(sent[0], "storeConfig").find("ks-pass-55"), std::string::npos);
  ASSERT_TRUE(sent[0].files.contains("file"));
  EXPECT_EQ(sent[0].files.find("file")->second.content_type, "image/png");
  // The reply was the default one with empty data, so the 7 is taken from what was sent.
  EXPECT_EQ(ApplicationController::Current()->BuildNumber, 7);
  engine->StepFrames(2);
  // The back-end must receive the key store password, while the folder and the log must not hold
  // it.
  EXPECT_EQ(Everything().find("ks-pass-55"), std::string::npos);
}

TEST_F(ClientTest, TalksToThePublishingServiceOnItsRoutes) {
  Settled offline(DravoController::GetAll(false));
  EXPECT_TRUE(offline.error);  // no address yet
  // The address carries a path of its own, and the routes must be appended to "/pub" rather than
  // replace it.
  DravoController::SetBaseUrl(server.Url("/pub"));
  LogIn();
  Reply("/pub/pellix/org-admin/dravos/get/all",
        R"({"status": 1, "data": {"dravos": [{"dravo_id": "d1", "status": "3"}]}})");
  // The server hands over paths decoded, so the slug's space is written here as a plain space.
  Reply("/pub/pellix.my game/app-admin/app_version/choose/dravo",
        R"({"status": 1, "data": {"dravo": {"dravo_id": "d2", "platform": "2"}}})");
  Settled all(DravoController::Refresh());
  Await(all);
  ASSERT_TRUE(all.value);
  ASSERT_EQ(all.value->size(), 1u);
  // The reply holds the status as the text "3", which has to be read into the enum value.
  EXPECT_EQ(all.value->at(0)->Status, DravoStatus::READY);
  Settled chosen(DravoController::Choose("my game", Dravo::PLATFORM::ANDROID));
  Await(chosen);
  ASSERT_TRUE(chosen.value && *chosen.value) << chosen.error.value_or("");
  EXPECT_EQ((*chosen.value)->Id, "d2");
  // No reply is set for this route, so the default success settles the call. Replies give the
  // platform as a number in text, but requests send it as a word, here "ios".
  Settled set(DravoController::Set("d2", "my game", Dravo::PLATFORM::IOS));
  Await(set);
  const auto sets = Posted("/pub/pellix.my game/app-admin/app_version/set/dravo");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(Field(sets[0], "dravo_id"), "d2");
  EXPECT_EQ(Field(sets[0], "platform"), "ios");
  EXPECT_EQ(Field(sets[0], "token"), kToken);
}

TEST_F(ClientTest, PullsTheCustomUserData) {
  // Only an application is selected and nobody logs in: pulling is a player's call and needs no
  // member session.
  SelectFire();
  DataSave::DisableSetPush();
  DataSave::Set<int>("coins", 5);
  Reply("/org.fire/custom_user_data/get",
        R"({"status": 1, "data": {"custom_user_data": {"level": 12}}})");
  Settled pulled(DataSave::Pull());
  Await(pulled);
  ASSERT_TRUE(pulled.value) << pulled.error.value_or("");
  const auto sent = Posted("/org.fire/custom_user_data/get");
  ASSERT_EQ(sent.size(), 1u);
  // The request names the keys held locally, as the text of a JSON array.
  EXPECT_EQ(Field(sent[0], "containers_id"), R"(["coins"])");
  EXPECT_EQ(Field(sent[0], "app_version"), "1.2.3");
  // "level" was not among the keys sent, so a pull also brings in keys that the device did not
  // know.
  EXPECT_EQ(DataSave::Get<int>("level"), 12);
}

TEST_F(ClientTest, AQueuedMemberRequestSurvivesARestartAndIsSentOnce) {
  LogIn();
  auto parameters = MakeJSONObject();
  parameters->Add("score", 3);
  // The .invalid domain is reserved and never resolves, so the load fails without reaching a
  // server. As a pooled member request it is then queued.
  DataLoader::Load unreachable{.route = "/admin/score/save",
                               .serverUrl = "http://backend.invalid",
                               .parameters = parameters,
                               .adminUse = true,
                               .poolRequest = true};
  Settled failed(DataLoader::GetInternetObject(unreachable));
  Await(failed);
  ASSERT_EQ(failed.error, "Cannot resolve destination host");
  ASSERT_EQ(DataLoader::REQUESTS_POOL().Requests().size(), 1u);
  engine->StepFrames(2);
  // The queue has been stored by now, and its entry must not contain the session's token.
  EXPECT_EQ(Everything().find(kToken), std::string::npos);

  Restart();
  ASSERT_EQ(DataLoader::REQUESTS_POOL().Requests().size(), 1u);
  // The restart ended the session, so a new login supplies the token with which the queued request
  // is sent.
  LogIn();
  // Two flushes at once share one pass.
  Settled first(DataLoader::FlushRequestsPool(false));
  Settled second(DataLoader::FlushRequestsPool(false));
  Await(first);
  Await(second);
  EXPECT_EQ(first.value, true);
  EXPECT_EQ(second.value, true);
  // A further flush finds nothing to send; a second copy of the request would show in the count
  // below.
  Settled third(DataLoader::FlushRequestsPool(false));
  Await(third);
  // The request arrives at the loopback server, so a replay uses the current back-end address and
  // not the unreachable one of the first attempt.
  const auto sent = Posted("/api/admin/score/save");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Field(sent[0], "score"), "3");
  EXPECT_EQ(Field(sent[0], "token"), kToken);
  EXPECT_TRUE(DataLoader::REQUESTS_POOL().Requests().empty());
  engine->StepFrames(2);
  EXPECT_EQ(Everything().find(kToken), std::string::npos);
}

TEST_F(ClientTest, PlayerCallsCarryTheCommonFieldsAndMemberCallsTheirOwn) {
  LogIn();
  SelectFire();
  auto parameters = MakeJSONObject();
  // Both calls set this field themselves: the caller's "pc" must lose to "android" in one and to
  // "editor" in the other.
  parameters->Add("device", "pc");
  Settled player(RequestHandler::Post("/x/signed/y", parameters));
  Await(player);
  // The same route and parameters as the player's call, so the differences below come from the
  // kind of call alone. The first was awaited, which fixes the order of the two requests.
  Settled member(RequestHandler::PostAsAdmin("/x/signed/y", std::nullopt, parameters, false, true));
  Await(member);
  const auto sent = Posted("/org.fire/x/signed/y");
  ASSERT_EQ(sent.size(), 2u);
  // The fixture's clock supplies this, so the exact value can be compared.
  EXPECT_EQ(Field(sent[0], "timestamp"), "1700000000000");
  EXPECT_EQ(Field(sent[0], "device"), "android");
  EXPECT_EQ(Field(sent[0], "app_version"), "1.2.3");
  EXPECT_EQ(Field(sent[1], "timestamp"), "<none>");
  EXPECT_EQ(Field(sent[1], "language"), "<none>");
  EXPECT_EQ(Field(sent[1], "device"), "editor");
  EXPECT_EQ(parameters->ToString(), R"({"device":"pc"})");  // the caller's own stays as it was
}

TEST_F(ClientTest, AFlushDropsPlayerEntriesAndStopsAtARealFailure) {
  LogIn();
  // An error reply with code 702 takes its entry off the queue just as a success would; the 500
  // below does not.
  Reply("/api/admin/done", R"({"status": 0, "errors": [{"code": 702, "message": "done"}]})");
  Reply("/api/admin/broken", R"({"status": 0, "errors": [{"code": 500, "message": "no"}]})");
  RequestsPool& pool = DataLoader::REQUESTS_POOL();
  // The order matters. The player's entry is dropped unsent, "done" is sent and removed, "broken"
  // is sent and ends the pass, and "later" is never tried. The last two remain, with "broken"
  // still in front.
  for (const char* route : {"/player/save", "/admin/done", "/admin/broken", "/admin/later"})
    pool.AddRequest(std::make_shared<APIRequest>(route, nullptr, false));
  Settled flushed(DataLoader::FlushRequestsPool(false));
  Await(flushed);
  EXPECT_EQ(flushed.error, "no");
  ASSERT_EQ(pool.Requests().size(), 2u);
  EXPECT_EQ(pool.Requests()[0]->Route, "/admin/broken");
  EXPECT_TRUE(Posted("/api/player/save").empty());
  EXPECT_EQ(Posted("/api/admin/done").size(), 1u);
  EXPECT_TRUE(Posted("/api/admin/later").empty());
}

/// A record that the back-end lists by id.
class Building final : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  // The using line above keeps the base class's other Init overloads visible, which this override
  // would otherwise hide.
  void Init(const std::shared_ptr<JSONObject>& json) override {
    id = (*json)["id"].Value();
    hp = (*json)["hp"].AsInt();
  }
  std::shared_ptr<JSONObject> ToJSON() const override {
    auto json = MakeJSONObject();
    json->Add("id", id);
    json->Add("hp", hp);
    return json;
  }
  // Compares ids only, so a reloaded record with another hp still matches the cached one. The cast
  // needs the other record to be a Building too.
  bool IsSame(const JSONBasedClass& other) const override {
    return static_cast<const Building&>(other).id == id;
  }
  // Copies the new hp into the existing object, so pointers handed out earlier see the change.
  bool Update(const JSONBasedClass& other) override {
    hp = static_cast<const Building&>(other).hp;
    return true;
  }
  std::string id;
  int hp = 0;
};

TEST_F(ClientTest, CachedLoadsAnswerFromTheCacheAndRefreshAStaleOne) {
  LogIn();
  Reply("/api/admin/buildings", R"({"status": 1, "data": {"list": [{"id": "a", "hp": 5}]}})");
  // The cached list counts as current for one minute.
  const DataLoader::Load load{.route = "/admin/buildings",
                              .dataKey = "list",
                              .cacheKey = "buildings",
                              .adminUse = true,
                              .nbCacheTime = 1,
                              .timeUnit = TIME_UNIT::Minutes};
  Settled first(DataLoader::GetList<Building>(load));
  Await(first);
  ASSERT_EQ(first.value->size(), 1u);
  // Held on to, so that the test can tell an updated record from a replaced one.
  const std::shared_ptr<Building> kept = first.value->at(0);
  Settled cached(DataLoader::GetList<Building>(load));
  ASSERT_TRUE(cached.value);  // at once
  EXPECT_EQ(Posted("/api/admin/buildings").size(), 1u);

  // 120'000 milliseconds are two minutes, past the one-minute limit. The next load still answers
  // with the old hp of 5 and fetches the new list behind it.
  now += 120'000;  // stale now
  Reply("/api/admin/buildings", R"({"status": 1, "data": {"list": [{"id": "a", "hp": 2}]}})");
  Settled stale(DataLoader::GetList<Building>(load));
  ASSERT_TRUE(stale.value);  // at once, with the old data
  EXPECT_EQ(stale.value->at(0)->hp, 5);
  // This shows only that the server has the second request; the client may still have to take in
  // the reply.
  ASSERT_TRUE(test::StepUntil(*engine, [&] { return Posted("/api/admin/buildings").size() == 2; }));
  test::StepFor(*engine, 0.3);  // for the reply to come back
  Settled fresh(DataLoader::GetList<Building>(load));
  ASSERT_TRUE(fresh.value);
  EXPECT_EQ(fresh.value->at(0), kept);  // the cached record, updated
  EXPECT_EQ(kept->hp, 2);
  // Still two requests: the refresh renewed the cache's age as well as its data, so the last load
  // fetched nothing.
  EXPECT_EQ(Posted("/api/admin/buildings").size(), 2u);

  // Without a dataKey there is no telling which part of the reply holds the list, so the load is
  // rejected.
  Settled noKey(DataLoader::GetList<Building>({.route = "/admin/buildings", .adminUse = true}));
  Await(noKey);
  EXPECT_EQ(noKey.error, "dataKey should be defined");
}

TEST_F(ClientTest, AStaffRunsLogsArriveAtTheNextStart) {
  // The fixture's developer install gets a recorder, unlike a store install.
  OnlineLogger::InstantiateOnGameStart();
  ASSERT_TRUE(OnlineLogger::Instance());
  engine->Logger().Info("lava reached the harbour");
  engine->Logger().Warning("low coins");
  engine->StepFrames(1);
  const auto record = OnlineLogger::Instance()->GetCurrentLogsObject();
  ASSERT_TRUE(record);
  EXPECT_FALSE((*record)["keepSession"].AsBool());
  EXPECT_EQ((*record)["logs"].Count(), 2u);  // "Create Logger" came before the listener

  // A session is identified by its start time, so the clock moves on to give the next run an id of
  // its own.
  now += 60'000;
  Restart();
  // The address is set before the recorder starts, because starting it sends the earlier run's
  // logs.
  OnlineLogger::SetCollectorUrl(server.Url("/collect"));
  std::vector<bool> results;
  OnlineLogger::InstantiateOnGameStart();
  OnlineLogger::Instance()->LogsSent.Add(
      this, [&](const std::shared_ptr<JSONObject>&, bool ok) { results.push_back(ok); });
  ASSERT_TRUE(test::StepUntil(*engine, [&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{true});
  const auto uploads = Posted("/collect/api/public/logs/save");
  ASSERT_EQ(uploads.size(), 1u);
  // The logs travel as JSON text inside one form field and need parsing again.
  const JSONPtr logs = JSONNode::Parse(Field(uploads[0], "logs"));
  ASSERT_EQ(logs->Count(), 2u);
  EXPECT_EQ((*logs)[0]["log"].Value(), "lava reached the harbour");
  EXPECT_EQ((*logs)[1]["logType"].Value(), "warning");
  EXPECT_EQ((*logs)[0]["deviceId"].Value(), "DEV42");
  // Only the length is compared: a date with seven decimals of a second and a closing Z has 28
  // characters.
  EXPECT_EQ((*logs)[0]["date"].Value().size(), std::string("2024-01-31T12:34:56.7890000Z").size());
  // The upload's own line went into the new session, which alone is left.
  engine->StepFrames(1);
  const auto current = OnlineLogger::Instance()->GetCurrentLogsObject();
  ASSERT_TRUE(current);
  EXPECT_NE(current->ToString().find("sent with success"), std::string::npos);
  EXPECT_EQ(DataSave::Get<std::vector<int64_t>>("OnlineLogger_IdStore"),
            std::vector<int64_t>{OnlineLogger::Instance()->sessionTimeStamp});
}

TEST_F(ClientTest, AnErrorReplyLeavesTheTranslationsAsTheyWere) {
  LocalizedTranslate table;
  table.Fill(*std::static_pointer_cast<JSONObject>(JSONNode::Parse(R"({"play": {"en": "Play"}})")));
  // The data is empty, so applying this reply in spite of its status would wipe the table.
  Reply("/words", R"({"status": 0, "errors": [{"code": 500, "message": "no"}], "data": {}})");
  Settled failed(table.LoadBack(server.Url("/words")));
  Await(failed);
  // The load resolves with false here instead of rejecting, so callers have to look at the value.
  EXPECT_EQ(failed.value, false);
  EXPECT_TRUE(table._translates.contains("play"));
  Reply("/words", R"({"status": 1, "data": {"quit": {"en": "Quit"}}})");
  Settled loaded(table.LoadBack(server.Url("/words")));
  Await(loaded);
  EXPECT_EQ(loaded.value, true);
  EXPECT_TRUE(table._translates.contains("quit"));
  // A successful load replaces the whole table and does not merge into it.
  EXPECT_FALSE(table._translates.contains("play"));
}

}  // namespace
}  // namespace cf
