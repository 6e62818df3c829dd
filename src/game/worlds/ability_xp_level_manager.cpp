/*
 * Keeps two tallies of the same gathered experience: pendingXP, capped at the wave's target, and
 * the run level, worked out from the threshold table. AddPendingCoins feeds both. The end of a
 * wave and the reaching of its target may come in either order, so UpdateWave and AddPendingCoins
 * both check for the pair, with wavecCleared between them. A waiting level-up holds the collection
 * back until CompleteWave clears it.
 */
#include "game/worlds/ability_xp_level_manager.h"

#include <algorithm>

#include "framework/static_data_manager.h"
#include "startup/injection.h"

namespace cf::game {

void AbilityXpLevelManager::CoinsLevelUp::Describe(TypeBuilder<CoinsLevelUp>& type) {
  type.Named("Game.AbilityXpLevelManager.CoinsLevelUp")
      .Field("level", &CoinsLevelUp::level)
      .Field("newCoins", &CoinsLevelUp::newCoins)
      .Field("levelCoins", &CoinsLevelUp::levelCoins);
}

void AbilityXpLevelManager::Describe(TypeBuilder<AbilityXpLevelManager>& type) {
  type.Named("Game.AbilityXpLevelManager")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("gameManager", &AbilityXpLevelManager::gameManager, Dependency{})
      .Field("roguelikeSystem", &AbilityXpLevelManager::roguelikeSystem, Dependency{})
      .Field("debugAddCoins", &AbilityXpLevelManager::debugAddCoins)
      .Method("AddPendingCoins", &AbilityXpLevelManager::AddPendingCoins)
      .Method("AddAllPendingCoins", &AbilityXpLevelManager::AddAllPendingCoins)
      .Method("CompleteWave", &AbilityXpLevelManager::CompleteWave)
      .Method("AddCoinsDebug", &AbilityXpLevelManager::AddCoinsDebug);
}

void AbilityXpLevelManager::OnFirstFrame() {
  if (Ref<StaticDataManager> statics = StaticDataManager::Instance())
    xpData = statics->GetSortedData<AbilityXpLevelData>();
  World& world = World::Of(Engine::Current());
  if (!gameManager) gameManager = world.FindObjectOfType<GameManager>();
  if (!roguelikeSystem) roguelikeSystem = world.FindObjectOfType<RoguelikeSystem>();
  if (gameManager) gameManager->stateChangedEvent.Add(this, &AbilityXpLevelManager::OnStateChanged);
  if (roguelikeSystem) {
    roguelikeSystem->waveCompletedEvent.Add(this, &AbilityXpLevelManager::UpdateWave);
    roguelikeSystem->initEvent.Add(this, &AbilityXpLevelManager::UpdateWave);
    roguelikeSystem->nextLevelEvent.Add(this, &AbilityXpLevelManager::UpdateWaveTarget);
  }
}

void AbilityXpLevelManager::OnDestroy() {
  if (gameManager) gameManager->stateChangedEvent.RemoveAll(this);
  if (roguelikeSystem) {
    roguelikeSystem->waveCompletedEvent.RemoveAll(this);
    roguelikeSystem->initEvent.RemoveAll(this);
    roguelikeSystem->nextLevelEvent.RemoveAll(this);
  }
}

void AbilityXpLevelManager::OnStateChanged(GameManager::GAME_STATE state) {
  if (state != GameManager::GAME_STATE::INTRO) return;
  level = sessionXP = levelXP = levelSessionXP = pendingXP = waveTargetXp = 0;
  isLevelMax = pendingLevelUp = wavecCleared = false;
}

void AbilityXpLevelManager::UpdateWaveTarget() {
  Ref<WaveData> wave = roguelikeSystem ? roguelikeSystem->CurrentWaveData() : nullptr;
  // With no wave row the target is 0, which UpdateWave counts as reached.
  waveTargetXp = wave ? wave->xpReward : 0;
}

void AbilityXpLevelManager::CollectSession() {
  sessionCoinsCollectedEvent.Raise();
  pendingXP = 0;
  wavecCleared = false;
}

void AbilityXpLevelManager::UpdateWave() {
  UpdateWaveTarget();
  if (pendingXP >= waveTargetXp) {
    waveCoinsCollectedEvent.Raise();
    if (!pendingLevelUp) CollectSession();
  } else {
    // Short of the target: the flag lets AddPendingCoins finish the collection once enough comes
    // in.
    wavecCleared = true;
  }
}

void AbilityXpLevelManager::AddPendingCoins(int32_t amount, bool addToLevelSystem) {
  if (amount < 0) return;
  if (!addToLevelSystem) {
    sessionXP += amount;
    computePendingCoinsEvent.Raise();
    return;
  }
  const int32_t before = pendingXP;
  // Added in 64 bits, then capped. With a target of 50 and 40 pending, 25 more gives 50 here, yet
  // AddExperience still gets the whole 25.
  pendingXP = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(pendingXP) + amount, waveTargetXp));
  if (amount > 0) {
    AddExperience(amount);
    computePendingCoinsEvent.Raise();
  }
  // The test on `before` lets just the call that crosses the target raise the event. AddExperience
  // has run by now, so pendingLevelUp already tells of a level passed by this very amount.
  if (before < waveTargetXp && pendingXP >= waveTargetXp && wavecCleared) {
    waveCoinsCollectedEvent.Raise();
    if (!pendingLevelUp) CollectSession();
  }
}

