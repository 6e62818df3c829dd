#pragma once

#include <memory>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "startup/game_flow_graph.h"

namespace cf {

/// Switches the game's screens with the flow's state. The screens are the children of the
/// animator's object, one for each flow state in the order of the state ids (the first child for
/// state 1), each with a canvas group: the screen of the current state receives touches and the
/// others' stop receiving them, and the animator's integer "Screen" takes the state's id so that
/// its controller plays the screens' transitions. On entering `gameOverState` the animator's bool
/// "HasWon" takes the flow's, before "Screen" changes.
class GameFlowUI final : public Component {
 public:
  static void Describe(TypeBuilder<GameFlowUI>& type);

  static int ScreenHash();

  int gameOverState = 0;  ///< The id of the flow's game-over state.
  Ref<Animator> uiAnimator;

 protected:
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;

 private:
  void OnGameStateChanged(const GameState& current, const GameState& previous);
  void OnGameOver();
  /// Listens to the game-over state's entry, once the flow is there.
  void ListenToGameOver();
  void SetScreenBlocks(int stateId, bool blocks);

  std::shared_ptr<GameStateEvents> gameOverEvents;  ///< Whose entry is listened to.
};

}  // namespace cf
