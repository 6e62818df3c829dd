// Win detection and results on a stepped clock, through the game's own flow graph.

#include "game/game_over/game_over_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/upgrade_profile.h"
#include "game/destruction/map_manager.h"
#include "game/levels/level_fixture.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/volcano/volcano.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf::game {
namespace {

// Plays one town from Home to the results, with the resident managers wired together by the flow's
// states. Tests burn pieces through Destroyed and step time by hand, so each moment of the win
// sequence can be checked.
class WinDetection : public test::LevelGame {
 protected:
  WinDetection() {
    // The resident scene refers to this biome and city by path, so both are added before it is
    // loaded.
    AddBiome("biomes/plain", 3);
    // At 100 the whole weight of 4000 counts, so a progress of 0.5 means exactly 2000 pieces.
    AddCity("cities/town", "town")->winPercentage = 100;
    scenes["main"] = ResidentText(
        {}, R"({"name": "Wallet", "components": [{"type": "Framework.Data.UpgradeProfile"}]})");
    // 4000 pieces of weight 1, a hundred of them targets, and 40 extra coins to pay.
    scenes["town"] = "{\"objects\": [" + VolcanoText() + ", " + MapText(4000, 100, 40) + "]}";
    TheWorld().LoadScene("main");
    levels = TheWorld().FindObjectOfType<LevelManager>();
    gameOver = TheWorld().FindObjectOfType<GameOverManager>();
    profile = TheWorld().FindObjectOfType<VolcanoProfileManager>();
    gameOver->gameOverTriggeredEvent.Add(this, [this] { ++results; });
    engine->StepFrames(3);  // Home: the town is chosen and loaded
  }
  GameFlow& Flow() { return *GameFlow::Instance(); }
  int State() { return Flow().CurrentState()->id; }
  void Play() {
    Flow().SetTrigger(GameFlowParameters::OnContinue);
    engine->StepFrames(1);
  }
  /// Burns the map's pieces up to `progress` of the city and `completion` of its targets.
  void Destroyed(float progress, float completion, int extraCoins = 0) {
    BurnTo(*levels->CurrentMapManager(), static_cast<int>(std::lround(completion * 100)),
           static_cast<int>(std::lround(progress * 4000)), extraCoins);
  }

