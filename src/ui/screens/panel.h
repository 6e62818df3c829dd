#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "startup/game_state.h"
#include "startup/injection.h"

namespace cf {

class PanelAnimator;

/// A screen panel that follows the game state: it plays its intro when the state becomes
/// `lookupState` and its outro when it becomes `nextState`. Its optional action button moves the
/// state from `lookupState` to `nextState`, once the outro has been played. Which panels exist
/// and their states are scene data.
class Panel : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<Panel>& type);

  /// Compares the current game state with the panel's two states.
  void CheckGameManagerState();
  /// Hides the panel and moves the state on, only while it is still `lookupState`.
  void GoToNextState();
  bool Displayed() const { return displayed; }

  Event<Panel&> introEvent;  ///< After the intro started.
  Event<Panel&> outroEvent;  ///< When the outro starts, before its animation.

  Ref<GameManager> gameManager;
  Ref<Button> actionButton;  ///< Optional.
  GameManager::GAME_STATE lookupState = GameManager::GAME_STATE::INTRO;
  GameManager::GAME_STATE nextState = GameManager::GAME_STATE::PLAYING;
  float nextStateDelay = 0;  ///< Real seconds between a press of the button and the move.

 protected:
  void DOInit() override;
  void DoDestroy() override;
  virtual bool Intro();
  /// Whether an animator plays the outro; without one the panel is hidden at once.
  virtual bool Outro();

 private:
  void OnGameStateChanged(GameManager::GAME_STATE) { CheckGameManagerState(); }
  void OnActionButton();
  void OnAnimatorStateLeft(int stateHash);

  Ref<PanelAnimator> panelAnimator;  ///< The one on the same object; may be absent.
  bool displayed = false;
};

}  // namespace cf
