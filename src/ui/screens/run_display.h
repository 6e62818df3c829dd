#pragma once

#include <deque>

#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/worlds/ability_xp_level_manager.h"
#include "startup/game_state.h"
#include "ui/widgets/progress_bar.h"

namespace cf {

namespace game {
class RoguelikeSystem;
}

/// The run's ability level and its experience bar. Plain gains fill the bar toward the level's
/// experience; level-ups queue and play one after another (fill, empty, bump), gains meanwhile
/// waiting for the last of them. Needs a ProgressBar on its object.
class LevelUI final : public Component {
 public:
  static void Describe(TypeBuilder<LevelUI>& type);

  static constexpr const char* kInactiveWarning = " is inactive: Coins coroutine cancelled";

  /// "Ability Lv.3" for level 2.
  void SetLevelText(int level);

  Ref<game::AbilityXpLevelManager> abilityXpLevelManager;  ///< Injected; else the scene's.
  Ref<GameManager> gameManager;                            ///< Injected; else the scene's.
  Ref<Text> levelText;
  float tweenTime = 0.5f;  ///< Seconds of game time a fill takes.
  Ref<ProgressBar> progressBar;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  using CoinsLevelUp = game::AbilityXpLevelManager::CoinsLevelUp;
  void OnStateChanged(GameManager::GAME_STATE state);
  void OnXpGained(int32_t prevLevelCoins);
  void OnLevelPassed(CoinsLevelUp entry);
  /// False, with a warning, while its object is inactive: a fill would never run.
  bool CanFill() const;
  Routine Fill(int prev, int target, int span);
  Routine LevelUps(CoinsLevelUp first);
  void Bump();

  RoutineHandle coinsUpdateRoutine;
  std::deque<CoinsLevelUp> pendingLevelUpCoins;  ///< Oldest first.
  bool isLevelUp = false;
  int lastLevelCoins = 0;  ///< Experience within the level already on the bar.
};

/// The wave counter, "2/5", bumped at each new wave.
class WaveUI final : public Component {
 public:
  static void Describe(TypeBuilder<WaveUI>& type);

  Ref<game::RoguelikeSystem> roguelikeSystem;  ///< Injected; else the scene's.
  Ref<Text> waveText;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void Show();
};

}  // namespace cf
