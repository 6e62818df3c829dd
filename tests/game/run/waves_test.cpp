#include <vector>

#include "game/worlds/ability_xp_level_manager.h"
#include "game/worlds/roguelike_system.h"
#include "game/worlds/world_profile.h"
#include "run_fixture.h"

namespace cf::test {
namespace {

using game::AbilityXpLevelData;
using game::AbilityXpLevelManager;
using game::LevelData;
using game::LevelGroupData;
using game::RoguelikeSystem;
using game::WaveData;
using game::WorldData;
using LevelUp = AbilityXpLevelManager::CoinsLevelUp;

/// A world of three waves asking 10, 20 and 30 experience, run levels ending at 10, 30 and 60,
/// and a group of levels for the first wave only before one for every wave.
struct WavesTest : RunGame {
  WavesTest() {
    for (auto [id, xp] : {std::pair{2, 20}, {1, 10}, {3, 30}}) {
      auto wave = std::make_unique<WaveData>();
      wave->id = id;
      wave->xpReward = xp;
      List(std::move(wave));
    }
    for (auto [id, xp] : {std::pair{0, 10}, {2, 60}, {1, 30}}) {
      auto row = std::make_unique<AbilityXpLevelData>();
      row->id = id;
      row->xpCount = xp;
      List(std::move(row));
    }
    auto first = std::make_unique<LevelGroupData>();
    first->levels = {firstLevel = Assets().Add(std::make_unique<LevelData>())};
    first->conditions.conditions = {{game::Data::LevelCondition::TYPE::EQUAL, 0, 0}};
    auto rest = std::make_unique<LevelGroupData>();
    rest->levels = {laterLevel = Assets().Add(std::make_unique<LevelData>())};
    auto world = std::make_unique<WorldData>();
    world->id = 4;
    world->wavesCount = 3;
    world->levels = {Assets().Add(std::move(first)), Assets().Add(std::move(rest))};
    List(std::move(world));

    gameManager = Add<GameManager>("Game");
    run = Add<RoguelikeSystem>("Run");
    xp = Add<AbilityXpLevelManager>("Experience");
    engine->Step(1.0 / 60);
    xp->levelPassedEvent.Add(this, [this](LevelUp up) { passed.push_back(up); });
    xp->waveCoinsCollectedEvent.Add(this, [this] { ++collected; });
    xp->sessionCoinsCollectedEvent.Add(this, [this] { ++sessions; });
    gameManager->SetState(GameManager::GAME_STATE::PLAYING);
    run->Init();
  }

  Ref<GameManager> gameManager;
  Ref<RoguelikeSystem> run;
  Ref<AbilityXpLevelManager> xp;
  Ref<LevelData> firstLevel, laterLevel;
  std::vector<LevelUp> passed;
  int collected = 0, sessions = 0;
};

TEST_F(WavesTest, ExperienceRaisesTheRunLevelThroughEveryThresholdItCrosses) {
  EXPECT_EQ(xp->WaveTargetXP(), 10);
  xp->AddPendingCoins(25, false);  // counted for the run alone
  EXPECT_EQ(xp->SessionXp(), 25);
  EXPECT_TRUE(passed.empty());

  xp->AddPendingCoins(25, true);
  EXPECT_EQ(passed, (std::vector<LevelUp>{{0, 10, 10}, {1, 0, 0}}));
  EXPECT_EQ(xp->Level(), 1);
  EXPECT_EQ(xp->LevelXp(), 15);
  EXPECT_FLOAT_EQ(xp->Progress(), 0.75f);
  EXPECT_EQ(xp->PendingXp(), 10);  // held to the wave's target
  EXPECT_TRUE(xp->PendingLevelUp());

  passed.clear();
  xp->AddPendingCoins(40, true);  // 65 in all: past the last threshold
  EXPECT_EQ(passed, (std::vector<LevelUp>{{1, 20, 20}, {2, 0, 0}}));
  EXPECT_TRUE(xp->IsLevelMax());
  passed.clear();
  xp->AddPendingCoins(100, true);
  EXPECT_TRUE(passed.empty());

  gameManager->SetState(GameManager::GAME_STATE::INTRO);
  EXPECT_EQ(xp->Level(), 0);
  EXPECT_EQ(xp->SessionXp(), 0);
  EXPECT_FALSE(xp->IsLevelMax());
}

TEST_F(WavesTest, AWaveIsCollectedWhenItsTargetIsReachedAfterItEnded) {
  xp->AddPendingCoins(8, false);
  xp->AddPendingCoins(8, true);
  EXPECT_EQ(collected, 0);
  run->WaveCompleted();  // short of its target: the wave waits for the rest
  EXPECT_TRUE(xp->WaveCleared());
  EXPECT_EQ(collected, 0);

  xp->AddPendingCoins(5, true);  // 13 of 10: the first level-up waits for its ability
  EXPECT_EQ(xp->PendingXp(), 10);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(sessions, 0);
  xp->CompleteWave();
  EXPECT_EQ(sessions, 1);
  EXPECT_EQ(xp->PendingXp(), 0);

  // Without a level-up waiting, reaching the target collects the wave at once.
  EXPECT_TRUE(run->NextLevel({}));
  EXPECT_EQ(xp->WaveTargetXP(), 20);
  xp->AddPendingCoins(0, false);
  xp->AddPendingCoins(15, true);  // 28 in all: still level 1
  run->WaveCompleted();
  EXPECT_EQ(collected, 1);
  xp->AddPendingCoins(1, true);
  EXPECT_EQ(collected, 1);
  xp->AddPendingCoins(-50, true);  // nothing
  EXPECT_EQ(xp->PendingXp(), 16);
  xp->AddPendingCoins(1, true);  // 30: level 2 waits for its ability
  xp->AddPendingCoins(3, true);
  EXPECT_EQ(collected, 2);
  EXPECT_EQ(sessions, 1);
}

TEST_F(WavesTest, EachWavePlaysALevelOfTheFirstGroupThatHoldsAndTheLastWaveWins) {
  EXPECT_EQ(run->CurrentLevelData(), firstLevel);
  EXPECT_EQ(run->MaxLevel(), 3);
  EXPECT_TRUE(run->NextLevel({}));
  EXPECT_EQ(run->CurrentLevelData(), laterLevel);  // the first group holds for wave 0 alone
  EXPECT_EQ(run->CurrentWaveData()->xpReward, 20);
  // An exclusion that covers the group's every level draws among all of them.
  EXPECT_TRUE(run->NextLevel({laterLevel}));
  EXPECT_EQ(run->CurrentLevelData(), laterLevel);

  int moved = 0;
  run->nextLevelEvent.Add(this, [&moved] { ++moved; });
  EXPECT_FALSE(run->NextLevel({}));
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(run->LevelIndex(), 2);
  EXPECT_EQ(gameManager->State(), GameManager::GAME_STATE::GAME_OVER_WON);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace cf::test