  Ref<LevelManager> levels;
  Ref<GameOverManager> gameOver;
  Ref<VolcanoProfileManager> profile;
  int results = 0;
};

TEST_F(WinDetection, WinsOnceEveryTargetIsDownThenSlowsTimeAndMovesOnToTheResults) {
  ASSERT_TRUE(levels->CurrentMapManager());
  Play();
  ASSERT_EQ(State(), GameStates::InGame);
  EXPECT_EQ(levels->CurrentVolcano()->State(), game::Volcano::VOLCANO_STATE::SMOKE);
  EXPECT_FALSE(Flow().GetBool(GameFlowParameters::HasWon));

  // 99 of the 100 targets: one short, so there is no win however much else has burned.
  Destroyed(0.6f, 0.99f);
  engine->StepFrames(1);
  EXPECT_FALSE(Flow().GetBool(GameFlowParameters::HasWon));
  EXPECT_EQ(engine->Time().TimeScale(), 1);

  Destroyed(0.965f, 1, 40);
  // No frame runs between the burning and these checks, so the win has to be noticed, and time
  // slowed, within the map's own update.
  EXPECT_TRUE(Flow().GetBool(GameFlowParameters::HasWon));
  EXPECT_FLOAT_EQ(engine->Time().TimeScale(), 0.37f);
  // The fixed step shrinks with the time scale: 0.0074 s of game time at 0.37 speed is still 0.02
  // s of real time, so physics keeps its rate on screen.
  EXPECT_FLOAT_EQ(engine->Time().FixedDeltaTime(), 0.02f * 0.37f);

  StepSeconds(1.0);
  Destroyed(0.98f, 1, 40);  // later updates of the same map start nothing more
  StepSeconds(0.65);        // 1.65 s of real time since the win
  EXPECT_FLOAT_EQ(engine->Time().TimeScale(), 0.37f);
  // Steps count real time at 60 frames a second, whatever the time scale: 60 + 39 + 6 frames make
  // 1.75 s, so the slow motion ends between 1.65 and 1.75 s.
  StepSeconds(0.1);
  EXPECT_EQ(engine->Time().TimeScale(), 1);
  EXPECT_EQ(State(), GameStates::InGame);
  EXPECT_EQ(results, 0);

  StepSeconds(1.0);  // 2.75 s
  EXPECT_EQ(State(), GameStates::GameOver);
  EXPECT_EQ(results, 1);
  // 3920 of 4000 pieces: those burned after the win count too, as the coins are worked out when
  // the results come.
  EXPECT_EQ(gameOver->CoinsEarned(), 9800) << "98 % of the town's 10000 coins";
  EXPECT_EQ(gameOver->ExtraCoins(), 40);
  EXPECT_TRUE(gameOver->BeatBest());
  EXPECT_TRUE(gameOver->NewCityUnlocked());
  EXPECT_EQ(engine->Time().TimeScale(), 1);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(WinDetection, CountsTheCoinsInSinglePrecisionAndBeatsOnlyAHigherBest) {
  const struct {
    float best, progress;
    int coins;
    bool beatBest;
  } cases[] = {{0.5f, 0.5f, 5000, false}, {0.5f, 0.51f, 5100, true}, {0, 0.965f, 9650, true}};
  // As a float 0.51 is slightly less than 0.51. Times 10000 it rounds to 5100 in single precision,
  // while a double product of about 5099.9999 cut to an integer would give 5099. The cases share
  // one map, so their progress must not fall from row to row.
  for (const auto& [best, progress, coins, beatBest] : cases) {
    profile->volcanoProfile.bestLevel = best;
    Destroyed(progress, 0);
    gameOver->GameOverCallback();
    EXPECT_EQ(gameOver->CoinsEarned(), coins) << progress;
    EXPECT_EQ(gameOver->BeatBest(), beatBest) << best << " " << progress;
  }
}

TEST_F(WinDetection, ClaimsTheRewardsIntoTheProfileAndTheWallet) {
  Destroyed(0.7f, 1, 25);
  gameOver->GameOverCallback();
  // Read after the burning and the results, so the difference below is only what the claim adds:
  // 2800 of 4000 pieces give 7000 coins, plus 25 extra.
  const int32_t before = UpgradeProfile::Instance()->Data().coins;
  gameOver->ClaimRewards();
  EXPECT_FLOAT_EQ(profile->BestLevel(), 0.7f);
  EXPECT_TRUE(profile->NewCityUnlocked());
  EXPECT_EQ(UpgradeProfile::Instance()->Data().coins, before + 7000 + 25);
}

TEST_F(WinDetection, GivesNoResultsBeforeACityHasLoaded) {
  // The constructor has already loaded a town with a map, so this starts over. Content made for
  // the old engine has to be added again, while the scene texts live in the fixture and stay. The
  // levels and profile handles still belong to the old engine and are not used here.
  Restart();
  AddBiome("biomes/plain", 3);
  AddCity("cities/town", "town");
  scenes["town"] = R"({"objects": []})";
  TheWorld().LoadScene("main");
  gameOver = TheWorld().FindObjectOfType<GameOverManager>();
  gameOver->gameOverTriggeredEvent.Add(this, [this] { ++results; });
  // Asked twice: here before the town is loaded, and again after three frames, when the town is
  // there but has no map.
  gameOver->GameOverCallback();
  engine->StepFrames(3);
  gameOver->GameOverCallback();
  EXPECT_EQ(results, 0);
}

}  // namespace
}  // namespace cf::game
