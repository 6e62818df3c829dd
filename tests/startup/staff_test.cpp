/*
 * Checks where an install is said to come from and whether an account counts as staff, first over
 * a table of install modes and then with settings that force a staff build. The checker is asked
 * through static functions, so each case first builds an engine and registers the start-up on it,
 * and the answers follow from that engine's options and assets folder.
 */
#include "startup/staff.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/register_types.h"
#include "engine/scene/world.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

using Source = PellixerChecker::InstallSource;

// Matched exactly, including case: "staff-one" is refused in the table below.
const std::vector<std::string> kStaff = {"STAFF-ONE", "abcdefghij0123456789k"};

// Folders are made first, as ofstream does not create them. The temporary stream closes at the end
// of its statement, so the text is on disk before an engine reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(PellixerChecker, InstallsBelowAStoreOneAreStaffAndOtherwiseOnlyListedAccounts) {
  const struct {
    InstallMode mode;
    const char* account;
    Source source;
    bool staff;
  } cases[] = {
      {InstallMode::Store, "", Source::Store, false},
      {InstallMode::Store, "STAFF-ONE", Source::Store, true},
      {InstallMode::Store, "abcdefghij0123456789k", Source::Store, true},
      {InstallMode::Store, "staff-one", Source::Store, false},
      {InstallMode::DeveloperBuild, "", Source::Debug, true},
      {InstallMode::Adhoc, "anyone", Source::Test, true},
      {InstallMode::Editor, "", Source::Editor, true},
      {InstallMode::Enterprise, "", Source::Unknown, false},
      {InstallMode::Enterprise, "STAFF-ONE", Source::Unknown, true},
      {InstallMode::Unknown, "", Source::Unknown, false},
  };
  test::TempDir assets;  // with no staff settings in it
  for (const auto& c : cases) {
    // A new engine for each row, because the install mode is given at construction.
    Engine engine(
        {.assetsFolder = assets.Path(), .device = {.installMode = c.mode}, .echoLog = false});
    startup::RegisterStartup(engine, {.staffAccounts = kStaff});
    EXPECT_EQ(PellixerChecker::GetInstallSource(), c.source) << static_cast<int>(c.mode);
    EXPECT_EQ(PellixerChecker::IsPellixer(c.account), c.staff)
        << static_cast<int>(c.mode) << " " << c.account;
  }
}

TEST(PellixerChecker, AForcedBuildIsStaffAndShowsItsWarningForTheWholeRun) {
  test::TempDir assets;
  // Both files have to exist before the start-up is registered below.
  Write(assets / "resources/IsPellixer/IsPellixerSettings.json",
        R"({"type": "Drune.IsPellixerAsset", "EnforceAndroid": true})");
  Write(assets / "resources/IsPellixer/IsPellixerAndroidWarning.json",
        R"({"object": {"name": "Staff build"}})");
  Engine engine({.assetsFolder = assets.Path(), .echoLog = false});
  scene::RegisterTypes(engine.Types());
  startup::RegisterStartup(engine);
  EXPECT_EQ(PellixerChecker::GetInstallSource(), Source::Debug);
  EXPECT_TRUE(PellixerChecker::IsPellixer());

  World& world = World::Of(engine);
  // Builds nothing for any scene name, so the object found later cannot come from a scene.
  world.SetSceneSource([](World&, SceneId, const std::string&) {});
  world.LoadScene("first");
  // Not an additive load: it replaces "first", and the warning must outlast that.
  world.LoadScene("second");
  Ref<SceneObject> warning = world.Find("Staff build");
  ASSERT_TRUE(warning);
  EXPECT_EQ(world.GetScene(warning->Scene())->buildIndex, -1);
}

}  // namespace
}  // namespace cf
