/*
 * Checks which worlds the profile has opened, which one is current, and what of that survives a
 * restart. Worlds are listed as assets, while the profile's record keeps only ids and progress, so
 * each restart needs the assets listed again. The second test writes a record by hand to point
 * outside its own list.
 */
#include "game/worlds/world_profile.h"

#include "framework/profile.h"
#include "run_fixture.h"

namespace cf::test {
namespace {

using game::WorldData;
using game::WorldProfile;
using game::WorldProfileData;

struct WorldProfileTest : RunGame {
  // The tests pass ids out of order to show that worlds open by id and not by listing order.
  void ListWorlds(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      auto world = std::make_unique<WorldData>();
      world->id = id;
      List(std::move(world));
    }
  }
  std::vector<int32_t> Opened() {
    std::vector<int32_t> ids;
    for (const game::WorldDesc& world : WorldProfile::Instance()->Data()->worlds)
      ids.push_back(world.worldId);
    return ids;
  }
};

TEST_F(WorldProfileTest, OpenedWorldsAreKeptAcrossARestart) {
  ListWorlds({7, 3, 5});
  EXPECT_EQ(Opened(), std::vector<int32_t>{3});  // the lowest id first
  EXPECT_EQ(WorldProfile::Instance()->GetCurrentWorldDesc()->worldId, 3);
  WorldProfile::Instance()->UnlockNextWorld();
  EXPECT_TRUE(WorldProfile::Instance()->PendingWorldUnlock());

  Restart();
  ListWorlds({7, 3, 5});
  EXPECT_EQ(Opened(), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(WorldProfile::Instance()->GetCurrentWorldDesc()->worldId, 5);
  EXPECT_FALSE(WorldProfile::Instance()->PendingWorldUnlock());  // in memory only
  WorldProfile::Instance()->UnlockNextWorld();
  // Taken before the last unlock, which must leave the record alone; saves are counted from here
  // on.
  const std::string saved = Profile::Instance()->RawData().profiles.back().toSerializeStr;
  int saves = 0;
  Profile::Instance()->savedEvent.Add(this, [&saves] { ++saves; });
  WorldProfile::Instance()->UnlockNextWorld();  // on the last world: nothing, not even a save
  EXPECT_EQ(Opened(), (std::vector<int32_t>{3, 5, 7}));
  EXPECT_EQ(saves, 0);
  // The stored currentWorldId is a position in the list, not an id: 2 selects the third entry,
  // world 7.
  EXPECT_EQ(
      saved,
      R"({"worlds":[{"worldId":3,"maxWaveIndex":0},{"worldId":5,"maxWaveIndex":0},{"worldId":7,"maxWaveIndex":0}],"currentWorldId":2})");
}

TEST_F(WorldProfileTest, ARecordPointingPastItsWorldsHasNoCurrentWorld) {
  ListWorlds({1, 2});
  auto record = Profile::Instance()->GetData<WorldProfileData>();
  record->worlds = {{1, 0}};
  // The list has one entry, at position 0, so position 4 selects nothing.
  record->currentWorldId = 4;
  Profile::Instance()->Save();
  EXPECT_EQ(WorldProfile::Instance()->GetCurrentWorldDesc(), nullptr);
  // With no current world there is nothing to go on from, so world 2 stays closed although it is
  // listed.
  WorldProfile::Instance()->UnlockNextWorld();
  EXPECT_EQ(Opened(), std::vector<int32_t>{1});

  Restart();  // no world assets at all
  EXPECT_EQ(WorldProfile::Instance()->GetCurrentWorldDesc(), nullptr);
}

}  // namespace
}  // namespace cf::test