void AbilityXpLevelManager::CompleteWave() {
  sessionCoinsCollectedEvent.Raise();
  // Beside the return to INTRO, this is the one place that lets go of a waiting level-up.
  pendingLevelUp = false;
  wavecCleared = false;
  pendingXP = 0;
}

float AbilityXpLevelManager::Progress() const {
  const int32_t total = TotalLevelXP();
  return total > 0 ? static_cast<float>(levelXP) / static_cast<float>(total) : 0.0f;
}

int32_t AbilityXpLevelManager::Span(int32_t levelIndex) const {
  if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= xpData.size()) return 0;
  const int32_t top = xpData[static_cast<size_t>(levelIndex)]->xpCount;
  // The table is cumulative: rows of 100, 250 and 450 give spans of 100, 150 and 200.
  return levelIndex == 0 ? top : top - xpData[static_cast<size_t>(levelIndex - 1)]->xpCount;
}

int32_t AbilityXpLevelManager::RunLevelOf(int64_t experience) const {
  // Reaching a threshold exactly ends its level: with a first row of 100, 99 is level 0 and 100 is
  // level 1. Past the table the last level holds; an empty table gives -1.
  for (size_t i = 0; i < xpData.size(); ++i)
    if (xpData[i]->xpCount > experience) return static_cast<int32_t>(i);
  return static_cast<int32_t>(xpData.size()) - 1;
}

int32_t AbilityXpLevelManager::Fill(int32_t levelIndex, int32_t amount) {
  const int64_t span = Span(levelIndex);
  const int64_t sum = static_cast<int64_t>(levelXP) + amount;
  levelXP = static_cast<int32_t>(std::min(sum, span));
  return static_cast<int32_t>(std::max<int64_t>(sum - span, 0));
}

void AbilityXpLevelManager::AddExperience(int32_t amount) {
  const int32_t previous = levelXP;
  sessionXP += amount;
  levelSessionXP += amount;
  int32_t overflow = Fill(level, amount);
  const int32_t reached = RunLevelOf(levelSessionXP);
  if (isLevelMax) return;
  const int32_t last = static_cast<int32_t>(xpData.size()) - 1;
  const bool pastTheTop = last >= 0 && levelSessionXP >= xpData[static_cast<size_t>(last)]->xpCount;
  if (reached > level) {
    // With rows 100, 250, 450 and a first gain of 260, Fill has put 100 in level 0 with 160 over.
    // The loop passes level 0, puts 150 in level 1 with 10 over, passes that too and leaves 10 in
    // level 2. Listeners called from here still get the old level from Level().
    for (int32_t passed = level; passed < reached; ++passed) {
      levelPassedEvent.Raise(CoinsLevelUp{passed, levelXP, Span(passed)});
      pendingLevelUp = true;
      levelXP = 0;
      overflow = Fill(passed + 1, overflow);
    }
    levelPassedEvent.Raise(CoinsLevelUp{reached, 0, 0});
    pendingLevelUp = true;
    level = reached;
    isLevelMax = reached == last && pastTheTop;
  } else if (level == last && pastTheTop) {
    // The last level has no next one to open, so its filling is announced once; isLevelMax makes
    // later calls return early.
    levelPassedEvent.Raise(CoinsLevelUp{level, levelXP, Span(level)});
    isLevelMax = true;
    pendingLevelUp = true;
  } else {
    coinsUpdatedEvent.Raise(previous);
  }
}

}  // namespace cf::game
