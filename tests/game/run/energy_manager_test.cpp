/*
 * Checks the energy meter's refills against a wall clock that moves only when a test moves it, so
 * times can be compared exactly. Store writes a saved record, and Open then creates the meter and
 * runs the first frame, in which refills earned while away are credited. Events raised by the
 * meter land in two vectors, one for energy changes and one for the time left. The first test
 * follows a meter in play, the second runs a table of stored records through a restart each.
 */
#include "game/energy/energy_manager.h"

#include <limits>
#include <utility>
#include <vector>

#include "framework/profile.h"
#include "run_fixture.h"

namespace cf::test {
namespace {

using game::EnergyManager;
using game::EnergyProfileData;

struct EnergyTest : RunGame {
  /// The meter's saved record, set before the meter wakes.
  void Store(int32_t energy, int64_t lastRefillTime) {
    // The record is edited in place and Save takes no argument, so the change reaches the file
    // only through that call.
    auto record = Profile::Instance()->GetData<EnergyProfileData>();
    record->energy = energy;
    record->lastRefillTime = lastRefillTime;
    Profile::Instance()->Save();
  }
  Ref<EnergyManager> Open(int32_t refillTime = 100, int32_t refillAmount = 10) {
    // Listening starts before the component exists, so that the changes reported in its first
    // frame are caught too.
    EnergyManager::Static().energyRefillEvent.Add(
        this, [this](int32_t delta, bool effects) { refills.emplace_back(delta, effects); });
    EnergyManager::Static().energyUpdateEvent.Add(
        this, [this](int64_t remaining) { remainders.push_back(remaining); });
    Ref<EnergyManager> meter = GetWorld().CreateObject("Energy")->AddComponent<EnergyManager>();
    // Set between adding the component and stepping, as the first frame already works out refills
    // with these values.
    meter->refillTime = refillTime;
    meter->refillAmount = refillAmount;
    engine->Step(1.0 / 60);  // its first frame
    return meter;
  }
  std::vector<std::pair<int32_t, bool>> refills;
  std::vector<int64_t> remainders;
};

TEST_F(EnergyTest, AFirstStartFillsTheMeterAndSpendingStartsTheRefillClock) {
  Ref<EnergyManager> meter = Open();
  EXPECT_EQ(meter->Energy(), 100);
  EXPECT_EQ(refills, (std::vector<std::pair<int32_t, bool>>{{100, false}}));
  EXPECT_TRUE(remainders.empty());  // full: no clock

  // Moves the clock off the start time, so the check on LastRefillTime shows that the spending set
  // it.
  PassWallSeconds(7);
  // A start costs 25: 100 - 25 = 75.
  EXPECT_TRUE(meter->TryStart());
  EXPECT_EQ(meter->Energy(), 75);
  EXPECT_EQ(meter->LastRefillTime(), NowSeconds());
  EXPECT_EQ(refills.back(), std::make_pair(-25, false));
  EXPECT_EQ(remainders.back(), 100);

  // A refill earned while playing plays its effects, and the next tick counts from it.
  PassWallSeconds(100);
  // Sixty frames pass but the wall clock stands still, so the 100 s earn one refill of 10 and no
  // more: 75 + 10 = 85.
  Seconds(1);
  EXPECT_EQ(meter->Energy(), 85);
  EXPECT_EQ(refills.back(), std::make_pair(10, true));
  EXPECT_LE(remainders.back(), 100);

  meter->AddEnergy(-85, false);
  int refused = 0;
  EnergyManager::Static().noEnoughEnergyEvent.Add(this, [&refused] { ++refused; });
  EXPECT_FALSE(meter->TryStart());
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(meter->Energy(), 0);
}

TEST_F(EnergyTest, RefillsEarnedWhileAwayAreHeldToTheMeterWhateverTheStoredTime) {
  constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
  const struct {
    const char* what;
    // The change really applied, not the amount earned: from 95, two refills of 10 would give 115,
    // so the meter stops at 100 and reports 5.
    int32_t energy;
    int64_t lastRefillFromNow;  ///< Seconds; kLowest stands for the lowest time itself.
    int32_t refillTime, refillAmount;
    int32_t expected;
    int32_t reported;  ///< The first change reported; 0 for none.
  } cases[] = {
      {"two refills in 250 s", 75, -250, 100, 10, 95, 20},
      {"a refill past the top", 95, -250, 100, 10, 100, 5},
      {"a hundred years away", 10, -3'155'760'000, 100, 10, 100, 90},
      {"a refill amount near the int range's top", 10, -250, 100, 2'000'000'000, 100, 90},
      {"a refill time of 0 counts as one second", 10, -5, 0, 10, 60, 50},
      {"a negative refill time likewise", 10, -5, -30, 10, 60, 50},
      {"a time from the future", 40, 1'000'000, 100, 10, 40, 0},
      {"the lowest time there is", 40, kLowest, 100, 10, 100, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The data folder outlives the restart, so Store has to overwrite the record left by the
    // previous case. The vectors belong to the fixture and need clearing by hand.
    Restart();
    refills.clear();
    remainders.clear();
    // The lowest time is stored as it is; adding the clock to it would give a later one.
    const int64_t stored =
        c.lastRefillFromNow == kLowest ? kLowest : NowSeconds() + c.lastRefillFromNow;
    Store(c.energy, stored);
    Ref<EnergyManager> meter = Open(c.refillTime, c.refillAmount);
    EXPECT_EQ(meter->Energy(), c.expected);
    if (c.reported) {
      ASSERT_FALSE(refills.empty());
      EXPECT_EQ(refills.front(), std::make_pair(c.reported, false));
    } else {
      EXPECT_TRUE(refills.empty());
    }
    if (c.expected < 100) {
      // Below the top the clock runs again from now, not from the remainder.
      EXPECT_EQ(meter->LastRefillTime(), NowSeconds());
      // The case from the future comes here as well: it earns nothing, but its stored time is
      // pulled back to now.
      ASSERT_FALSE(remainders.empty());
      EXPECT_GE(remainders.back(), 0);
      EXPECT_LE(remainders.back(), std::max(c.refillTime, 1));
    }
    // What was read back is what the file keeps.
    Restart();
    // No meter is opened after this restart, so the value comes from the file alone.
    EXPECT_EQ(Profile::Instance()->GetData<EnergyProfileData>()->energy, c.expected);
  }
}

}  // namespace
}  // namespace cf::test
