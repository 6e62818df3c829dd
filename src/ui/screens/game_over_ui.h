#pragma once

#include <string>

#include "engine/core/routine.h"
#include "game/game_over/game_over_ui_data.h"
#include "startup/injection.h"
#include "ui/screens/biome_progression.h"
#include "ui/screens/in_level_display.h"
#include "ui/widgets/anim_button.h"
#include "ui/widgets/coins_tweener.h"

namespace cf {

namespace game {
class GameOverManager;
class LevelManager;
}  // namespace game

/// The results of a won city, played as one timed sequence when the results are ready: the
/// destruction bar fills, a new-record badge may pop, the coins earned, the extra coins and their
/// total count up, a new-city badge may pop, and the buttons come. The new-city button steps the
/// biome's row on, then either moves the saved game to the next city and leaves for Home, or, with
/// `nextCityTrigger` set, only sets that trigger and leaves the move to the screen it leads to (a
/// popup that asks first). The claim and cancel buttons take the rewards and leave for Home on the
/// same city.
class GameOverUI final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<GameOverUI>& type);

  /// OnContinue, then the rewards: Home loads the same city again.
  void ClaimAndReplay();

  Ref<CoinsTweener> earnedCoinsText;
  Ref<CoinsTweener> extraCoinsText;
  Ref<CoinsTweener> totalCoinsText;
  Ref<DestructionProgressUI> destructionProgressUI;  ///< Its own bar, not following the map.
  Ref<Transform> newRecordRect;
  Ref<AnimButton> claimButton;
  Ref<AnimButton> newCityButton;
  Ref<AnimButton> cancelButton;
  Ref<Transform> claimButtonTweener;  ///< Holds the buttons.
  Ref<GameOverUIData> gameOverUIData;
  Ref<Transform> newCityRect;
  Ref<BiomeProgressionUI> biomeProgressionUI;
  Ref<game::GameOverManager> gameOverManager;
  Ref<game::LevelManager> levelManager;
  /// The flow trigger that the new-city button hands on to instead of moving on itself; empty,
  /// the button moves the saved game on and sets OnContinue.
  std::string nextCityTrigger;

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnGameOver();
  void OnNewCity();
  Routine Results();
  Routine NextCity();
  void Pop(const Ref<Transform>& badge);
  void SetScale(const Ref<Transform>& target, float scale);

  RoutineHandle resultsRoutine;
  /// From a button's press until the next results: a second press then would move on twice.
  bool leaving = false;
};

}  // namespace cf
