/*
 * Covers three stores that sit beside the cache: the static data asset, the record of the first
 * version played, and SharedData. The static data is tried both as a bare object and as the asset
 * in the assets folder. The first-session check runs through DataCache and needs a restart to show
 * its second answer, while SharedData is expected to stay off even when it is called correctly.
 */
#include "persistence/static_data_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "persistence/data_cache.h"
#include "persistence/shared_data.h"
#include "persistence/user_data_infos.h"
#include "support/game_on_disk.h"
#include "toolkit/pellix_encryption.h"

namespace cf {
namespace {

TEST(DruneStaticData, GivesTheFallbackForAnEmptyOrAbsentKey) {
  Engine engine({.echoLog = false});
  DruneStaticData store;
  store.Set("data", R"({"a":1})");
  // An empty key is dropped silently, so the count below stays at 1.
  store.Set("", "x");
  EXPECT_EQ(store.data.Count(), 1u);
  EXPECT_EQ(store.Get("data"), R"({"a":1})");
  EXPECT_EQ(store.Get("", "d"), "d");
  EXPECT_EQ(store.Get("absent", "d"), "d");
  EXPECT_EQ(store.GetJSON("data")->ToString(), R"({"a":1})");
  EXPECT_EQ(store.GetJSON("absent", test::Object(R"({"b":2})"))->ToString(), R"({"b":2})");
  // Without a fallback the caller gets an object, not null.
  EXPECT_TRUE(store.GetJSON("absent")->IsObject());
  // Set keeps the text unparsed, so malformed JSON comes to light only in GetJSON, and the parse
  // error reaches the caller.
  store.Set("broken", "{");
  EXPECT_THROW(store.GetJSON("broken"), JSONParseError);
  store.Set("data", "replaced");
  EXPECT_EQ(store.Get("data"), "replaced");
  store.Remove("data");
  EXPECT_FALSE(store.HasKey("data"));
}

TEST(DruneStaticData, TheShippedResourceIsFoundAndEmpty) {
  const char* assets = std::getenv("CF_ASSETS");
  // getenv gives null for an unset variable; the assertion ends the test before that pointer is
  // used as a folder.
  ASSERT_TRUE(assets) << "run it through ctest, or set CF_ASSETS to the assets folder";
  Engine engine({.assetsFolder = assets, .echoLog = false});
  toolkit::RegisterTypes(engine.Types());
  persistence::RegisterTypes(engine.Types());
  Ref<DruneStaticData> store = DruneStaticData::Instance();
  EXPECT_EQ(store->Path(), "resources/DruneStaticData");
  EXPECT_TRUE(store->data.Empty());
}

class FirstPlayTest : public test::GameOnDisk {};

TEST_F(FirstPlayTest, TheFirstRunRecordsTheVersionAndLaterRunsFindIt) {
  EXPECT_TRUE(UserDataInfos::Instance().isFirstSession);
  EXPECT_EQ(&UserDataInfos::Instance(), &UserDataInfos::Instance());
  EXPECT_EQ(Stored().GetString("LOCAL_FIRST_VERSION_PLAYED_BY_USER"),
            R"({"data":[{"value":"0.1.0"}],"lifetime":-1,"date":1700000000000})");
  EXPECT_EQ(DataCache::GetKeysToRemove(), std::vector<std::string>{"FIRST_VERSION_PLAYED_BY_USER"});
  Restart();
  // The stored version outlives the restart, and finding it is what makes this a later session.
  EXPECT_FALSE(UserDataInfos::Instance().isFirstSession);
}

TEST(SharedData, IsSwitchedOffAndSaysWhyOnce) {
  Engine engine({.echoLog = false});
  std::vector<std::string> lines;
  engine.Logger().AddListener(&lines,
                              [&lines](const LogEntry& entry) { lines.push_back(entry.message); });
  SharedData::Init();
  SharedData::Init();
  EXPECT_EQ(lines, std::vector<std::string>{
                       "Shared data won't work since we want to avoid to display a popup to the "
                       "users"});
  EXPECT_THROW(SharedData::SetString("k", "v"), MissingPassPhraseError);  // it still encrypts
  // With a pass phrase the write goes through without throwing, yet nothing can be read back.
  PellixEncryption::SetPassPhrase("phrase");
  SharedData::SetString("k", "v");
  EXPECT_EQ(SharedData::GetString("k"), std::nullopt);
  EXPECT_FALSE(SharedData::CanShareData());
}

}  // namespace
}  // namespace cf
