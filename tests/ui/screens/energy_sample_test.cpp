#include "game/energy/energy_manager.h"
#include "sample_fixture.h"

namespace cf::test {
namespace {

using game::EnergyManager;

struct EnergySample : SampleScene {};

TEST_F(EnergySample, StartsSpendAndRefuseAndTheMeterComesBackOverTime) {
  Load("energy");
  const std::string meter = "Canvas/SafeArea/Meter/";
  EXPECT_EQ(TextOf(meter + "Count"), "100/100");

  Tap("Canvas/SafeArea/Controls/Play");
  EXPECT_EQ(TextOf(meter + "Count"), "75/100");
  EXPECT_EQ(TextOf(meter + "Refill"), "00:30");
  Tap("Canvas/SafeArea/Controls/Drain");  // 100 off: below 0
  Tap("Canvas/SafeArea/Controls/Play");   // refused
  EXPECT_EQ(TextOf("Canvas/SafeArea/Messages/Text"), "You need 25 energy to start");
  EXPECT_EQ(TextOf(meter + "Count"), "-25/100");

  // Away for two minutes: four refills come back at the next start.
  Tap("Canvas/SafeArea/Controls/Refill");  // 100 more, held to the top: 75
  Tap("Canvas/SafeArea/Controls/Play");
  EXPECT_EQ(TextOf(meter + "Count"), "50/100");
  now += 125'000;
  Restart();
  Load("energy");
  EXPECT_EQ(TextOf(meter + "Count"), "90/100");

  // A refill earned while playing floats its amount and slides the bar.
  Tap("Canvas/SafeArea/Controls/Play");
  now += 30'000;
  Run(1.3);
  EXPECT_EQ(TextOf(meter + "Count"), "75/100");
  EXPECT_EQ(TextOf(meter + "Delta"), "<sprite=0>+10");
  Save("energy");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace cf::test
