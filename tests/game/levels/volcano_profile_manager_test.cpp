/*
 * Checks how the player's record is stored, read back after a restart, and replaced when it can't
 * be read. A manager loads the record as it is created, so the tests put text in the store first,
 * restart, and only then call Open.
 */
#include "game/levels/volcano_profile_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/register_types.h"
#include "persistence/data_cache.h"
#include "support/game_on_disk.h"

namespace cf {
namespace {

// A restart brings an engine without the game's types, so they are registered again before a
// manager can be added by type.
struct VolcanoProfileTest : test::GameOnDisk {
  VolcanoProfileTest() { Register(); }
  void Register() { game::RegisterTypes(engine->Types()); }
  void Restart() {
    GameOnDisk::Restart();
    Register();
  }
  /// A manager as a city scene has it: made, and so loaded, at once.
  VolcanoProfileManager& Open() {
    return *World::Of(*engine).CreateObject("Managers")->AddComponent<VolcanoProfileManager>();
  }
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != line.npos; });
  }
};

TEST_F(VolcanoProfileTest, TheRecordSurvivesARestart) {
  VolcanoProfileManager& first = Open();
  EXPECT_EQ(first.Level(), 0);
  EXPECT_FALSE(Stored().HasKey("Vprofile"));  // nothing is stored before the first change

  for (int i = 0; i < 4; ++i) first.IncrementLevel();
  first.UpdateProgress(0.8f);
  first.UnlockNewCity();
  first.IncrementLevel();
  // Moving up a level clears the progress of 0.8 and the unlocked city, so both are back at their
  // defaults in the stored text. They are set again below to show that they survive a restart too.
  EXPECT_EQ(Stored().GetString("Vprofile"),
            R"({"value":{"bestLevel":0,"level":5,"biome":0,"newCityUnlocked":false}})");
  const auto& keys = DataCache::GetSavedKeys();
  EXPECT_NE(std::find(keys.begin(), keys.end(), "Vprofile"), keys.end());
  first.UpdateProgress(0.25f);
  first.UnlockNewCity();

  Restart();
  VolcanoProfileManager& again = Open();
  EXPECT_EQ(again.Level(), 5);
  EXPECT_FLOAT_EQ(again.BestLevel(), 0.25f);
  EXPECT_TRUE(again.NewCityUnlocked());
}

// A field absent from a readable record takes its default, as biome does in the first case. A
// wrong type or a cut-off text rejects the whole record: the text is kept unchanged under a
// numbered key and the level is 0.
TEST_F(VolcanoProfileTest, AnUnreadableRecordIsKeptAsideAndPlayStartsAfresh) {
  const struct {
    const char* stored;
    bool readable;
    int level, biome;
  } cases[] = {
      {R"({"value":{"bestLevel":0.5,"level":3,"newCityUnlocked":true}})", true, 3, 0},
      {R"({"value":{"level":3,"biome":2}})", true, 3, 2},
      {R"({"value":{"level":"three"}})", false, 0, 0},
      {R"({"value":{"level":3)", false, 0, 0},
  };
  for (const auto& [stored, readable, level, biome] : cases) {
    SCOPED_TRACE(stored);
    // Emptying the store frees the number 1 again, so each unreadable case is kept under the same
    // key.
    Stored().DeleteAll();
    Stored().SetString("Vprofile", stored);
    Restart();
    VolcanoProfileManager& profile = Open();
    EXPECT_EQ(profile.Level(), level);
    EXPECT_EQ(profile.Biome(), biome);
    EXPECT_EQ(Stored().GetString("Vprofile.unreadable-1"), readable ? "" : stored);
    EXPECT_EQ(Logged("kept under Vprofile.unreadable-1"), !readable);
  }

  // The next unreadable record goes beside the first, and the fresh record is the one saved.
  Stored().SetString("Vprofile", "[]");
  Restart();
  Open().IncrementLevel();
  EXPECT_EQ(Stored().GetString("Vprofile.unreadable-1"), R"({"value":{"level":3)");
  EXPECT_EQ(Stored().GetString("Vprofile.unreadable-2"), "[]");
  Restart();
  EXPECT_EQ(Open().Level(), 1);
}

}  // namespace
}  // namespace cf
