#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/levels/city_data.h"
#include "startup/injection.h"
#include "ui/widgets/anim_button.h"

namespace cf {

namespace game {
class GameOverManager;
class LevelManager;
}  // namespace game

/// One step of the biome's row: a city (or the next biome), drawn by its animator in one of five
/// looks that its triggers select.
class ProgressionStepPictoUi final : public Component {
 public:
  static void Describe(TypeBuilder<ProgressionStepPictoUi>& type);

  enum class PICT_STATE {
    LOCKED = 0,
    UNLOCKED_NOT_SELECTED = 1,
    UNLOCKED_SELECTED = 2,
    DONE_NOT_SELECTED = 3,
    DONE_SELECTED = 4
  };

  /// Animator ids of the five triggers.
  static int Locked();
  static int UnlockedNotSelected();
  static int UnlockedSelected();
  static int DoneNotSelected();
  static int DoneSelected();

  /// Remembers `state` and fires its trigger; throws std::out_of_range for a value outside the
  /// five, after remembering it.
  void SetState(PICT_STATE state);
  PICT_STATE CurrentState() const { return currentState; }

  Ref<Animator> animator;  ///< Its object's own.

 protected:
  void OnAuthor() override;
  void OnCreate() override;

 private:
  PICT_STATE currentState = PICT_STATE::LOCKED;
};

/// Where the player stands in the current biome: a pictogram a city, and one for the biome after
/// it. At each game over it grows the row to the biome's length (it never shrinks) and marks the
/// cities won, the one just won and those to come; `NextLevelAnimation` then steps to the next.
class BiomeProgressionUI final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<BiomeProgressionUI>& type);

  /// The city just won becomes done, and the next one (or the next biome) selected.
  void NextLevelAnimation();
  Ref<game::BiomeData> Biome() const;

  Ref<Template> ProgressionStepPictoTemplate;  ///< Its root carries a ProgressionStepPictoUi.
  Ref<ProgressionStepPictoUi> nextBiomeStepPicto;
  Ref<Transform> cityPictContainer;
  std::vector<Ref<ProgressionStepPictoUi>> progressionStepPictos;  ///< In level order.
  Ref<game::LevelManager> levelManager;
  Ref<game::GameOverManager> gameOverManager;

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnGameOver();
  void FillRow(int levelCount);
};

/// The travel popup, "Travel to <next city>?": its confirm button moves the saved game to the
/// next city, its cancel button only closes it. Each press is taken once per showing. Needs a
/// canvas group on its object.
class UnlockPopupUI final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<UnlockPopupUI>& type);

  static constexpr float kFadeSeconds = 0.2f;

  /// Fills the title and fades in; it takes touches once shown.
  void Display(bool reloadMainMenu);
  /// Hidden at once.
  void Disable();

  Event<> cancelEvent;
  Event<> unlockEvent;
  Ref<game::LevelManager> levelManager;
  Ref<AnimButton> cancelUnlockButton;
  Ref<AnimButton> goUnlockButton;
  Ref<Text> newCityTitle;
  Ref<CanvasGroup> unlockPopup;  ///< Its object's own.
  bool reloadMainMenu = true;    ///< Kept from the last Display.

 protected:
  void OnAuthor() override;
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnUnlock();
  void OnCancel();
  void FadeTo(float alpha, bool usable);
  /// From a press until the next Display: a second press then would move on twice.
  bool answered = false;
};

}  // namespace cf
