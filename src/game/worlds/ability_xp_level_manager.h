#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "game/worlds/roguelike_system.h"
#include "game/worlds/world_data.h"
#include "startup/game_state.h"

namespace cf::game {

/// The run's experience: the run level from a table of cumulative thresholds (the
/// AbilityXpLevelData rows by id), and each wave's experience target. A passed level waits for
/// its ability choice before the wave's experience is collected. Counters start again when the
/// game state returns to INTRO. Main thread only.
class AbilityXpLevelManager final : public Component {
 public:
  static void Describe(TypeBuilder<AbilityXpLevelManager>& type);

  struct CoinsLevelUp {
    static void Describe(TypeBuilder<CoinsLevelUp>& type);
    int32_t level = 0;
    int32_t newCoins = 0;    ///< Experience in the level when it was passed.
    int32_t levelCoins = 0;  ///< The level's span.
    bool operator==(const CoinsLevelUp&) const = default;
  };

  /// Adds experience gathered in the wave; with `addToLevelSystem` it also counts toward the
  /// wave's target and the run level. A negative amount adds nothing.
  void AddPendingCoins(int32_t amount, bool addToLevelSystem);
  void AddAllPendingCoins() { AddPendingCoins(waveTargetXp, true); }
  /// Collects the wave's experience, whatever waits.
  void CompleteWave();
  void AddCoinsDebug() { AddPendingCoins(debugAddCoins, true); }

  /// The span of experience of the current level.
  int32_t TotalLevelXP() const { return Span(level); }
  /// The share of the current level filled; not held to 1. 0 for a level of no span.
  float Progress() const;
  int32_t RemainingWaveXP() const { return waveTargetXp - pendingXP; }
  bool IsMaxLevel(int32_t value) const { return value >= static_cast<int32_t>(xpData.size()) - 1; }
  bool PendingLevelUp() const { return pendingLevelUp; }
  int32_t Level() const { return level; }
  int32_t SessionXp() const { return sessionXP; }
  int32_t LevelXp() const { return levelXP; }
  int32_t PendingXp() const { return pendingXP; }
  int32_t WaveTargetXP() const { return waveTargetXp; }
  bool WaveCleared() const { return wavecCleared; }
  bool IsLevelMax() const { return isLevelMax; }

  Event<CoinsLevelUp> levelPassedEvent;  ///< Each passed level, then the new level.
  Event<int32_t> coinsUpdatedEvent;      ///< Experience added without a level-up; the previous.
  Event<> waveCoinsCollectedEvent;       ///< The wave's target was reached.
  Event<> computePendingCoinsEvent;
  Event<> sessionCoinsCollectedEvent;

  Ref<GameManager> gameManager;          ///< Injected; else the scene's.
  Ref<RoguelikeSystem> roguelikeSystem;  ///< Injected; else the scene's.
  int32_t debugAddCoins = 45;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnStateChanged(GameManager::GAME_STATE state);
  void UpdateWave();
  void UpdateWaveTarget();
  void AddExperience(int32_t amount);
  /// Fills the current level, returning what did not fit.
  int32_t Fill(int32_t levelIndex, int32_t amount);
  int32_t Span(int32_t levelIndex) const;
  int32_t RunLevelOf(int64_t experience) const;
  void CollectSession();

  std::vector<Ref<AbilityXpLevelData>> xpData;  ///< By ascending id.
  int32_t level = 0;
  int32_t sessionXP = 0;
  int32_t levelXP = 0;
  int32_t levelSessionXP = 0;
  int32_t pendingXP = 0;
  int32_t waveTargetXp = 0;
  bool isLevelMax = false;
  bool pendingLevelUp = false;
  bool wavecCleared = false;
};

}  // namespace cf::game
