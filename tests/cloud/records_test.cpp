/*
 * Checks how cloud records are read from JSON and written back: applications and their stored
 * settings, Dravo records, member sessions and profiles. The engine gets a fixed device id and
 * version because some records take values from it, such as "2.5.0" and "ADMIN_D1". Records are
 * filled through Init or Open, and what ToJSON gives is compared as text or by key, or read into a
 * fresh record.
 */
#include <gtest/gtest.h>

#include "cloud/application.h"
#include "cloud/dravo.h"
#include "cloud/member.h"
#include "engine/core/engine.h"

namespace cf {
namespace {

std::shared_ptr<JSONObject> Object(const std::string& text) {
  return std::static_pointer_cast<JSONObject>(JSONNode::Parse(text));
}

struct RecordsTest : ::testing::Test {
  Engine engine{
      {.device = {.uniqueIdentifier = "D1", .applicationVersion = "2.5.0"}, .echoLog = false}};
};

TEST_F(RecordsTest, AndroidVersionCodeNeedsThreeNumbers) {
  // The code is major * 1,000,000 + minor * 10,000 + patch * 100 + build, so 1.2.3 with build 4
  // gives 1,000,000 + 20,000 + 300 + 4 = 1,020,304. Too few or too many parts, an empty part or a
  // letter give 0.
  const struct {
    const char* version;
    int build;
    int32_t code;
  } cases[] = {{"1.2.3", 4, 1'020'304}, {"1.2", 4, 0},  {"1.2.3.4", 4, 0},
               {"1.x.3", 4, 0},         {"1..3", 4, 0}, {"10.0.0", 0, 10'000'000}};
  for (auto [version, build, code] : cases) {
    Application application;
    application.VersionNumber = version;
    application.BuildNumber = build;
    EXPECT_EQ(application.GetAndroidVersionCode(), code) << version;
  }
}

TEST_F(RecordsTest, AnApplicationReadFromNothingTakesItsDefaults) {
  Application application;
  // Filled beforehand to show that Init empties the list and does not add to it.
  application.ModulesConfig.emplace_back("ads", MakeJSONObject());
  application.Init(Object("{}"));
  EXPECT_EQ(application.OrgSlug, "");
  EXPECT_FALSE(application.isArchived);
  EXPECT_EQ(application.VersionNumber, "2.5.0");
  EXPECT_TRUE(application.ModulesConfig.empty());
  // A missing slug stays unset, whereas a missing organization slug becomes empty text.
  EXPECT_FALSE(application.Slug);
}

TEST_F(RecordsTest, StoredApplicationsNeverHoldTheKeystorePassword) {
  ApplicationSettings& settings = ApplicationSettings::Get();
  EXPECT_EQ(settings.GetSelectedApplication(), nullptr);
  settings.Set("fire", R"({"slug": "fire", "OrganizationSlug": "org", "storeConfig":
      {"androidKeystoreName": "k", "androidKeystorePassword": "s3cret"}})");
  settings.Set("ash", R"({"slug": "ash", "OrganizationSlug": "org"})");
  settings.Set("rock", R"({"slug": "rock", "OrganizationSlug": "other"})");
  // An entry with an empty slug is dropped, so four calls leave three applications.
  settings.Set("", R"({"slug": ""})");
  EXPECT_EQ(settings.applications.size(), 3u);
  EXPECT_EQ(settings.applications.at("fire").find("s3cret"), std::string::npos);
  std::shared_ptr<Application> fire = settings.GetApplication("fire");
  ASSERT_TRUE(fire);
  // The password is absent from the stored text and still comes back on the record, so it is kept
  // apart from the applications map and joined in again by GetApplication.
  EXPECT_EQ(fire->StoreConfig->AndroidKeyStorePassword, "s3cret");
  EXPECT_EQ(fire->StoreConfig->AndroidKeyStoreName, "k");
  // Two applications share "org", which is listed once.
  EXPECT_EQ(settings.GetOrganizationsSlug(), (std::vector<std::string>{"org", "other"}));
  EXPECT_EQ(settings.GetApplications("org").size(), 2u);
  // An empty selection gives null even though applications are stored.
  settings.selectedApplication = "";
  EXPECT_EQ(settings.GetSelectedApplication(), nullptr);
}

TEST_F(RecordsTest, DravoStatusAndPlatformReadAsNumbersOrAsTheirWrittenNames) {
  Dravo read;
  read.Init(Object(R"({"status": "3", "platform": "2", "git_branch": "main"})"));
  EXPECT_EQ(read.Status, Dravo::STATUS::READY);
  EXPECT_EQ(read.Platform, Dravo::PLATFORM::ANDROID);
  // Reads into the same record: empty or unusable values must reset READY and ANDROID to the
  // defaults, not leave them standing.
  read.Init(Object(R"({"status": "", "platform": false})"));
  EXPECT_EQ(read.Status, Dravo::STATUS::DRAFT);
  EXPECT_EQ(read.Platform, Dravo::PLATFORM::NONE);

  Dravo written;
  written.Status = Dravo::STATUS::KILLED;
  written.Platform = Dravo::PLATFORM::BOTH;
  written.GitBranch = "release";
  written.ForceDisplay = true;
  const std::shared_ptr<JSONObject> json = written.ToJSON();
  // Status is written by name, so reading this object back covers names, as the strings "3" and
  // "2" above cover numbers.
  EXPECT_EQ((*json)["status"].Value(), "KILLED");
  // The key is written with a capital B, and Init must find the branch under that spelling for the
  // round trip below to work.
  EXPECT_EQ((*json)["git_Branch"].Value(), "release");
  EXPECT_FALSE(json->HasKey("git_branch"));
  Dravo back;
  back.Init(json);
  EXPECT_EQ(back.Status, Dravo::STATUS::KILLED);
  EXPECT_EQ(back.Platform, Dravo::PLATFORM::BOTH);
  EXPECT_EQ(back.GitBranch, "release");
  EXPECT_TRUE(back.ForceDisplay);
}

TEST_F(RecordsTest, MemberSessionsWriteOnlyWhatTheyHold) {
  MemberSession session;
  EXPECT_FALSE(session.IsOpen());
  // The device id is "ADMIN_" followed by the engine's device identifier. The token is left out
  // while there is none, not written as null.
  EXPECT_EQ(session.ToJSON()->ToString(), R"({"deviceId":"ADMIN_D1"})");
  session.Open(Object(R"({"token": "t"})"));
  EXPECT_TRUE(session.IsOpen());
  // The opening reply names no device, so the id made from the engine has to survive it.
  EXPECT_EQ(session.DeviceId, "ADMIN_D1");
  session.Close();
  EXPECT_FALSE(session.IsOpen());

  MemberProfile profile;
  // Organizations hold their applications, so one Init has to build both levels.
  profile.Init(Object(R"({"Organizations": [{"slug": "org", "Applications": [{"slug": "a"}]}]})"));
  ASSERT_EQ(profile.Organizations.size(), 1u);
  EXPECT_EQ(profile.Organizations[0]->Applications.at(0)->Slug, "a");
}

}  // namespace
}  // namespace cf
