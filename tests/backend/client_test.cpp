/*
 * Checks the client's behaviour where no back-end answers: URL building, language codes, the
 * translation table, offline loads, saved user data, localized texts and log sessions. The first
 * tests need at most a bare engine, while the rest use a fixture whose engine can be restarted on
 * its data folder. Offline calls settle before they return, so their results are read without
 * stepping frames. Frames are stepped only where a component or a write needs one.
 */
#include <gtest/gtest.h>

#include "backend/data_loader.h"
#include "backend/data_save.h"
#include "backend/language_converter.h"
#include "backend/localized_text_behaviour.h"
#include "backend/localized_translate.h"
#include "backend/member_controller.h"
#include "backend/online_logger.h"
#include "backend/register_types.h"
#include "backend/request_handler.h"
#include "backend/sdk.h"
#include "persistence/static_data_store.h"
#include "support/game_on_disk.h"

namespace cf {
namespace {

using test::Rejection;

// A missing slug and an empty one differ: nullopt is left out together with its dot, while an
// empty organization keeps the dot and gives "/.app/r". With neither slug, "api" takes their
// place. A route that is already a full URL comes back unchanged.
TEST(RequestUrls, PrefixTheRouteWithTheSlugsGiven) {
  using Slug = std::optional<std::string>;
  const struct {
    Slug org, app;
    const char* route;
    const char* url;
  } cases[] = {
      {"org", "app", "/custom_user_data/send", "http://s/org.app/custom_user_data/send"},
      {"org", std::nullopt, "/r", "http://s/org/r"},
      {std::nullopt, "app", "/r", "http://s/app/r"},
      {std::nullopt, std::nullopt, "/r", "http://s/api/r"},
      {"", "app", "/r", "http://s/.app/r"},
      {"org", "app", "https://other/x", "https://other/x"},
  };
  for (const auto& [org, app, route, url] : cases)
    EXPECT_EQ(RequestHandler::GetURL(route, "http://s", org, app), url) << route;
}

// The two codes are worked out separately: Spanish asks the back-end in "en" but reads "es" from
// the tables. Simplified Chinese falls back to "en" in both, and Hebrew uses the older code "iw".
TEST(Languages, RequestsSpeakFrenchOrEnglishAndTablesTheDevicesOwn) {
  const struct {
    const char* device;
    const char* back;
    const char* local;
  } cases[] = {{"French", "fr", "fr"},
               {"Spanish", "en", "es"},
               {"ChineseSimplified", "en", "en"},
               {"Hebrew", "en", "iw"}};
  for (auto [device, back, local] : cases) {
    Engine engine({.device = {.language = device}, .echoLog = false});
    EXPECT_EQ(LanguageConverter::GetSystemLanguageFormatedForBack(), back) << device;
    EXPECT_EQ(LanguageConverter::GetSystemLanguageFormated(), local) << device;
  }
}

TEST(Translations, FlattenGroupsUnderTheirOwnKeyAndReplaceOnlyThePlaceholder) {
  Engine engine({.device = {.language = "Spanish"}, .echoLog = false});
  // Checked while no table exists: the lookup throws then, instead of handing back the key.
  EXPECT_THROW(LocalizedTranslate::GetLocalized("x"), std::logic_error);
  LocalizedTranslate table;
  // A text's key takes only its nearest group as prefix, so a, b, c becomes "b_c" and "a" is lost.
  // "title" sits at the top and gets no prefix.
  table.Fill(*std::static_pointer_cast<JSONObject>(JSONNode::Parse(R"({
      "title": {"en": "Lava", "es": "Lava!"},
      "menu": {"play": {"en": "Play"}},
      "a": {"b": {"c": {"en": "Deep"}}}})")));
  EXPECT_TRUE(table._translates.contains("title"));
  EXPECT_TRUE(table._translates.contains("menu_play"));
  EXPECT_TRUE(table._translates.contains("b_c"));
  EXPECT_EQ(table._translates.size(), 3u);
  EXPECT_EQ(LocalizedTranslate::WithValue("Level {0}", "3"), "Level 3");
  // Text from outside is never a format: other braces and percent signs stay.
  EXPECT_EQ(LocalizedTranslate::WithValue("{1} {} %s {0}{0}", "x"), "{1} {} %s xx");
}

struct OfflineClient : test::GameOnDisk {};

TEST_F(OfflineClient, ThePlayersLoadsStayOnTheDeviceAndAreNotQueued) {
  // Pooling is asked for, yet the queue must stay empty, because this is a player's load and
  // adminUse is not set.
  DataLoader::Load load{.route = "/custom_user_data/send", .poolRequest = true};
  EXPECT_EQ(Rejection(DataLoader::GetInternetArray(load, true)), "OFFLINE SELECTED");
  EXPECT_EQ(Rejection(DataLoader::GetInternetObject(load)), "SETUP NO INTERNET");
  EXPECT_TRUE(DataLoader::REQUESTS_POOL().Requests().empty());
  // A member call without a session is refused before anything is sent.
  Promise<std::shared_ptr<APIResponse>> member =
      RequestHandler::PostAsAdmin("/admin/x", std::nullopt, nullptr, true, true);
  std::optional<ERROR_STATUS> code;
  member.Catch([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const PellixError& refused) {
      code = refused.Code();
    }
  });
  // No frame has been stepped, so the refusal must have reached the handler during the calls
  // above; otherwise the code is still empty and the check fails.
  EXPECT_EQ(code, ERROR_STATUS::NOT_LOGGED_IN);
}

TEST_F(OfflineClient, OneStartServesEveryCall) {
  // No frame is stepped in this test, so each start has to be settled by the time Init returns,
  // whatever its flags.
  SDK::Start first = SDK::Init(true, false, false);
  EXPECT_TRUE(first.IsResolved());  // an empty queue flushes at once
  EXPECT_TRUE(SDK::Init(false, false, false).IsResolved());
  EXPECT_TRUE(SDK::Init(false, false, true).IsResolved());
  EXPECT_FALSE(SDK::HasFailed());
  Promise<bool> services = SDK::InitServices();
  EXPECT_TRUE(services.IsResolved());
}

TEST_F(OfflineClient, UserDataKeepsItsKeysAcrossARestart) {
  DataSave::Set<std::string>("name", "ann");
  DataSave::Set<int>("coins", 40);
  EXPECT_EQ(DataSave::Get<int>("coins"), 40);
  // A frame passes before the restart, so the test claims nothing about values set in the very
  // frame in which an engine ends.
  engine->StepFrames(1);
  Restart();
  EXPECT_EQ(DataSave::Keys(), (std::vector<std::string>{"name", "coins"}));
  // The first write after a restart must add to the stored key list, not begin a new one.
  DataSave::Set<bool>("sound", true);
  EXPECT_EQ(DataSave::Keys(), (std::vector<std::string>{"name", "coins", "sound"}));
  EXPECT_EQ(DataSave::Get<std::string>("name"), "ann");  // from the cache
  EXPECT_EQ(DataSave::Get<int>("missing", 7), 7);
  // Without a default, a missing key throws, and the message ends with the key's name.
  try {
    DataSave::Get<int>("missing");
    ADD_FAILURE() << "no throw";
  } catch (const UndefinedKeyException& error) {
    EXPECT_TRUE(std::string(error.what()).ends_with("\u2192 missing"));
  }
  DataSave::Clear("coins");
  EXPECT_FALSE(DataSave::Exist("coins"));
  // Clearing removes the value but not the entry in the key list: "coins" is still counted, so a
  // listed key may have no value.
  EXPECT_EQ(DataSave::Keys().size(), 3u);
}

TEST_F(OfflineClient, ALocalizedTextShowsItsKeyWithTheValue) {
  backend::RegisterTypes(engine->Types());
  DruneStaticData::Instance()->Set("words", R"({"hud": {"level": {"en": "Level {0}"}}})");
  ASSERT_TRUE(LocalizedTranslate::Init(std::nullopt, "words"));
  World& world = World::Of(*engine);
  Ref<SceneObject> object = world.CreateObject("Level");
  Ref<Text> text = object->AddComponent<Text>();
  Ref<LocalizedTextBehaviour> localized = object->AddComponent<LocalizedTextBehaviour>();
  // Group "hud" and text "level" flatten to this key. The fields are set before the first frame,
  // which fills "Level {0}" with the default "1" and upper-cases it to "LEVEL 1".
  localized->LocalizedKey = "hud_level";
  localized->UsesEndedValue = true;
  localized->CaseType = TEXTCASE_TYPE::UPPER_CASE;
  localized->DefaultValue = "1";
  engine->StepFrames(1);
  EXPECT_EQ(text->GetText(), "LEVEL 1");
  // A new value shows at once, without another frame.
  localized->SetValue(3);
  EXPECT_EQ(text->GetText(), "LEVEL 3");
}

TEST_F(OfflineClient, TheLogRecorderKeepsTenOrdinaryRunsAndEveryRunWithAnError) {
  OnlineLogger::InstantiateOnGameStart();
  EXPECT_EQ(OnlineLogger::Instance(), nullptr);  // a store install is no staff device
  std::vector<int64_t> ids;
  // Thirteen sessions, of which only 2 is marked to be kept. Of the twelve ordinary ones the
  // newest ten stay, 4 to 13, so 1 and 3 go. With session 2 and the new one, twelve ids are left.
  for (int64_t id = 1; id <= 13; ++id) {
    ids.push_back(id);
    auto session = MakeJSONObject();
    session->Add("keepSession", id == 2);
    DataCache::CacheJSONObject("OnlineLogger_CachedLogs_" + std::to_string(id), session);
  }
  ids.push_back(99);  // no session left: forgotten
  DataSave::Set("OnlineLogger_IdStore", ids);
  now = 1'700'000'000'000;
  // Built directly, since the usual start makes no recorder for this install. The new session's id
  // is the clock's time, which is why the clock is set first.
  OnlineLogger logger(*engine);
  std::vector<int64_t> kept = DataSave::Get<std::vector<int64_t>>("OnlineLogger_IdStore");
  EXPECT_EQ(kept, (std::vector<int64_t>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1'700'000'000'000}));
  EXPECT_FALSE(DataCache::GetJSONObject("OnlineLogger_CachedLogs_1"));
  EXPECT_FALSE(DataCache::GetJSONObject("OnlineLogger_CachedLogs_3"));

  engine->Logger().Info("one");
  EXPECT_FALSE(logger.GetCurrentLogsObject());  // written at the end of the frame
  engine->StepFrames(1);
  EXPECT_FALSE((*logger.GetCurrentLogsObject())["keepSession"].AsBool());
  engine->Logger().Error("boom");
  const auto record = logger.GetCurrentLogsObject();  // at once after an error
  EXPECT_TRUE((*record)["keepSession"].AsBool());
  // Entry 0 is the earlier "one"; the error marks the whole session to be kept, not just its own
  // entry.
  EXPECT_EQ((*record)["logs"][1]["logType"].Value(), "error");
}

}  // namespace
}  // namespace cf
